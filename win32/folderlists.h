#pragma once
// The drive, directory and file lists of the description manager and the default-directory
// dialog, over the list controls their forms make: which entries they show and in which order is
// forms/folderlisting's, read from the file system through the ANSI calls, so paths are the bytes
// the file system takes. A list control tells the user's changes only, so whatever the program
// does to these lists runs no handler but the ones they name.
#include "forms/folderlisting.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace olk::win32 {

// The chain of folders from the drive's root down to the current directory, then its
// subdirectories, each indented one step deeper than its parent. A double click moves into an
// entry, which is a change; choosing an entry otherwise is only a click.
class DirectoryList {
public:
    // Stands at the process's current directory. The control draws its own entries (the form's
    // builder makes a directory list so).
    explicit DirectoryList(HWND list);

    // Moves the list to the directory, running the change handlers when it is another one; a path
    // that is no directory leaves the list where it is and answers false.
    bool SetDirectory(const std::string& path);
    // The full path of the current directory.
    const std::string& Directory() const { return directory_; }

    void OnChanged(std::function<void()> handler) { changed_.push_back(std::move(handler)); }
    void OnClicked(std::function<void()> handler) { clicked_ = std::move(handler); }

    // A WM_COMMAND notice; false when it is not this list's.
    bool Notice(HWND control, WORD code);
    // A WM_DRAWITEM; false when it is not this list's.
    bool Draw(const DRAWITEMSTRUCT& item) const;

private:
    void Fill();

    HWND list_;
    std::string directory_;
    std::vector<folderlisting::FolderEntry> entries_;
    std::vector<std::function<void()>> changed_;
    std::function<void()> clicked_;
};

// The system's drives. Linked to a directory list, it shows the drive the list stands on,
// remembers for each drive the directory the list last stood at there (at first its root), and
// choosing a drive moves the list back to it.
class DriveList {
public:
    explicit DriveList(HWND combo);

    void Link(DirectoryList& list);
    bool Notice(HWND control, WORD code);

private:
    void Choose(int index);
    void Follow();

    HWND combo_;
    DirectoryList* list_ = nullptr;
    folderlisting::DriveMemory drives_{'\\'};
};

// A directory list with a drive list linked to it, as the forms have them.
class FolderPicker {
public:
    FolderPicker(HWND directoryList, HWND driveList);

    DirectoryList& Directories() { return directories_; }
    const DirectoryList& Directories() const { return directories_; }

    // What the form's window does first with a message: the two lists' notices, and drawing the
    // directory list's entries. A result ends the message there.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DirectoryList directories_;
    DriveList drives_;
};

// The files of one directory that match a mask such as "*.WRK;*.FXT", in any letter case, by
// name. Its change handler runs when the user chooses another file and after each refill, which
// chooses nothing.
class FileList {
public:
    explicit FileList(HWND list) : list_(list) {}

    void SetDirectory(const std::string& directory);
    void SetMask(const std::string& mask);

    // The full path of the chosen file; empty when none is chosen.
    std::string FileName() const;
    bool Lists(const std::string& path) const;
    // Chooses the listed file, or nothing for a path that is not listed.
    void SelectFile(const std::string& path);

    void OnChange(std::function<void()> handler) { change_ = std::move(handler); }
    bool Notice(HWND control, WORD code);

private:
    void Refill();

    HWND list_;
    std::string directory_;
    std::string mask_;
    std::vector<std::string> paths_;
    std::function<void()> change_;
};

} // namespace olk::win32
