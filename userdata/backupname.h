#pragma once
// The name of a backup made into a directory, such as
//   "Korvan-1-XT_2.10_COM3_20261213T154002Z.WRK", then "…Z-2.WRK", "…Z-3.WRK" when taken:
// the desk's model, the release of its data, the port and the time, each reduced to letters,
// digits, '.', '-' and '+', so that the name is the same valid one on Linux and on Windows.
#include <chrono>
#include <string>

namespace olk::backupname {

struct Parts {
    std::string model;   // as the models' table spells it, blanks and all
    std::string release; // as the data's header holds it
    std::string port;    // a COM name, or a device path
    std::string time;    // from TimeText
};

// The file name for number 1, the first choice, and for 2, 3 … after it was taken.
std::string FileName(const Parts& parts, int number);

// A moment as the name holds it: UTC, "YYYYMMDDTHHMMSSZ", the same in every time zone.
std::string TimeText(std::chrono::system_clock::time_point moment);

} // namespace olk::backupname
