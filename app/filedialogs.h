#pragma once
// The Open and Save dialogs of the windows as Qt file dialogs.
#include "forms/filechooser.h"

#include <QStringList>

class QWidget;

namespace olk {

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::string ChooseToOpen(const FileDialogSettings& settings, const std::string& directory) override;
    std::string ChooseToSave(const FileDialogSettings& settings, const std::string& directory) override;

private:
    QWidget* parent_;
};

// The Qt name filters for a filter of display texts and patterns: every pattern matches its
// extension in any letter case, and "*.*" matches every file.
QStringList NameFilters(const QString& filter);

} // namespace olk
