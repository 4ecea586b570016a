#pragma once
// A Win32 window's table of which notice of which of its form's controls runs which handler of the
// window's logic.
#include <windows.h>

#include <string_view>

namespace olk::win32 {

// A menu entry's WM_COMMAND carries no notice code.
inline constexpr WORD kMenuItem = 0;

template <class Logic> struct Notice {
    std::string_view control;
    WORD code;
    void (Logic::*handler)();
};

// Runs the handler the table gives the control's notice; false when it gives none.
template <class Logic, class Table>
bool RunNotice(const Table& notices, Logic& logic, std::string_view control, WORD code)
{
    for (const Notice<Logic>& notice : notices)
        if (notice.control == control && notice.code == code) {
            (logic.*notice.handler)();
            return true;
        }
    return false;
}

} // namespace olk::win32
