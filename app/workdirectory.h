#pragma once
// The dialog in which the user picks the default directory of the main window's file dialogs, or
// clears it. Created hidden at start-up and shown, not modally, from the menu; it is left only
// through Ok or None, which hand the result to the main window. Its Qt form is the controls for
// its logic (forms/choosedirectorylogic).
#include "app/qtformview.h"
#include "forms/choosedirectorylogic.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TChooseDirectory;
}

namespace olk {

class TChooseDirectory : public QDialog, private ChooseDirectoryShell {
    Q_OBJECT
public:
    // setDefaultDirectory: the main window's SetDefaultDirectory. drives: the roots the drive list
    // offers; empty means the mounted volumes.
    TChooseDirectory(QWidget* parent, std::function<void(const QString&)> setDefaultDirectory,
                     const QStringList& drives = {});
    ~TChooseDirectory() override;

    // Moves the directory list there; a path that does not exist leaves it where it is. The
    // Directory label then names where the list stands.
    void SetDirectory(const QString& path);
    // The full path the Directory label stands for, even when the label shows it shortened.
    QString ShownDirectory() const;

public slots:
    void OkClick();
    void NoneClick();
    void DirectoryListBoxClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // ChooseDirectoryShell
    std::string ListedDirectory() const override;
    void MoveListTo(const std::string& path) override;
    void Hide() override;

    std::unique_ptr<Ui::TChooseDirectory> ui_;
    QtFormView form_{this};
    ChooseDirectoryLogic logic_;
};

} // namespace olk
