#pragma once
// Which notice of which control runs which handler of a window's logic: each Win32 window keeps
// such a table, as the Qt window connects each control's signal to the handler of the same name.
#include <windows.h>

#include <array>
#include <string_view>

namespace olk::win32 {

template <class Logic> struct Notice {
    std::string_view control; // the object name, a menu item's too
    WORD code;                // the notification code of the WM_COMMAND
    void (Logic::*handler)();
};

// A menu item's WM_COMMAND carries no notification code.
constexpr WORD kMenuItem = 0;

// Runs the handler the table names for the control's notice; false when it names none.
template <class Logic, std::size_t N>
bool RunNotice(const std::array<Notice<Logic>, N>& notices, Logic& logic, std::string_view control, WORD code)
{
    for (const Notice<Logic>& notice : notices)
        if (notice.control == control && notice.code == code) {
            (logic.*notice.handler)();
            return true;
        }
    return false;
}

} // namespace olk::win32
