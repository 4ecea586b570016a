/*
 * Connects the Qt dialog to ChooseDirectoryLogic. The logic reads and sets controls through form_,
 * and moves the list or hides the dialog through this object as its shell. Its result reaches
 * setDefaultDirectory after DecodedName turns it back into a QString. The slots only forward the
 * user's clicks, and every path crosses between Qt and the logic through EncodedName and
 * DecodedName.
 */
#include "app/workdirectory.h"

#include "app/appearance.h"
#include "ui_workdirectory.h"

#include <QCloseEvent>
#include <QFile>
#include <utility>

namespace olk {
TChooseDirectory::TChooseDirectory(QWidget* parent, std::function<void(const QString&)> setDefaultDirectory,
                                   const QStringList& drives)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TChooseDirectory>()),
      logic_(form_, *this,
             [store = std::move(setDefaultDirectory)](const std::string& path) { store(DecodedName(path)); })
{
    ui_->setupUi(this);
    // The size laid out in the form file, which the user cannot change.
    setFixedSize(size());
    // With no drives given, the drive list keeps the roots it offers on its own.
    if (!drives.isEmpty())
        ui_->DriveComboBox1->SetDrives(drives);
    ui_->DriveComboBox1->Link(ui_->DirectoryListBox);
    // A change of directory and a click both reach the same handler.
    connect(ui_->DirectoryListBox, &DirectoryList::Changed, this, &TChooseDirectory::DirectoryListBoxClick);
    connect(ui_->DirectoryListBox, &DirectoryList::Clicked, this, &TChooseDirectory::DirectoryListBoxClick);
    connect(ui_->Ok, &QPushButton::clicked, this, &TChooseDirectory::OkClick);
    connect(ui_->None, &QPushButton::clicked, this, &TChooseDirectory::NoneClick);
    // Runs last, once setupUi has made the named controls that form_ looks up.
    logic_.Open();
}

TChooseDirectory::~TChooseDirectory() = default;

void TChooseDirectory::SetDirectory(const QString& path)
{
    logic_.SetDirectory(EncodedName(path));
}

QString TChooseDirectory::ShownDirectory() const
{
    return DecodedName(logic_.ShownDirectory());
}

void TChooseDirectory::OkClick()
{
    logic_.OkClick();
}

void TChooseDirectory::NoneClick()
{
    logic_.NoneClick();
}

void TChooseDirectory::DirectoryListBoxClick()
{
    logic_.DirectoryListBoxClick();
}

std::string TChooseDirectory::ListedDirectory() const
{
    return EncodedName(ui_->DirectoryListBox->Directory());
}

void TChooseDirectory::MoveListTo(const std::string& path)
{
    ui_->DirectoryListBox->SetDirectory(DecodedName(path));
}

void TChooseDirectory::Hide()
{
    hide();
}

// Centred with its frame, each time it shows, on the screen as it is then.
void TChooseDirectory::showEvent(QShowEvent* event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

// The window has no close box and is left only through Ok or None.
void TChooseDirectory::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

// Escape is no way out either.
void TChooseDirectory::reject() {}

} // namespace olk
