/*
 * Orders, filters and lays out names for the toolkits' file and folder lists. Names sort ignoring
 * ASCII case, with case only breaking ties; masks are ';'-separated wildcard patterns;
 * FolderEntries gives the chain of ancestors followed by the sorted subdirectories; DriveMemory
 * keeps the last directory followed under each root.
 */
#include "forms/folderlisting.h"

#include <algorithm>

namespace olk::folderlisting {
namespace {

// File names are the file system's bytes, in whichever encoding it keeps them, so only the ASCII
// letters are taken as the same in either case.
char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Letter case decides only between names that are otherwise the same, so the order is complete.
bool Before(const std::string& a, const std::string& b)
{
    const auto folded = [](char x, char y) { return Folded(x) < Folded(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    return a < b;
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // The last '*' seen and where in the name it took up; a mismatch lets it take one more.
    std::size_t n = 0, p = 0, star = std::string_view::npos, taken = 0;
    // Example: name "ab.txt" against "*.txt": the star first takes nothing, 'a' then fails against
    // '.', so the star takes one more byte and the rest retries, until it has taken "ab" and
    // ".txt" matches.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Folded(pattern[p]) == Folded(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            taken = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++taken;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

void SortByName(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), Before);
}

bool MatchesMask(std::string_view name, std::string_view mask)
{
    while (!mask.empty()) {
        const std::size_t end = std::min(mask.find(';'), mask.size());
        const std::string_view pattern = mask.substr(0, end);
        // "*.*" accepts every name, also one without a dot, which MatchesPattern would refuse;
        // empty patterns from ";;" or a trailing ';' are skipped.
        if (!pattern.empty() && (pattern == "*.*" || MatchesPattern(name, pattern)))
            return true;
        mask.remove_prefix(std::min(end + 1, mask.size()));
    }
    return false;
}

std::vector<std::string> MatchingFiles(std::vector<std::string> names, std::string_view mask)
{
    std::erase_if(names, [mask](const std::string& name) { return !MatchesMask(name, mask); });
    SortByName(names);
    return names;
}

std::string Join(std::string_view directory, std::string_view name, char separator)
{
    std::string path(directory);
    if (path.empty() || path.back() != separator)
        path += separator;
    return path.append(name);
}

std::vector<FolderEntry> FolderEntries(const std::string& directory, std::vector<std::string> subdirectories,
                                       char separator)
{
    std::vector<FolderEntry> entries;
    const std::size_t first = directory.find(separator);
    // The first entry is the root, up to and including the first separator ("/" for "/home/u"), or
    // the whole directory when it has no separator.
    std::string path = directory.substr(0, first == std::string::npos ? directory.size() : first + 1);
    entries.push_back({path, path, 0, true});
    for (std::size_t start = path.size(); start < directory.size();) {
        const std::size_t end = std::min(directory.find(separator, start), directory.size());
        // Doubled or trailing separators give empty pieces, which are skipped: "/a//b/" gives "/",
        // then "a" at depth 1 and "b" at depth 2.
        if (end > start) {
            const std::string name = directory.substr(start, end - start);
            path = Join(path, name, separator);
            entries.push_back({name, path, entries.back().depth + 1, true});
        }
        start = end + 1;
    }
    SortByName(subdirectories);
    // Subdirectories sit one level below the deepest ancestor.
    const int depth = entries.back().depth + 1;
    for (std::string& name : subdirectories) {
        std::string child = Join(path, name, separator);
        entries.push_back({std::move(name), std::move(child), depth, false});
    }
    return entries;
}

void DriveMemory::SetDrives(std::vector<std::string> roots)
{
    SortByName(roots);
    // Sorting puts equal roots side by side, as unique needs; each drive starts out at its own
    // root.
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    roots_ = roots;
    current_ = std::move(roots);
}

int DriveMemory::Follow(const std::string& directory)
{
    int drive = -1;
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (Holds(roots_[i], directory) && (drive < 0 || roots_[i].size() > roots_[std::size_t(drive)].size()))
            drive = int(i);
    if (drive >= 0)
        current_[std::size_t(drive)] = directory;
    return drive;
}

bool DriveMemory::Holds(const std::string& root, const std::string& directory) const
{
    if (directory == root)
        return true;
    // The separator keeps a root "/mnt" from claiming "/mntx".
    const std::string prefix = !root.empty() && root.back() == separator_ ? root : root + separator_;
    return directory.starts_with(prefix);
}

} // namespace olk::folderlisting
