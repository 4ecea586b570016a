#include "platform/portmap.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace olk {
namespace {

unsigned AdapterNumber(const std::string& path)
{
    std::size_t digits = path.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(path[digits - 1])))
        --digits;
    return digits == path.size() ? 0u : static_cast<unsigned>(std::strtoul(path.c_str() + digits, nullptr, 10));
}

std::vector<std::string> DevicesNamed(const std::string& directory, const std::string& prefix)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size())
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return AdapterNumber(a) < AdapterNumber(b); });
    return found;
}

// The links udev keeps for the adapters plugged in. A link whose device has gone (udev removes
// it a moment after the unplugging) stands for no adapter.
std::vector<std::string> LinksById(const std::filesystem::path& directory)
{
    std::vector<std::string> links;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        std::error_code gone;
        if (std::filesystem::exists(entry.path(), gone) && !std::filesystem::is_directory(entry.path(), gone))
            links.push_back(entry.path().string());
    }
    std::sort(links.begin(), links.end());
    return links;
}

} // namespace

PresentAdapters FindAdapters(const std::string& root)
{
    const std::string dev = root + "/dev";
    const std::filesystem::path byId = dev + "/serial/by-id";
    std::error_code error;
    if (std::filesystem::is_directory(byId, error))
        return {true, LinksById(byId)};
    auto adapters = DevicesNamed(dev, "ttyUSB");
    const auto acm = DevicesNamed(dev, "ttyACM");
    adapters.insert(adapters.end(), acm.begin(), acm.end());
    return {false, adapters};
}

std::optional<std::string> DefaultPortDevice(int number, const std::vector<std::string>& adapters)
{
    if (number <= kOnBoardPortCount)
        return "/dev/ttyS" + std::to_string(number - 1);
    const std::size_t adapter = static_cast<std::size_t>(number - kOnBoardPortCount - 1);
    if (adapter < adapters.size())
        return adapters[adapter];
    return std::nullopt;
}

} // namespace olk
