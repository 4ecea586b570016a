// The probe over a tree of the test's own: sysfs as the kernel lays out a usb-serial and a CDC ACM
// adapter, udev's by-id links, and a proc with a lock table and descriptors.
#include "platform/portprobe.h"
#include "tests/support/linkenvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace olk {
namespace {

namespace fs = std::filesystem;

// Creates the parent directories first, so any path in the tree can be written directly.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void Link(const fs::path& target, const fs::path& link)
{
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
}

class PortProbeTest : public testing::Test {
protected:
    // A device file under dev, with its by-id link; the file is no terminal, which is what opening
    // it says.
    std::string Device(const std::string& kernelName, const std::string& byIdName = "")
    {
        WriteFile(root + "/dev/" + kernelName, "");
        if (!byIdName.empty())
            Link("../../" + kernelName, root + "/dev/serial/by-id/" + byIdName);
        return root + "/dev/" + kernelName;
    }

    // The kernel's tty entry: class/tty/NAME/device leads to deviceDirectory, whose driver link
    // names the driver; usbDevice holds the USB identity.
    void Sysfs(const std::string& kernelName, const std::string& deviceDirectory, const std::string& driver,
               const std::string& usbDevice)
    {
        const std::string sys = root + "/sys";
        // The driver link ends in the driver's own name, and that last component is what
        // facts.driver must equal.
        fs::create_directories(sys + deviceDirectory);
        Link(sys + "/bus/usb/drivers/" + driver, sys + deviceDirectory + "/driver");
        Link(sys + deviceDirectory, sys + "/class/tty/" + kernelName + "/device");
        // Each identity file ends in a newline, while the facts must hold the bare value, such as
        // 0403.
        WriteFile(sys + usbDevice + "/idVendor", "0403\n");
        WriteFile(sys + usbDevice + "/idProduct", "6001\n");
        WriteFile(sys + usbDevice + "/serial", "A10K3\n");
    }

    // Lays out /proc/pid with a comm file and one fd symlink per open file, numbered from zero.
    void Process(int pid, const std::string& command, const std::vector<std::string>& openFiles)
    {
        const std::string process = root + "/proc/" + std::to_string(pid);
        WriteFile(process + "/comm", command + "\n");
        fs::create_directories(process + "/fd");
        for (std::size_t fd = 0; fd < openFiles.size(); ++fd)
            fs::create_symlink(openFiles[fd], process + "/fd/" + std::to_string(fd));
    }

