#pragma once
// The about box on Windows: names the program and tells where technical help is found. Made
// hidden with the main window and shown modally over it from Help > About, as often as asked.
#include "win32/formwindow.h"

#include <optional>

namespace olk::win32 {

class AboutBox {
public:
    explicit AboutBox(HWND owner);
    ~AboutBox();
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    // Returns when the user closes the box.
    void ShowModal();

private:
    std::optional<LRESULT> Handle(UINT message);

    FormWindow window_;
};

} // namespace olk::win32
