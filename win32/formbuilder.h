#pragma once
// The Win32 controls of a form, made from its table (forms/formspec.h): every control a child
// window of the form's client area at its place there, in the form's fonts, stacked in its tab
// order. The window's logic finds them by the names the table gives them.
#include "forms/formspec.h"

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace olk::win32 {

// A table's text as Windows takes it.
std::wstring Wide(std::string_view text);

class FormBuilder {
public:
    explicit FormBuilder(const forms::FormSpec& form);
    ~FormBuilder();
    FormBuilder(const FormBuilder&) = delete;
    FormBuilder& operator=(const FormBuilder&) = delete;

    // Makes the controls as children of the window whose client area is the form's.
    void CreateControls(HWND client);
    // The form's menu bar; null for a form without one. The window it is given to owns it.
    HMENU CreateMenuBar() const;

    // The control the table names, or null before CreateControls or for an unknown name.
    HWND Control(std::string_view name) const;
    // A WM_CTLCOLOR* message of the client window: the brush for a control the form colours,
    // or null for one the system colours.
    HBRUSH ControlColour(HDC dc, HWND control) const;

    // A WM_DRAWITEM message of the client window: draws a push button the form colours, and
    // says whether it was one.
    bool DrawButton(const DRAWITEMSTRUCT& item) const;

    const forms::FormSpec& Form() const { return form_; }
    HFONT FormFont() { return Font(form_.font); }

private:
    HFONT Font(const forms::FontSpec& wanted);
    void Stack(const std::vector<HWND>& windows) const;
    void AddToolTip(HWND client, HWND control, std::string_view text);

    struct Colours {
        forms::Colour foreground;
        forms::Colour background;
        HBRUSH brush = nullptr;
    };

    const forms::FormSpec& form_;
    std::vector<std::pair<forms::FontSpec, HFONT>> fonts_;
    std::map<std::string_view, HWND> controls_;
    std::map<HWND, Colours> colours_;
    HWND toolTips_ = nullptr; // the form's hints, one window for all its controls
    std::vector<HBITMAP> pictures_;
};

} // namespace olk::win32
