/*
 * Tests how PortMap turns COM names into device paths. An entry in the given variable wins over
 * one in the SettingsStore, and a stored entry wins over the defaults. By default COM1 to COM4
 * fall to /dev/ttyS0 to /dev/ttyS3, and COM5 upward take adapters in turn. AdapterNamesTest builds
 * a private dev tree, plugs and unplugs adapters as by-id links, and builds maps over that tree
 * with FindAdapters. It checks that an adapter's first name is recorded and kept, that explicit
 * entries win, and that concurrent starts record distinct names.
 */
#include "platform/portmap.h"
#include "platform/settingsstore.h"
#include "tests/support/linkenvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <set>
#include <thread>

namespace olk {
namespace {

class PortMapTest : public testing::Test {
protected:
    test::LinkEnvironment environment;
    // Each test writes its own store inside the environment's directory, so recorded names never
    // carry over between tests.
    SettingsStore settings{environment.Directory() + "/ports.conf"};
};

TEST_F(PortMapTest, EnvironmentComesFirstThenSettingsThenDefaults)
{
    settings.Write(kPortMapGroup, "COM1", "/dev/from-settings1");
    settings.Write(kPortMapGroup, "COM2", "/dev/from-settings2");
    // Variable entries are split on semicolons and names match regardless of case, as com3
    // answering Com3 shows; the two listed adapters take COM5 and COM6, leaving nothing for COM7.
    const PortMap map("COM1=/dev/pts/4;com3=/dev/pts/9", &settings, {false, {"/dev/ttyUSB0", "/dev/ttyACM1"}});

    EXPECT_EQ(map.Resolve("COM1"), "/dev/pts/4");
    EXPECT_EQ(map.Resolve("Com3"), "/dev/pts/9");
    EXPECT_EQ(map.Resolve("COM2"), "/dev/from-settings2");
    EXPECT_EQ(map.Resolve("COM4"), "/dev/ttyS3");
    EXPECT_EQ(map.Resolve("COM5"), "/dev/ttyUSB0");
    EXPECT_EQ(map.Resolve("COM6"), "/dev/ttyACM1");
    EXPECT_EQ(map.Resolve("COM7"), std::nullopt);
}

TEST_F(PortMapTest, AnEmptyEntryMapsToNoDeviceAndOverridesTheDefault)
{
    // COM1= maps COM1 to nothing, hiding the default /dev/ttyS0 it would otherwise get.
    const PortMap map("COM1=;COM2=/dev/pts/3", nullptr, {});
    EXPECT_EQ(map.Resolve("COM1"), std::nullopt);
    EXPECT_EQ(map.Resolve("COM2"), "/dev/pts/3");
}

TEST_F(PortMapTest, PathsPassThroughAndOtherNamesResolveToNothing)
{
    const PortMap map("", nullptr, {});
    // A path comes back unchanged, while COM9, COM0 and any other text resolve to nothing.
    EXPECT_EQ(map.Resolve("/dev/pts/12"), "/dev/pts/12");
    EXPECT_EQ(map.Resolve("COM9"), std::nullopt);
    EXPECT_EQ(map.Resolve("COM0"), std::nullopt);
    EXPECT_EQ(map.Resolve("Ec1"), std::nullopt);
    EXPECT_EQ(map.Resolve(""), std::nullopt);
}

TEST_F(PortMapTest, TheProcessMapHonoursTheTestEnvironment)
{
    // Under the test environment, names it does not map resolve to nothing rather than to the
    // defaults, COM1 included.
    environment.MapPorts({{"COM2", "/dev/pts/77"}});
    const PortMap map = PortMap::ForCurrentProcess();
    EXPECT_EQ(map.Resolve("COM2"), "/dev/pts/77");
    for (const char* name : {"COM1", "COM3", "COM4", "COM5", "COM8"})
        EXPECT_EQ(map.Resolve(name), std::nullopt) << name;
}

// Adapters come and go in a tree of the test's own: its dev/serial/by-id holds udev's links,
// each leading to a plain file that stands for the kernel's device.
class AdapterNamesTest : public testing::Test {
protected:
    std::string Plug(const std::string& byIdName, const std::string& kernelName)
    {
        std::filesystem::create_directories(root + "/dev/serial/by-id");
        // The device is a plain file holding one newline; the link target is relative, two levels
        // up from by-id, so it leads to root/dev/kernelName.
        std::ofstream(root + "/dev/" + kernelName).put('\n');
        std::string link = ById(byIdName);
        // Any older link of the same name is removed first, so replugging under another kernel
        // name works.
        std::filesystem::remove(link);
        std::filesystem::create_symlink("../../" + kernelName, link);
        return link;
    }

