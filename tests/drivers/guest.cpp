#include "tests/drivers/guest.h"

#include "tests/support/subprocess.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace olk::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Where make-guest.sh laid out the kernel and the tree of the RAM disk.
const fs::path kGuestDirectory = OLK_RIG_GUEST;

// Plenty for busybox, the program and a 64 KiB image or two; little to clear at boot.
constexpr const char* kGuestMemory = "256M";
// What the guest's console keeps for a failure's message.
constexpr std::size_t kConsoleTail = 3000;

// The "newc" cpio format the kernel unpacks its initial RAM disk from.
class CpioWriter {
public:
    explicit CpioWriter(const fs::path& path) : out_(path, std::ios::binary) {}

    void AddTree(const fs::path& tree)
    {
        for (const auto& entry : fs::recursive_directory_iterator(tree)) {
            const std::string name = fs::relative(entry.path(), tree).string();
            struct stat status {};
            lstat(entry.path().c_str(), &status);
            if (entry.is_symlink())
                Add(name, S_IFLNK | 0777, fs::read_symlink(entry.path()).string());
            else if (entry.is_directory())
                Add(name, S_IFDIR | 0755, {});
            else
                Add(name, S_IFREG | (status.st_mode & 0777), ReadAll(entry.path()));
        }
    }

    void AddFile(const std::string& name, const Bytes& bytes)
    {
        Add(name, S_IFREG | 0644, std::string(bytes.begin(), bytes.end()));
    }

    // The end of the archive; false when something could not be written.
    bool Finish()
    {
        Add("TRAILER!!!", 0, {});
        out_.close();
        return !out_.fail();
    }

private:
    static std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void Add(const std::string& name, unsigned mode, const std::string& data)
    {
        char header[111];
        std::snprintf(header, sizeof header, "070701%08X%08X%08X%08X%08X%08X%08zX%08X%08X%08X%08X%08zX%08X", ++inode_,
                      mode, 0u, 0u, 1u, 0u, data.size(), 0u, 0u, 0u, 0u, name.size() + 1, 0u);
        out_.write(header, 110);
        out_.write(name.c_str(), static_cast<std::streamsize>(name.size() + 1));
        Pad(110 + name.size() + 1);
        out_.write(data.data(), static_cast<std::streamsize>(data.size()));
        Pad(data.size());
    }

    void Pad(std::size_t written)
    {
        static constexpr char kZeros[4] = {};
        out_.write(kZeros, static_cast<std::streamsize>((4 - written % 4) % 4));
    }

    std::ofstream out_;
    unsigned inode_ = 0;
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes DecodeBase64(const std::string& text)
{
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos)
            continue; // line breaks, the padding
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return bytes;
}

// The report the guest wrote on its third UART: "--- NAME", the file in base64, ..., "=== end".
// False when the end marker never came.
bool ParseReport(const std::string& report, std::map<std::string, Bytes>& results)
{
    std::istringstream lines(report);
    std::string line, name, encoded;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("--- ", 0) == 0 || line == "=== end") {
            if (!name.empty())
                results[name] = DecodeBase64(encoded);
            if (line == "=== end")
                return true;
            name = line.substr(4);
            encoded.clear();
        } else {
            encoded += line;
        }
    }
    return false;
}

// TCG unless told otherwise: /dev/kvm may be there and still fail a guest at its first
// instructions (here, nested: "KVM internal error").
std::string Accelerator()
{
    const char* chosen = std::getenv("OLK_RIG_ACCEL");
    return chosen != nullptr && *chosen != '\0' ? chosen : "tcg";
}

std::vector<std::string> QemuArguments(const GuestLines& lines, const fs::path& initrd, const fs::path& work)
{
    return {"-n", "19", "qemu-system-x86_64", "-accel", Accelerator(), "-m", kGuestMemory, "-nodefaults", "-nographic",
            "-no-reboot",
            // qboot starts the kernel at once, where SeaBIOS first takes the USB controller over
            // and the kernel then waits seconds under TCG for it to hand the controller back.
            "-bios", "qboot.rom", "-kernel", (kGuestDirectory / "vmlinux").string(), "-initrd", initrd.string(),
            "-append", "console=ttyS0 quiet panic=-1 tsc=reliable mitigations=off", "-chardev",
            "file,id=console,path=" + (work / "console").string(), "-serial", "chardev:console", "-chardev",
            "serial,id=uart,path=" + lines.uart, "-serial", "chardev:uart", "-chardev",
            "file,id=report,path=" + (work / "report").string(), "-serial", "chardev:report", "-chardev",
            "serial,id=ftdi,path=" + lines.ftdi, "-device", "qemu-xhci", "-device", "usb-serial,chardev=ftdi"};
}

class WorkDirectory {
public:
    WorkDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "olkrig.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~WorkDirectory()
    {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string Tail(const std::string& text, std::size_t length)
{
    return text.size() <= length ? text : text.substr(text.size() - length);
}

} // namespace

std::string GuestRun::Text(const std::string& name) const
{
    const auto found = results.find(name);
    return found == results.end() ? std::string() : std::string(found->second.begin(), found->second.end());
}

int GuestRun::Status(const std::string& name) const
{
    const std::string text = Text(name + ".status");
    return text.empty() ? -1 : std::atoi(text.c_str());
}

GuestRun RunGuest(const GuestLines& lines, const std::string& script, const std::vector<GuestFile>& files,
                  std::chrono::seconds limit)
{
    GuestRun run;
    if (!fs::exists(kGuestDirectory / "root/init") || !fs::exists(kGuestDirectory / "vmlinux")) {
        run.problem =
            "no guest in " + kGuestDirectory.string() + ": the test drivers.guest (make-guest.sh) lays it out";
        return run;
    }
    WorkDirectory work;
    const fs::path initrd = work.Path() / "initrd";
    CpioWriter disk(initrd);
    disk.AddTree(kGuestDirectory / "root");
    disk.AddFile("scenario/run.sh", Bytes(script.begin(), script.end()));
    for (const GuestFile& file : files)
        disk.AddFile("scenario/" + file.name, file.bytes);
    if (work.Path().empty() || !disk.Finish()) {
        run.problem = "cannot write the guest's RAM disk under " + fs::temp_directory_path().string();
        return run;
    }
    const auto started = Clock::now();
    // At the lowest priority, so that the desks (and the kernel's workers that carry bytes
    // through the pseudo-terminals) never wait for the CPU behind the guest, which uses all it
    // gets: a desk that notices late lets the guest's UART run ahead of the line. nice finds QEMU
    // on the PATH, and says so when it is not there.
    const ProcessResult qemu = RunProgram("/usr/bin/nice", QemuArguments(lines, initrd, work.Path()), {}, limit);
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    run.console = Tail(ReadText(work.Path() / "console"), kConsoleTail);
    const bool reported = ParseReport(ReadText(work.Path() / "report"), run.results);
    if (!reported)
        run.problem = "the guest did not report to its end (QEMU's exit status " + std::to_string(qemu.exitStatus) +
            (run.took >= limit ? ", stopped after " + std::to_string(limit.count()) + " s" : "") +
            "); QEMU said: " + qemu.err + qemu.out + "\nthe guest's console ends with:\n" + run.console;
    else if (const std::string complaints = run.Text("guest.problems"); !complaints.empty())
        run.problem = "the guest: " + complaints;
    return run;
}

} // namespace olk::test
