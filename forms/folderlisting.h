#pragma once
// What the drive, directory and file lists of the description manager and the default-directory
// dialog show, the same for every toolkit: each toolkit reads the file system and draws the
// entries its own way, and these rules decide which entries there are and in which order.
// Names and paths are file names (see forms/formview.h); a path's separator is the system's.
#include <string>
#include <string_view>
#include <vector>

namespace olk::folderlisting {

// Names in the order the lists show them: by name without regard to letter case.
void SortByName(std::vector<std::string>& names);

// Whether the file name matches a mask such as "*.WRK;*.FXT": one of its patterns, in which '*'
// stands for any run of characters and '?' for one, in any letter case. "*.*" matches every
// name, names without a dot too, as it always has to the people who type it.
bool MatchesMask(std::string_view name, std::string_view mask);

// The names that match the mask, in the lists' order.
std::vector<std::string> MatchingFiles(std::vector<std::string> names, std::string_view mask);

// The path of the entry named name in the directory.
std::string Join(std::string_view directory, std::string_view name, char separator);

// How far a directory list moves an entry right for each step of depth, in pixels.
inline constexpr int kIndentPerDepth = 10;

// An entry of a directory list: the chain of folders from the root down to the directory the
// list stands at, then that directory's subdirectories, each one step deeper than its parent.
struct FolderEntry {
    std::string caption;
    std::string path;
    int depth = 0;
    bool open = false; // in the chain down to the current directory; a subdirectory is closed
};

// The entries of a list standing at the absolute directory, with its subdirectories' names as the
// file system gives them. The root is the directory's start up to its first separator ("/",
// "C:\"). The current directory is the last open entry.
std::vector<FolderEntry> FolderEntries(const std::string& directory, std::vector<std::string> subdirectories,
                                       char separator);

// A drive list's memory: the drives it offers, the one that holds the directory a linked
// directory list stands at, and for each drive the directory the list last stood at there, so
// that choosing the drive again goes back to it.
class DriveMemory {
public:
    explicit DriveMemory(char separator) : separator_(separator) {}

    // Offers these roots, in the lists' order, each once; each drive's current directory starts
    // at its root.
    void SetDrives(std::vector<std::string> roots);
    const std::vector<std::string>& Drives() const { return roots_; }

    // The list now stands at the directory: the drive that holds it (the deepest root above it,
    // as volumes mount inside others), -1 for none; that drive's current directory becomes it.
    int Follow(const std::string& directory);
    // Where choosing the drive takes the list: the directory it last stood at there.
    const std::string& CurrentDirectory(int drive) const { return current_.at(std::size_t(drive)); }

private:
    bool Holds(const std::string& root, const std::string& directory) const;

    char separator_;
    std::vector<std::string> roots_;
    std::vector<std::string> current_;
};

} // namespace olk::folderlisting
