/*
 * Reads directories, files and drives through the ANSI file calls and shows them in three list
 * controls. The directory list normalises any path it is given, refills its owner-drawn control
 * and runs its change handlers. The drive list hangs one of those handlers on the directory list
 * to keep its own choice in step with it. The file list is refilled from a directory and a mask
 * that its owner sets. Each class's Notice claims a WM_COMMAND only when it comes from its own
 * control.
 */
#include "win32/folderlists.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace olk::win32 {
namespace {

constexpr char kSeparator = '\\';

// The names a directory holds, of directories or of files, without "." and "..", and without what
// the system hides, as the user does not see them elsewhere either.
std::vector<std::string> Names(const std::string& directory, bool directories)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    // Searches "directory\*"; a search that fails, as on a missing directory, gives no names.
    HANDLE search = FindFirstFileA(folderlisting::Join(directory, "*", kSeparator).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isDirectory == directories && name != "." && name != ".." &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The full path of an existing directory, without a separator at its end but for a root's, its
// drive letter in capitals as the drive list writes it; nothing for a path that is no directory.
std::optional<std::string> ExistingDirectory(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    std::string full(MAX_PATH * 4, '\0');
    // A relative path resolves against the current directory; a length at or above the buffer's
    // means the path needed more room, and it is refused.
    const DWORD length = GetFullPathNameA(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return std::nullopt;
    full.resize(length);
    const DWORD attributes = GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // Trims "C:\Temp\" to "C:\Temp" but keeps the root "C:\", which the three-character test
    // spares; "c:\temp" then becomes "C:\temp".
    if (full.size() > 3 && full.back() == kSeparator)
        full.pop_back();
    if (full.size() >= 2 && full[1] == ':')
        full[0] = char(std::toupper(static_cast<unsigned char>(full[0])));
    return full;
}

std::string CurrentDirectory()
{
    std::string directory(MAX_PATH * 4, '\0');
    directory.resize(GetCurrentDirectoryA(DWORD(directory.size()), directory.data()));
    return directory;
}

// The roots of the drives the system has, "C:\" and the like.
std::vector<std::string> Drives()
{
    std::vector<std::string> roots;
    const DWORD mask = GetLogicalDrives();
    // Bit 0 stands for drive A: a mask of 0b101 gives "A:\" and "C:\".
    for (int drive = 0; drive < 26; ++drive)
        if (mask & (DWORD(1) << drive))
            roots.push_back(std::string{char('A' + drive), ':', kSeparator});
    return roots;
}

// The height of a line of the control's font.
int LineHeight(HWND control)
{
    HDC dc = GetDC(control);
    // The control's font is selected in to be measured, and the previous object is put back before
    // the context is released.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return int(metrics.tmHeight);
}

} // namespace

DirectoryList::DirectoryList(HWND list) : list_(list)
{
    // An owner-drawn fixed list has one height for every row: a 13-pixel font gives 15-pixel rows.
    SendMessageA(list_, LB_SETITEMHEIGHT, 0, LineHeight(list_) + 2);
    SetDirectory(CurrentDirectory());
}

bool DirectoryList::SetDirectory(const std::string& path)
{
    const std::optional<std::string> directory = ExistingDirectory(path);
    if (!directory)
        return false;
    // Compared before the store, so a second move to "C:\Temp" refills the list but runs no
    // handler.
    const bool changed = *directory != directory_;
    directory_ = *directory;
    // Refilled even when it stays, so that folders made meanwhile show.
    Fill();
    // Handlers run after the fill, so they see the new entries and the new Directory().
    if (changed)
        for (const std::function<void()>& handler : changed_)
            handler();
    return true;
}

void DirectoryList::Fill()
{
    entries_ = folderlisting::FolderEntries(directory_, Names(directory_, true), kSeparator);
    // Drawing is held off while the rows change, and the whole control is repainted once at the
    // end.
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    // Ends at one less than the count of open entries. With the open chain first, that is the
    // current directory's row; with none open, -1 chooses nothing.
    int current = -1;
    for (const folderlisting::FolderEntry& entry : entries_) {
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.caption.c_str()));
        if (entry.open)
            ++current;
    }
    SendMessageA(list_, LB_SETCURSEL, WPARAM(current), 0);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

bool DirectoryList::Notice(HWND control, WORD code)
{
    if (control != list_)
        return false;
    const auto chosen = LRESULT(SendMessageA(list_, LB_GETCURSEL, 0, 0));
    // A double click on no row (LB_ERR, -1) is ignored. The path is copied because SetDirectory
    // refills entries_, which the chosen entry lives in.
    if (code == LBN_DBLCLK && chosen >= 0 && std::size_t(chosen) < entries_.size())
        SetDirectory(std::string(entries_[std::size_t(chosen)].path));
    else if (code == LBN_SELCHANGE && clicked_)
        clicked_();
    // Every notice of this list is claimed, so no other handler sees it.
    return true;
}

bool DirectoryList::Draw(const DRAWITEMSTRUCT& item) const
{
    if (item.hwndItem != list_)
        return false;
    const bool chosen = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An itemID past the entries, as an empty list with the focus gets, draws only the background
    // and the focus frame.
    if (item.itemID < entries_.size()) {
        const folderlisting::FolderEntry& entry = entries_[item.itemID];
        RECT text = item.rcItem;
        // An entry of depth 2 starts 2 pixels plus two indent steps from the row's edge; a caption
        // too long ends in an ellipsis.
        text.left += 2 + folderlisting::kIndentPerDepth * entry.depth;
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(item.hDC, entry.caption.c_str(), int(entry.caption.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
    return true;
}

DriveList::DriveList(HWND combo) : combo_(combo)
{
    drives_.SetDrives(Drives());
    // Rows are added in DriveMemory's order, so a combo index is an index into drives_.Drives().
    for (const std::string& root : drives_.Drives())
        SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root.c_str()));
}

void DriveList::Link(DirectoryList& list)
{
    list_ = &list;
    list.OnChanged([this] { Follow(); });
    // Shows the linked list's drive at once, and again after each change of its directory.
    Follow();
}

bool DriveList::Notice(HWND control, WORD code)
{
    if (control != combo_)
        return false;
    if (code == CBN_SELCHANGE)
        Choose(int(SendMessageA(combo_, CB_GETCURSEL, 0, 0)));
    return true;
}

// The user chose a drive: back to the directory the list last stood at there, or to the root
// when that has gone meanwhile. The list then tells which drive it really stands on.
void DriveList::Choose(int index)
{
    // CB_ERR (-1) and a call made before Link do nothing.
    if (!list_ || index < 0)
        return;
    if (!list_->SetDirectory(drives_.CurrentDirectory(index)))
        list_->SetDirectory(drives_.Drives().at(std::size_t(index)));
    // Run even when the list did not move, for instance after a drive that could not be entered
    // left it where it was, so the combo goes back to the drive the list is on.
    Follow();
}

void DriveList::Follow()
{
    // With no link, -1 chooses no row.
    SendMessageA(combo_, CB_SETCURSEL, WPARAM(list_ ? drives_.Follow(list_->Directory()) : -1), 0);
}

FolderPicker::FolderPicker(HWND directoryList, HWND driveList) : directories_(directoryList), drives_(driveList)
{
    // directories_ is declared before drives_, so it is already built when Link hooks onto it.
    drives_.Link(directories_);
}

std::optional<LRESULT> FolderPicker::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM && directories_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
        return TRUE;
    // Each list claims only its own control's notices, so a notice runs at most one of them.
    if (message == WM_COMMAND &&
        (drives_.Notice(reinterpret_cast<HWND>(lParam), HIWORD(wParam)) ||
         directories_.Notice(reinterpret_cast<HWND>(lParam), HIWORD(wParam))))
        return 0;
    return std::nullopt;
}

void FileList::SetDirectory(const std::string& directory)
{
    directory_ = directory;
    Refill();
}

void FileList::SetMask(const std::string& mask)
{
    mask_ = mask;
    Refill();
}

std::string FileList::FileName() const
{
    const auto chosen = LRESULT(SendMessageA(list_, LB_GETCURSEL, 0, 0));
    // Nothing chosen (LB_ERR, -1) gives an empty path. Row i is paths_[i] because the form makes
    // the list without LBS_SORT, so rows stay in the order they were added.
    return chosen >= 0 && std::size_t(chosen) < paths_.size() ? paths_[std::size_t(chosen)] : std::string();
}

bool FileList::Lists(const std::string& path) const
{
    // An empty path is never listed; paths match only byte for byte.
    return !path.empty() && std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

void FileList::SelectFile(const std::string& path)
{
    const auto found = path.empty() ? paths_.end() : std::find(paths_.begin(), paths_.end(), path);
    // -1 clears the choice. LB_SETCURSEL sends no notice, so the change handler does not run.
    SendMessageA(list_, LB_SETCURSEL, found == paths_.end() ? WPARAM(-1) : WPARAM(found - paths_.begin()), 0);
}

bool FileList::Notice(HWND control, WORD code)
{
    if (control != list_)
        return false;
    if (code == LBN_SELCHANGE && change_)
        change_();
    return true;
}

// A refill chooses nothing; it is announced once, when the list is complete.
void FileList::Refill()
{
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    paths_.clear();
    // With no directory the list is left empty, but the refill is still announced.
    if (!directory_.empty())
        for (const std::string& name : folderlisting::MatchingFiles(Names(directory_, false), mask_)) {
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            paths_.push_back(folderlisting::Join(directory_, name, kSeparator));
        }
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    // The handler then finds no file chosen, since LB_RESETCONTENT dropped the choice.
    if (change_)
        change_();
}

} // namespace olk::win32
