#include "userdata/backupname.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace olk::backupname {
namespace {

constexpr char kFiller = '-';
constexpr char kSeparator = '_';

// Only these stand in a name unchanged: whatever else Linux or Windows reserves, a blank, a
// control or a byte of Windows-1252 text beyond ASCII becomes the filler.
bool Kept(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && (std::isalnum(byte) || c == '.' || c == '-' || c == '+');
}

// The part with every other character as the filler, a run of fillers as one, and no filler or
// dot at either end, where Windows drops them or they make a hidden file.
std::string Reduced(const std::string& part)
{
    std::string reduced;
    for (const char c : part) {
        const char kept = Kept(c) ? c : kFiller;
        if (kept != kFiller || reduced.empty() || reduced.back() != kFiller)
            reduced += kept;
    }
    const auto first = reduced.find_first_not_of("-.");
    if (first == std::string::npos)
        return {};
    return reduced.substr(first, reduced.find_last_not_of("-.") - first + 1);
}

// The names Windows gives its devices, whatever follows them after a dot.
bool IsDeviceName(std::string_view stem)
{
    std::string upper(stem);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '0' &&
        upper[3] <= '9';
}

// A device path's last component names it; a COM name is itself.
std::string PortName(const std::string& port)
{
    const auto slash = port.find_last_of("/\\");
    return slash == std::string::npos ? port : port.substr(slash + 1);
}

} // namespace

std::string FileName(const Parts& parts, int number)
{
    std::string stem;
    for (const std::string& part : {parts.model, parts.release, PortName(parts.port), parts.time}) {
        const std::string reduced = Reduced(part);
        if (!reduced.empty())
            stem += (stem.empty() ? "" : std::string(1, kSeparator)) + reduced;
    }
    if (IsDeviceName(std::string_view(stem).substr(0, stem.find('.'))))
        stem.insert(stem.begin(), kSeparator);
    if (number > 1)
        stem += kFiller + std::to_string(number);
    return stem + ".WRK";
}

std::string TimeText(std::chrono::system_clock::time_point moment)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{seconds - day};
    char text[24];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02ld%02ld%02ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

} // namespace olk::backupname
