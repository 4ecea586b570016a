#include "platform/settingsstore.h"

#include "platform/ansitext.h"
#include "platform/inilines.h"
#include "platform/wholefile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace olk {
namespace {

// Top-level values live in the [General] section of a QSettings INI file.
constexpr const char* kTopLevelSection = "General";

std::string SectionName(const std::string& group)
{
    return group.empty() ? kTopLevelSection : group;
}

char Unescaped(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    default: return c;
    }
}

// Reads a value as QSettings writes a string: optionally in double quotes, with backslash
// escapes, and a leading "@@" standing for a literal "@".
std::string DecodeValue(const std::string& raw)
{
    std::string text = Trim(raw);
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    if (quoted)
        text = text.substr(1, text.size() - 2);
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            value += Unescaped(text[++i]);
        else
            value += text[i];
    }
    if (value.rfind("@@", 0) == 0)
        value.erase(0, 1);
    return value;
}

bool NeedsQuotes(const std::string& value)
{
    if (value.empty())
        return false;
    if (value.front() == ' ' || value.back() == ' ')
        return true;
    return std::any_of(value.begin(), value.end(), [](char c) {
        return c == ';' || c == ',' || c == '=' || c == '"' || static_cast<unsigned char>(c) < 0x20;
    });
}

std::string EncodeValue(const std::string& value)
{
    std::string body = value.rfind('@', 0) == 0 ? "@" + value : value;
    std::string escaped;
    for (const char c : body) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '"': escaped += "\\\""; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return NeedsQuotes(value) ? "\"" + escaped + "\"" : escaped;
}

// An edit holds the lock for a few milliseconds; one held longer belongs to a copy that was
// stopped mid-edit, and waiting on for it would hang this one.
constexpr auto kLongestLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(5);

// Keeps other copies of the program from editing the store while it lives. An edit reads the
// whole file and writes it back whole, so of two edits at once only the later would last. The
// lock is on the file's directory, which stays the same while the file is replaced by a rename.
// Where the directory cannot be made or opened, no edit can be written there either; where it
// cannot be locked (a network file system may refuse), the edit goes ahead unlocked, as settings
// are never worth failing a job for.
class EditLock {
public:
    explicit EditLock(const std::string& path) : fd_(OpenDirectoryOf(path))
    {
        const auto deadline = std::chrono::steady_clock::now() + kLongestLockWait;
        while (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kLockRetry);
    }
    ~EditLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

private:
    static int OpenDirectoryOf(const std::string& path)
    {
        const std::string directory = std::filesystem::path(path).parent_path().string();
        if (!MakeParentDirectories(path))
            return -1;
        return ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }

    int fd_;
};

// Reads the file, lets change edit its lines and writes them back when it says it changed
// something, all under the lock; true unless a change could not be written.
bool Edit(const std::string& path, const std::function<bool(ini::Lines&)>& change)
{
    const EditLock lock(path);
    auto lines = ini::ReadLines(path);
    return !change(lines) || ini::WriteLines(path, lines);
}

} // namespace

SettingsStore SettingsStore::ForCurrentUser()
{
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".config";
    return SettingsStore(base + "/OLK/OLKMixer by Rilo & Benvo.conf");
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

bool SettingsStore::Create()
{
    return Edit(path_, [this](ini::Lines&) { return ::access(path_.c_str(), F_OK) != 0; });
}

std::optional<std::string> SettingsStore::Read(const std::string& group, const std::string& key,
                                               std::size_t maxBytes) const
{
    const auto raw = ini::RawValue(ini::ReadLines(path_), SectionName(group), key);
    if (!raw)
        return std::nullopt;
    std::string value = DecodeValue(*raw);
    if (value.size() + 1 > maxBytes)
        return std::nullopt;
    return value;
}

bool SettingsStore::Write(const std::string& group, const std::string& key, const std::string& value)
{
    return Edit(path_, [&](ini::Lines& lines) {
        ini::SetRawValue(lines, SectionName(group), key, EncodeValue(value));
        return true;
    });
}

bool SettingsStore::Remove(const std::string& group, const std::string& key)
{
    return Edit(path_, [&](ini::Lines& lines) { return ini::RemoveKey(lines, SectionName(group), key); });
}

std::optional<std::string> SettingsStore::Claim(const std::string& group, const std::vector<std::string>& keys,
                                                const std::string& value)
{
    std::optional<std::string> holder;
    const bool stored = Edit(path_, [&](ini::Lines& lines) {
        for (const auto& key : keys) {
            const auto raw = ini::RawValue(lines, SectionName(group), key);
            if (raw && DecodeValue(*raw) == value) {
                holder = key;
                return false;
            }
            if (!raw && !holder)
                holder = key;
        }
        if (holder)
            ini::SetRawValue(lines, SectionName(group), *holder, EncodeValue(value));
        return holder.has_value();
    });
    return stored ? holder : std::nullopt;
}

} // namespace olk
