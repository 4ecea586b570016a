#pragma once
// A form's top-level window: its title, its icon, its menu bar and a client area of the form's size, with
// a single fixed border and no maximise box, centred on the desktop; the controls made by a
// FormBuilder. It only shows: what the controls do belongs to the window's logic.
#include "win32/formbuilder.h"

#include <functional>
#include <optional>

namespace olk::win32 {

class FormWindow {
public:
    // The boxes of the window's title bar.
    enum class TitleBoxes { CloseAndMinimise, Close, None };

    // owner: the window it belongs to (it stays above it and goes with it), null for none.
    explicit FormWindow(const forms::FormSpec& form, HWND owner = nullptr,
                        TitleBoxes boxes = TitleBoxes::CloseAndMinimise);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Handle() const { return window_; }
    // Puts the window, frame and all, in the middle of the desktop's work area.
    void Centre();
    const FormBuilder& Controls() const { return builder_; }

    // What the window's logic does with a message before the window's own handling: a result
    // ends the message there.
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Whether destroying the window ends the program: the main window's does.
    void EndProgramOnDestroy(bool ends) { endsProgram_ = ends; }

    // Shows the window over its owner, the owner disabled, the focus in the control named, and
    // runs the program's messages until EndModal; then hides it. Escape pressed in the window runs
    // onEscape.
    void RunModal(std::string_view focus, const std::function<void()>& onEscape);
    void EndModal();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    FormBuilder builder_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    Handler handler_;
    bool endsProgram_ = true;
    bool modal_ = false;
};

} // namespace olk::win32