    void Unplug(const std::string& byIdName)
    {
        // The device is found through the link before the link is removed, because canonical
        // cannot follow it afterwards.
        const std::string device = std::filesystem::canonical(ById(byIdName)).string();
        std::filesystem::remove(ById(byIdName));
        std::filesystem::remove(device);
    }

    std::string ById(const std::string& byIdName) const { return root + "/dev/serial/by-id/" + byIdName; }

    PortMap Map(const char* variable = "") { return PortMap(variable, &settings, FindAdapters(root)); }

    std::optional<std::string> Recorded(const std::string& name) const
    {
        return settings.Read(kPortMapGroup, name, 4096);
    }

    test::LinkEnvironment environment;
    std::string root = environment.Directory() + "/root";
    SettingsStore settings{environment.Directory() + "/config/ports.conf"};
};

TEST_F(AdapterNamesTest, TheFirstAdapterSeenTakesCom5AndTheChoiceIsRecorded)
{
    const std::string ftdi = Plug("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0", "ttyUSB0");

    const PortMap map = Map();

    // COM5 resolves to the by-id link, not to the kernel device, and that same link is what gets
    // recorded.
    EXPECT_EQ(map.Resolve("COM5"), ftdi);
    EXPECT_EQ(Recorded("COM5"), ftdi);
    EXPECT_EQ(map.Resolve("COM6"), std::nullopt);
    // Adapters leave the default for COM1 undisturbed.
    EXPECT_EQ(map.Resolve("COM1"), "/dev/ttyS0");
}

TEST_F(AdapterNamesTest, AnAdapterKeepsItsNameWhileUnpluggedAndAfterReplugging)
{
    const std::string first = Plug("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0", "ttyUSB0");
    Map();
    Unplug("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0");
    const std::string second = Plug("usb-Prolific_PL2303-if00-port0", "ttyUSB0");

    const PortMap whileAway = Map();
    // While unplugged, the first adapter still holds COM5, so the new one on the same kernel name
    // takes COM6.
    EXPECT_EQ(whileAway.Resolve("COM5"), first);
    EXPECT_EQ(whileAway.Resolve("COM6"), second);

    Plug("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0", "ttyUSB1");
    const PortMap back = Map();
    EXPECT_EQ(back.Resolve("COM5"), first);
    // Back on ttyUSB1, COM5 still names the same link, which now leads to the new kernel device,
    // and no third name is recorded.
    EXPECT_EQ(std::filesystem::canonical(*back.Resolve("COM5")), std::filesystem::canonical(root + "/dev/ttyUSB1"));
    EXPECT_EQ(back.Resolve("COM6"), second);
    EXPECT_EQ(Recorded("COM7"), std::nullopt);
}

TEST_F(AdapterNamesTest, ASecondAdapterNeverRenamesTheFirst)
{
    const std::string zeta = Plug("usb-Zeta_Serial-if00", "ttyACM0");
    // This map records zeta as COM5 before alpha exists.
    Map();
    const std::string alpha = Plug("usb-Alpha_Serial-if00", "ttyACM1");

    const PortMap map = Map();

    // Although alpha sorts first, the recorded COM5 stays with zeta and alpha takes the next free
    // name.
    EXPECT_EQ(map.Resolve("COM5"), zeta);
    EXPECT_EQ(map.Resolve("COM6"), alpha);
}

TEST_F(AdapterNamesTest, AdaptersSeenTogetherAreNamedInByIdOrder)
{
    const std::string zeta = Plug("usb-Zeta_Serial-if00", "ttyACM0");
    const std::string alpha = Plug("usb-Alpha_Serial-if00", "ttyACM1");

    const PortMap map = Map();

    // Adapters seen in the same map take names in by-id order, so alpha gets COM5.
    EXPECT_EQ(map.Resolve("COM5"), alpha);
    EXPECT_EQ(map.Resolve("COM6"), zeta);
}

// In the tables, @LINK@ stands for the adapter's by-id link and @DEVICE@ for its kernel device.
struct ExplicitEntryCase {
    const char* what;
    std::string variable;                        // OLKMIXER_PORTS
    std::map<std::string, std::string> stored;   // entries of [Ports] before the adapter is seen
    const char* recordedAs;                      // the name recorded for the adapter, or ""
    std::map<std::string, std::string> resolved; // what names then resolve to ("" for nothing)
};

TEST_F(AdapterNamesTest, ExplicitEntriesWinOverTheNamesAdaptersTake)
{
    // In the kernel-name and link cases, an entry already leading to the adapter serves as its
    // name, so nothing is recorded; in the last case the stored COM5 is hidden by the variable,
    // yet the adapter is not given COM6.
    const ExplicitEntryCase cases[] = {
        {"an environment entry keeps its name",
         "COM5=/dev/pts/4",
         {},
         "COM6",
         {{"COM5", "/dev/pts/4"}, {"COM6", "@LINK@"}}},
        {"a settings entry keeps its name",
         "",
         {{"COM5", "/dev/ttyS7"}},
         "COM6",
         {{"COM5", "/dev/ttyS7"}, {"COM6", "@LINK@"}}},
        {"an empty entry keeps its name for nothing", "COM5=", {}, "COM6", {{"COM5", ""}, {"COM6", "@LINK@"}}},
        {"an entry of the kernel's name names the adapter",
         "COM2=@DEVICE@",
         {},
         "",
         {{"COM2", "@DEVICE@"}, {"COM5", ""}}},
        {"an entry of its link names it", "", {{"COM7", "@LINK@"}}, "", {{"COM7", "@LINK@"}, {"COM5", ""}}},
        {"a recorded name the environment hides is not given again",
         "COM5=/dev/pts/4",
         {{"COM5", "@LINK@"}},
         "",
         {{"COM5", "/dev/pts/4"}, {"COM6", ""}}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Removing the config directory empties the store, so each case starts with nothing
        // recorded.
        std::filesystem::remove_all(environment.Directory() + "/config");
        const std::string link = Plug("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0", "ttyUSB0");
        // Replaces the first mark of each kind with the adapter's link or with its kernel device
        // path.
        const auto expand = [&](std::string text) {
            for (const auto& [mark, value] : {std::pair{"@LINK@", link}, std::pair{"@DEVICE@", root + "/dev/ttyUSB0"}})
                if (const auto at = text.find(mark); at != std::string::npos)
                    text.replace(at, std::strlen(mark), value);
            return text;
        };
        for (const auto& [name, path] : entry.stored)
            settings.Write(kPortMapGroup, name, expand(path));

        const PortMap map = Map(expand(entry.variable).c_str());

        for (const auto& [name, path] : entry.resolved)
            EXPECT_EQ(map.Resolve(name).value_or(""), expand(path)) << name;
        // Names the case stored itself are skipped; any other name may hold the link only if it is
        // recordedAs, and otherwise holds nothing.
        for (const auto& name : ComPortNames()) {
            if (!entry.stored.contains(name)) {
                EXPECT_EQ(Recorded(name).value_or(""), name == entry.recordedAs ? link : "") << name;
            }
        }
    }
}

TEST_F(AdapterNamesTest, WhenEveryAdapterNameIsTakenANewAdapterHasNone)
{
    const std::string adapter = Plug("usb-FTDI_FT232R_USB_UART_A10K3-if00-port0", "ttyUSB0");
    // COM5 to COM8 are stored for absent adapters, which takes all four adapter names.
    for (const char* name : {"COM5", "COM6", "COM7", "COM8"})
        settings.Write(kPortMapGroup, name, std::string("/dev/serial/by-id/usb-away-") + name);

    const PortMap map = Map();

    for (const auto& name : ComPortNames())
        EXPECT_NE(map.Resolve(name), adapter) << name;
    // The adapter left without a name is reported by UnnamedAdapters instead.
    EXPECT_EQ(map.UnnamedAdapters(), std::vector<std::string>{adapter});
}

TEST_F(AdapterNamesTest, AStoreThatCannotBeWrittenStillNamesAdaptersForTheProcess)
{
    // A plain file stands where the store's directory should be, so the store cannot be written.
    std::ofstream(environment.Directory() + "/notadirectory").put('\n');
    SettingsStore unwritable(environment.Directory() + "/notadirectory/ports.conf");
    const std::string first = Plug("usb-Alpha_Serial-if00", "ttyACM0");
    const std::string second = Plug("usb-Beta_Serial-if00", "ttyACM1");

    const PortMap map("", &unwritable, FindAdapters(root));

    EXPECT_EQ(map.Resolve("COM5"), first);
    EXPECT_EQ(map.Resolve("COM6"), second);
    // A map with no store at all also names the first adapter COM5.
    EXPECT_EQ(PortMap("", nullptr, FindAdapters(root)).Resolve("COM5"), first);
}

TEST_F(AdapterNamesTest, WithoutUdevTheKernelsAdaptersAreTakenInNumberOrderAndNothingIsRecorded)
{
    std::filesystem::create_directories(root + "/dev");
    // Without a by-id directory the kernel's devices are taken directly: ttyUSB before ttyACM,
    // numbers compared as numbers so 2 comes before 10, and ttyS0 not counted.
    for (const char* device : {"ttyUSB10", "ttyACM0", "ttyUSB2", "ttyS0"})
        std::ofstream(root + "/dev/" + device).put('\n');

    const PortMap map = Map();

    EXPECT_EQ(map.Resolve("COM5"), root + "/dev/ttyUSB2");
    EXPECT_EQ(map.Resolve("COM6"), root + "/dev/ttyUSB10");
    EXPECT_EQ(map.Resolve("COM7"), root + "/dev/ttyACM0");
    EXPECT_EQ(map.Resolve("COM8"), std::nullopt);
    // Nothing is recorded for kernel names, so the settings file is never even created.
    EXPECT_FALSE(std::filesystem::exists(settings.Path()));
}

TEST_F(AdapterNamesTest, LinksLeadingNowhereAreNoAdaptersAndOddNamesAreKeptIntact)
{
    std::filesystem::create_directories(root + "/dev/serial/by-id");
    // A link to a device that does not exist and a directory inside by-id are both passed over.
    std::filesystem::create_symlink("../../ttyUSB9", ById("usb-Gone-if00-port0"));
    std::filesystem::create_directory(ById("usb-A_directory"));
    const std::string odd = Plug("usb-\x1b]0;title\x07 \"odd\"=;\\x-if00", "ttyUSB0");

    EXPECT_EQ(Map().Resolve("COM5"), odd);
    // A second map also finds only the odd adapter, already recorded as COM5, so COM6 stays empty.
    EXPECT_EQ(Map().Resolve("COM6"), std::nullopt);
    // The recorded link matches the name byte for byte, including its control characters, quotes,
    // equals sign and semicolon.
    EXPECT_EQ(Recorded("COM5"), odd);
}

// Each copy sees a different adapter, as when one is plugged in between two starts: both must be
// recorded, under different names. An edit that crossed the other's would lose one of them.
TEST_F(AdapterNamesTest, CopiesStartingTogetherNeverLoseOrShareANameTheyRecord)
{
    const std::string first = Plug("usb-Alpha_Serial-if00", "ttyACM0");
    const std::string otherRoot = environment.Directory() + "/other";
    std::filesystem::create_directories(otherRoot + "/dev/serial/by-id");
    std::ofstream(otherRoot + "/dev/ttyACM0").put('\n');
    const std::string second = otherRoot + "/dev/serial/by-id/usb-Beta_Serial-if00";
    // The other root's adapter shares the kernel name ttyACM0 but has its own by-id link, so the
    // two copies see different adapters.
    std::filesystem::create_symlink("../../ttyACM0", second);

    // Twenty rounds give the race many chances to show.
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove_all(environment.Directory() + "/config");
        std::latch start(2);
        // Each copy opens its own SettingsStore on the same file and waits at the latch, so both
        // build their maps at the same moment.
        const auto copy = [&start, this](const std::string& copyRoot) {
            SettingsStore own(settings.Path());
            start.arrive_and_wait();
            PortMap("", &own, FindAdapters(copyRoot));
        };
        std::thread one(copy, root);
        std::thread two(copy, otherRoot);
        one.join();
        two.join();

        // Either copy may win COM5; the set only requires both links to be recorded, one under
        // COM5 and one under COM6.
        const std::set<std::optional<std::string>> recorded{Recorded("COM5"), Recorded("COM6")};
        ASSERT_EQ(recorded, (std::set<std::optional<std::string>>{first, second})) << "round " << round;
    }
}

} // namespace
} // namespace olk
