/*
 * Gives a test its own temporary directory, points the XDG configuration and data homes into it,
 * and publishes a COM port map through an environment variable. When a Wine home is set, the map
 * is also mirrored as port links there. MapPorts may be called again at any time and rebuilds the
 * whole map. The destructor deletes the directory and maps every port to nothing.
 */
#include "tests/support/linkenvironment.h"

#include "platform/portmap.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace olk::test {

LinkEnvironment::LinkEnvironment(const std::map<std::string, std::string>& ports)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "olktest-XXXXXX").string();
    // mkdtemp fills in the trailing X characters in place and creates the directory, so afterwards
    // pattern holds its path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    directory_ = pattern;
    setenv("XDG_CONFIG_HOME", (directory_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (directory_ + "/data").c_str(), 1);
    MapPorts(ports);
}

LinkEnvironment::~LinkEnvironment()
{
    std::error_code ignored;
    // Errors are ignored so that destruction never throws.
    std::filesystem::remove_all(directory_, ignored);
    MapPorts({}); // never fall back to this machine's own devices
}

std::vector<std::string> LinkEnvironment::FileNames() const
{
    std::vector<std::string> names;
    // Only regular files directly in the directory are listed, sorted by name so the result does
    // not depend on the order the directory yields them.
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void LinkEnvironment::MapPorts(const std::map<std::string, std::string>& ports)
{
    portMap_.clear();
    // Every name ComPortNames gives is written, mapped or not, and names in ports that it does not
    // give are ignored. If it gives COM1 and COM2 and only COM1 maps to /dev/pts/3, the value
    // reads COM1=/dev/pts/3;COM2=.
    for (const auto& name : ComPortNames()) {
        const auto found = ports.find(name);
        const std::string device = found == ports.end() ? "" : found->second;
        if (!portMap_.empty())
            portMap_ += ';';
        portMap_ += name + "=" + device;
        LinkWinePort(name, device);
    }
    // This overwrites any earlier value, so each call replaces the map as a whole.
    setenv(kPortMapVariable, portMap_.c_str(), 1);
}

// Under Wine the Windows program finds COMn at ports/comn of the Wine home, where the prefix's
// registry sends it. A name mapped to nothing leads to an empty directory there, which no
// program opens as a device.
void LinkEnvironment::LinkWinePort(const std::string& name, const std::string& device)
{
    const char* home = std::getenv(kWineHomeVariable);
    // Without a Wine home, or with an empty one, only the variable counts and no links are made.
    if (!home || !*home)
        return;
    const std::filesystem::path links = std::filesystem::path(home) / "ports";
    std::string lowered = name;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::filesystem::path link = links / lowered;
    const std::filesystem::path nothing = links / "none";
    // The target for unmapped names is ensured on every call; create_directories leaves an
    // existing one in place.
    std::filesystem::create_directories(nothing);
    const std::filesystem::path fresh = link.string() + ".new";
    // create_symlink fails when the name exists, so a leftover from an earlier call is cleared
    // first.
    std::filesystem::remove(fresh);
    std::filesystem::create_symlink(device.empty() ? nothing : std::filesystem::path(device), fresh);
    // rename replaces the old link in one step, so the port name never points nowhere in between.
    std::filesystem::rename(fresh, link);
}

} // namespace olk::test
