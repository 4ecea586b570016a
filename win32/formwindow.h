#pragma once
// A form's top-level window: its title, its icon, its menu bar and a client area of the form's size, with
// a single fixed border and no maximise box, centred on the desktop; the controls made by a
// FormBuilder. It only shows: what the controls do belongs to the window's logic.
#include "win32/formbuilder.h"

namespace olk::win32 {

class FormWindow {
public:
    explicit FormWindow(const forms::FormSpec& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Handle() const { return window_; }
    const FormBuilder& Controls() const { return builder_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    FormBuilder builder_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
};

} // namespace olk::win32
