#pragma once
// The Open and Save dialogs as the windows' logic asks for them: their settings, which follow the
// chosen operation, and the chooser that shows them (each toolkit gives one, the tests one that
// answers from a script). The settings are the system's 8-bit text (Windows-1252), as a form's
// captions are; the chosen file and the start directory are file names (see forms/formview.h).
#include <string>

namespace olk {

struct FileDialogSettings {
    std::string title;
    // Pairs of a display text and a pattern, separated by vertical bars.
    std::string filter;
    int filterIndex = 1; // counted from 1
    std::string defaultExtension;
    std::string fileName;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file, or an empty name when the dialog was cancelled. directory is where the
    // dialog starts; empty lets the system choose.
    virtual std::string ChooseToOpen(const FileDialogSettings& settings, const std::string& directory) = 0;
    virtual std::string ChooseToSave(const FileDialogSettings& settings, const std::string& directory) = 0;
};

} // namespace olk
