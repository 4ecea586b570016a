#pragma once
// Which notice of which control runs which handler of a window's logic: each window's table of
// them, and the one way the tables are read.
#include <windows.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace olk::win32 {

template <typename Logic> struct Notice {
    std::string_view control; // the object name
    WORD code;                // the notice's code; 0 for a menu item's
    void (Logic::*handler)();
};

// A menu item's WM_COMMAND carries no notification code.
constexpr WORD kMenuItem = 0;

// Runs the handler the table gives the notice; false when it gives none.
template <typename Logic, std::size_t Size>
bool RunNotice(const std::array<Notice<Logic>, Size>& table, Logic& logic, std::string_view control, WORD code)
{
    for (const Notice<Logic>& notice : table)
        if (notice.control == control && notice.code == code) {
            (logic.*notice.handler)();
            return true;
        }
    return false;
}

} // namespace olk::win32
