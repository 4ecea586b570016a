#include "platform/fileassociations.h"

#include "platform/filehandle.h"
#include "platform/inilines.h"
#include "platform/wholefile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace olk {
namespace {

const char* const kDesktopEntryName = "olkmixer.desktop";
const char* const kProgramIconName = "olkmixer";
const char* const kDefaultsSection = "Default Applications";
const char* const kAddedSection = "Added Associations";

std::string UserDirectory(const char* variable, const char* underHome)
{
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/" + underHome;
    return underHome;
}

std::string ThisProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("olkmixer");
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The icon a MIME type goes by: its name with the slash made a dash.
std::string MimeIconName(const std::string& mimeType)
{
    std::string name = mimeType;
    name[name.find('/')] = '-';
    return name;
}

// Text as a desktop entry's value: its backslashes and control characters escaped.
std::string DesktopValue(const std::string& text)
{
    std::string value;
    for (const char c : text) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c;
        }
    }
    return value;
}

// The program path as the one argument of an Exec line: quoted, with the characters a quoted
// argument reserves escaped, "%" doubled so it is no field code, then escaped again as every
// desktop entry value is.
std::string ExecProgram(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    quoted += '"';
    return DesktopValue(quoted);
}

// The MIME types a file of this type also is, in the shared-mime-info layout.
std::string BroaderTypeLine(const FileType& type)
{
    return type.broaderType ? "    <sub-class-of type=\"" + std::string(type.broaderType) + "\"/>\n" : "";
}

// Runs a database tool on a directory and waits for it; a tool that is not installed is skipped.
void RunTool(const char* tool, const std::string& directory)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = tool;
    std::string argument = directory;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, tool, &actions, nullptr, arguments, environ) == 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    posix_spawn_file_actions_destroy(&actions);
}

// True when the file at path holds exactly bytes; it is read no further than one byte past them.
bool HoldsExactly(const std::string& path, const std::string& bytes)
{
    const int handle = file::Open(path, file::OpenMode::ReadOnly);
    if (handle == file::kNoHandle)
        return false;
    std::string found(bytes.size() + 1, '\0');
    const long long got = file::Read(handle, found.data(), found.size());
    file::Close(handle);
    return got == static_cast<long long>(bytes.size()) && found.compare(0, bytes.size(), bytes) == 0;
}

} // namespace

FileAssociations FileAssociations::ForCurrentUser(std::vector<std::string> icons)
{
    return FileAssociations(UserDirectory("XDG_DATA_HOME", ".local/share"), UserDirectory("XDG_CONFIG_HOME", ".config"),
                            ThisProgramPath(), std::move(icons));
}

std::string FileAssociations::MimeType(const char* extension)
{
    std::string key = Lowered(TypeKey(extension));
    key[key.find('.')] = '-';
    return "application/x-" + key;
}

void FileAssociations::RegisterFileType(const FileType& type)
{
    const std::string mimeType = MimeType(type.extension);
    const std::string iconName = MimeIconName(mimeType);
    // A weight above the usual 50 lets these patterns win over other definitions of them.
    // Laid out as the file it writes.
    // clang-format off
    Keep(dataHome_ + "/mime/packages/" + TypeKey(type.extension) + ".xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + mimeType + "\">\n"
         "    <comment>" + XmlEscaped(type.description) + "</comment>\n"
         "    <icon name=\"" + iconName + "\"/>\n"
         "    <glob pattern=\"*" + Lowered(type.extension) + "\" weight=\"80\" case-sensitive=\"false\"/>\n" +
         BroaderTypeLine(type) +
         "  </mime-type>\n"
         "</mime-info>\n");
    // clang-format on
    WriteIcon(type.iconIndex, dataHome_ + "/icons/hicolor/32x32/mimetypes/" + iconName + ".png");
    MakeDefaultHandler(mimeType);
    registered_.push_back(mimeType);
}

void FileAssociations::Publish()
{
    // The theme has no 80 x 80 directory; the nearest larger one holds the program's icon.
    WriteIcon(0, dataHome_ + "/icons/hicolor/96x96/apps/" + kProgramIconName + ".png");
    std::string mimeTypes;
    for (const auto& mimeType : registered_)
        mimeTypes += mimeType + ";";
    // Laid out as the file it writes.
    // clang-format off
    Keep(dataHome_ + "/applications/" + kDesktopEntryName,
         "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=OLKmixer\n"
         "Comment=Service utility for OLK lighting desks\n"
         "Exec=" + ExecProgram(programPath_) + " %f\n"
         // Menus and "Open with" forget the entry once the program file is gone.
         "TryExec=" + DesktopValue(programPath_) + "\n"
         "Icon=" + kProgramIconName + "\n"
         "Terminal=false\n"
         "Categories=Utility;\n"
         "MimeType=" + mimeTypes + "\n");
    // clang-format on
    // The databases take a while to rebuild, and every start writes the same files: only a change
    // is worth their time.
    if (changed_)
        RefreshDatabases();
}

void FileAssociations::WriteIcon(int index, const std::string& path)
{
    if (index >= 0 && static_cast<std::size_t>(index) < icons_.size())
        Keep(path, icons_[static_cast<std::size_t>(index)]);
}

void FileAssociations::Keep(const std::string& path, const std::string& bytes)
{
    if (HoldsExactly(path, bytes))
        return;
    WriteWholeFile(path, bytes);
    changed_ = true;
}

// The user's own default-handler list, with every other line of it kept.
void FileAssociations::MakeDefaultHandler(const std::string& mimeType) const
{
    const std::string path = configHome_ + "/mimeapps.list";
    const ini::Lines before = ini::ReadLines(path);
    ini::Lines lines = before;
    ini::SetRawValue(lines, kDefaultsSection, mimeType, kDesktopEntryName);
    ini::SetRawValue(lines, kAddedSection, mimeType, std::string(kDesktopEntryName) + ";");
    if (lines != before)
        ini::WriteLines(path, lines);
}

void FileAssociations::RefreshDatabases() const
{
    RunTool("update-mime-database", dataHome_ + "/mime");
    RunTool("update-desktop-database", dataHome_ + "/applications");
}

} // namespace olk
