#pragma once
// COM names stay what the user picks; each resolves to a device path. An entry of the
// environment variable OLKMIXER_PORTS ("COM1=/dev/ttyUSB0;COM3=/dev/pts/4") comes first, then an
// entry of the settings group "Ports", then a default that finds on-board and USB adapters
// without any editing. An entry with an empty path maps the name to no device at all.
//
// Where udev names adapters by what they are (/dev/serial/by-id), an adapter keeps its COM name
// as Windows keeps it: the first time its by-id name is seen it takes the lowest free name from
// COM5, and that choice becomes an entry of the group "Ports" (COM5=/dev/serial/by-id/usb-...).
// The entry leads to the adapter while it is plugged in, and keeps its name taken while it is
// not, so plugging in another adapter never renames the first.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace olk {

class SettingsStore;

inline constexpr const char* kPortMapVariable = "OLKMIXER_PORTS";
inline constexpr const char* kPortMapGroup = "Ports";
// COM1 to COM4 are the on-board ports; the adapters take the names after them.
inline constexpr int kOnBoardPortCount = 4;

// The names the program offers, COM1 to COM8.
std::vector<std::string> ComPortNames();

// The serial adapters plugged in, as the port map takes them.
struct PresentAdapters {
    // True where udev names each adapter by what it is: paths are then the links of
    // /dev/serial/by-id in name order. Otherwise they are the kernel's /dev/ttyUSB* and
    // /dev/ttyACM*, whose numbers follow the order of plugging.
    bool byId = false;
    std::vector<std::string> paths;
};

class PortMap {
public:
    // environment: the value of OLKMIXER_PORTS, or null; settings: the store, where the names
    // adapters are given are recorded, or null.
    PortMap(const char* environment, SettingsStore* settings, PresentAdapters adapters);

    // The map of this process: its environment, the user's settings and /dev.
    static PortMap ForCurrentProcess();

    // The device path for a COM name (any letter case), or for a path given as such; nullopt when
    // the name maps to no device.
    std::optional<std::string> Resolve(const std::string& name) const;

    // The adapters present that have no name because COM5 to COM8 are all taken.
    const std::vector<std::string>& UnnamedAdapters() const { return unnamed_; }

private:
    std::optional<std::string> FromEnvironment(int number) const;
    std::optional<std::string> FromSettings(int number) const;
    std::optional<std::string> Default(int number) const;

    // Gives every adapter that has no name yet the lowest free one, and records it.
    void NameAdapters();
    bool HasName(const std::string& adapter) const;
    std::vector<std::string> FreeAdapterNames() const;

    std::string environment_;
    SettingsStore* settings_;
    PresentAdapters adapters_;
    std::map<int, std::string> named_; // names given here, which a read-only store cannot keep
    std::vector<std::string> unnamed_;
};

// The adapters present under root: its dev/serial/by-id, else its dev/ttyUSB* then dev/ttyACM*;
// root "" is the system's own tree. None on Windows.
PresentAdapters FindAdapters(const std::string& root = "");

// Where COMn (n from 1 to 8) leads when no entry maps it: on Linux the on-board ports /dev/ttyS0
// to /dev/ttyS3, then the adapters in the order given; on Windows the system's own device of that
// name.
std::optional<std::string> DefaultPortDevice(int number, const std::vector<std::string>& adapters);

} // namespace olk
