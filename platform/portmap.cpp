#include "platform/portmap.h"

#include "platform/settingsstore.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace olk {
namespace {

constexpr int kComPortCount = 8;
constexpr std::size_t kDevicePathLimit = 4096;

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The number n of a name "COMn" with n from 1 to 8, or 0.
int ComNumber(const std::string& name)
{
    const std::string upper = UpperCase(name);
    if (upper.size() != 4 || upper.rfind("COM", 0) != 0 || upper[3] < '1' || upper[3] > '8')
        return 0;
    return upper[3] - '0';
}

std::optional<std::string> AsDevice(std::string path)
{
    if (path.empty())
        return std::nullopt;
    return path;
}

// Whether an entry's path is the adapter's, or another path of the same device
// (/dev/ttyUSB0 for the link that leads there).
bool LeadsTo(const std::string& entry, const std::string& adapter)
{
    std::error_code unknown;
    return entry == adapter || (!entry.empty() && std::filesystem::equivalent(entry, adapter, unknown));
}

} // namespace

std::vector<std::string> ComPortNames()
{
    std::vector<std::string> names;
    for (int i = 1; i <= kComPortCount; ++i)
        names.push_back("COM" + std::to_string(i));
    return names;
}

PortMap::PortMap(const char* environment, SettingsStore* settings, PresentAdapters adapters)
    : environment_(environment ? environment : ""),
      settings_(settings),
      adapters_(std::move(adapters))
{
    if (adapters_.byId)
        NameAdapters();
}

PortMap PortMap::ForCurrentProcess()
{
    static SettingsStore settings = SettingsStore::ForCurrentUser();
    return PortMap(std::getenv(kPortMapVariable), &settings, FindAdapters());
}

std::optional<std::string> PortMap::Resolve(const std::string& name) const
{
    if (name.find('/') != std::string::npos)
        return name;
    const int number = ComNumber(name);
    if (number == 0)
        return std::nullopt;
    if (const auto entry = FromEnvironment(number))
        return AsDevice(*entry);
    if (const auto entry = FromSettings(number))
        return AsDevice(*entry);
    return Default(number);
}

// Returns the entry's path, possibly empty, when the variable names the port at all.
std::optional<std::string> PortMap::FromEnvironment(int number) const
{
    std::size_t start = 0;
    while (start <= environment_.size()) {
        std::size_t end = environment_.find(';', start);
        if (end == std::string::npos)
            end = environment_.size();
        const std::string entry = environment_.substr(start, end - start);
        const auto equals = entry.find('=');
        if (equals != std::string::npos && ComNumber(entry.substr(0, equals)) == number)
            return entry.substr(equals + 1);
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> PortMap::FromSettings(int number) const
{
    if (!settings_)
        return std::nullopt;
    return settings_->Read(kPortMapGroup, "COM" + std::to_string(number), kDevicePathLimit);
}

std::optional<std::string> PortMap::Default(int number) const
{
    if (!adapters_.byId || number <= kOnBoardPortCount)
        return DefaultPortDevice(number, adapters_.paths);
    const auto named = named_.find(number);
    return named == named_.end() ? std::nullopt : std::optional(named->second);
}

// Adapters are taken in by-id name order, so that those plugged in together are named the same
// way whichever copy of the program sees them first. Where the store cannot record a name, the
// adapter keeps it for this process only.
void PortMap::NameAdapters()
{
    for (const auto& adapter : adapters_.paths) {
        if (HasName(adapter))
            continue;
        const auto free = FreeAdapterNames();
        if (free.empty()) {
            unnamed_.push_back(adapter);
            continue;
        }
        const auto claimed = settings_ ? settings_->Claim(kPortMapGroup, free, adapter) : std::nullopt;
        named_[ComNumber(claimed.value_or(free.front()))] = adapter;
    }
}

// An entry of either kind that leads to the adapter names it, even one the environment hides
// for now: recording it again would give the adapter a second name for good.
bool PortMap::HasName(const std::string& adapter) const
{
    for (int number = 1; number <= kComPortCount; ++number) {
        for (const auto& entry : {FromEnvironment(number), FromSettings(number)})
            if (entry && LeadsTo(*entry, adapter))
                return true;
    }
    return false;
}

// The adapters' names that no entry of either kind takes and that no adapter was given here.
std::vector<std::string> PortMap::FreeAdapterNames() const
{
    std::vector<std::string> free;
    for (int number = kOnBoardPortCount + 1; number <= kComPortCount; ++number) {
        if (!FromEnvironment(number) && !FromSettings(number) && !named_.contains(number))
            free.push_back("COM" + std::to_string(number));
    }
    return free;
}

} // namespace olk