    test::LinkEnvironment environment;
    std::string root = environment.Directory() + "/root";
    // The probe is rooted at the test tree, so its reads of sys, dev and proc all land there.
    PortProbe probe{root};
};

struct AdapterLayout {
    const char* kind;
    const char* kernelName;
    const char* deviceDirectory;
    const char* driver;
};

TEST_F(PortProbeTest, AnAdapterIsKnownByItsDriverUsbIdentityAndByIdLink)
{
    const AdapterLayout layouts[] = {
        {"usb-serial: the port below the interface", "ttyUSB0", "/devices/usb1/1-1/1-1:1.0/ttyUSB0", "ftdi_sio"},
        {"CDC ACM: the interface itself", "ttyACM0", "/devices/usb1/1-1/1-1:1.0", "cdc_acm"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.kind);
        // Each layout starts from an empty tree.
        fs::remove_all(root);
        const std::string device = Device(layout.kernelName, "usb-FTDI_FT232R_A10K3-if00-port0");
        // In both layouts the USB identity sits in /devices/usb1/1-1, an ancestor of the tty's
        // device directory: two levels up for usb-serial and one for CDC ACM.
        Sysfs(layout.kernelName, layout.deviceDirectory, layout.driver, "/devices/usb1/1-1");

        // Given the by-id link, the probe reports the kernel device under dev as the device.
        const PortFacts facts = probe.Examine(root + "/dev/serial/by-id/usb-FTDI_FT232R_A10K3-if00-port0");

        EXPECT_EQ(facts.device, device);
        EXPECT_EQ(facts.driver, layout.driver);
        ASSERT_TRUE(facts.usb.has_value());
        EXPECT_EQ(facts.usb->vendorId, "0403");
        EXPECT_EQ(facts.usb->productId, "6001");
        EXPECT_EQ(facts.usb->serial, "A10K3");
        EXPECT_EQ(facts.byId, root + "/dev/serial/by-id/usb-FTDI_FT232R_A10K3-if00-port0");
        // Given the kernel path instead, the probe still finds the by-id link that leads to it.
        EXPECT_EQ(probe.Examine(device).byId, facts.byId);
        EXPECT_EQ(facts.access, PortAccess::NotATerminal);
    }
}

TEST_F(PortProbeTest, AnOnBoardPortHasADriverAndNoUsbIdentity)
{
    const std::string device = Device("ttyS0");
    // The driver sits on the platform bus and no directory holds a USB identity; with no by-id
    // link either, byId stays empty.
    fs::create_directories(root + "/sys/devices/platform/serial8250");
    Link(root + "/sys/bus/platform/drivers/serial8250", root + "/sys/devices/platform/serial8250/driver");
    Link(root + "/sys/devices/platform/serial8250", root + "/sys/class/tty/ttyS0/device");

    const PortFacts facts = probe.Examine(device);

    EXPECT_EQ(facts.driver, "serial8250");
    EXPECT_FALSE(facts.usb.has_value());
    EXPECT_EQ(facts.byId, "");
}

struct UnopenedCase {
    const char* what;
    std::string path;
    PortAccess access;
};

TEST_F(PortProbeTest, WhatStandsInPlaceOfADeviceSaysWhyItDoesNotOpen)
{
    fs::create_directories(root + "/dev/serial/by-id");
    fs::create_symlink("../../ttyUSB7", root + "/dev/serial/by-id/usb-Gone-if00-port0");
    // In every case device echoes the path as given, and only Fails carries failure text.
    const UnopenedCase cases[] = {
        {"nothing at the path", root + "/dev/ttyUSB9", PortAccess::Missing},
        {"a by-id link whose adapter is gone", root + "/dev/serial/by-id/usb-Gone-if00-port0", PortAccess::Missing},
        {"below a file", Device("ttyUSB3") + "/x", PortAccess::Missing},
        {"a plain file", Device("ttyUSB4"), PortAccess::NotATerminal},
        {"a directory", root + "/dev", PortAccess::Fails},
    };
    for (const auto& entry : cases) {
        const PortFacts facts = probe.Examine(entry.path);
        EXPECT_EQ(facts.access, entry.access) << entry.what;
        EXPECT_EQ(facts.device, entry.path) << entry.what;
        EXPECT_EQ(facts.failure.empty(), entry.access != PortAccess::Fails) << entry.what;
    }
}

// The lock table names the locker; the descriptors only matter when there is no lock.
TEST_F(PortProbeTest, TheHolderOfALockIsNamedFromTheLockTable)
{
    const std::string device = Device("ttyUSB0");
    const int holder = open(device.c_str(), O_RDONLY);
    // The device stays really locked while Examine runs, and the holder is closed only afterwards.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    struct stat file {};
    ASSERT_EQ(stat(device.c_str(), &file), 0);
    char lockLine[160];
    // A lock line for the device in the kernel's major:minor:inode form, with major and minor in
    // hex, held by pid 4242.
    std::snprintf(lockLine, sizeof lockLine, "1: FLOCK  ADVISORY  WRITE 4242 %02x:%02x:%llu 0 EOF\n",
                  major(file.st_dev), minor(file.st_dev), static_cast<unsigned long long>(file.st_ino));
    // The first two lines name a different file, so only the third matches the device.
    WriteFile(root + "/proc/locks",
              std::string("1: -> FLOCK  ADVISORY  WRITE 999 00:00:1 0 EOF\n") +
                  "2: POSIX  ADVISORY  WRITE 31 00:00:1 0 EOF\n" + lockLine);
    Process(4242, "locker", {});
    // Pid 77's open descriptor must not add a second holder.
    Process(77, "opener", {device});

    const PortFacts facts = probe.Examine(device);
    close(holder);

    EXPECT_EQ(facts.access, PortAccess::Busy);
    ASSERT_EQ(facts.holders.size(), 1u);
    EXPECT_EQ(facts.holders[0].pid, 4242);
    EXPECT_EQ(facts.holders[0].command, "locker");
}

TEST_F(PortProbeTest, WithoutALockTheProcessesThatHaveItOpenAreNamed)
{
    const std::string device = Device("ttyUSB0");
    const int holder = open(device.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    // No locks file is written here, so holders come from fd links; pid 77 counts through its
    // third descriptor despite the two that lead elsewhere.
    Process(77, "opener", {"/nowhere", root + "/dev/ttyUSB9", device});
    // A descriptor on another process's file does not make 78 a holder.
    Process(78, "bystander", {root + "/proc/77/comm"});
    // The test's own process has the device open and locked, yet it is not named.
    Process(getpid(), "this test", {device});
    WriteFile(root + "/proc/self/comm", "no process\n");
    // Entries that are not a usable process number, self and one too large for any pid, are
    // skipped.
    WriteFile(root + "/proc/99999999999999999999999/comm", "no process either\n");

    const PortFacts facts = probe.Examine(device);
    close(holder);

    ASSERT_EQ(facts.holders.size(), 1u);
    EXPECT_EQ(facts.holders[0].pid, 77);
    EXPECT_EQ(facts.holders[0].command, "opener");
    // Every fd directory here could be read, so no holder is reported hidden.
    EXPECT_FALSE(facts.holdersHidden);
}

} // namespace
} // namespace olk
