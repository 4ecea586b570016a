#include "descriptions/managedescription.h"

#include "app/appearance.h"
#include "ui_managedescription.h"

#include <QCloseEvent>
#include <QFile>
#include <QPalette>
#include <QSignalBlocker>

namespace olk {
namespace {

// The colour of an inactive window caption, which a box that takes no text wears.
const QColor kInactiveCaption(191, 205, 219);

} // namespace

TDescriptionManager::TDescriptionManager(QWidget* owner, MessageDialogs& dialogs)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      QtFormView(this),
      DescriptionManagerLogic(static_cast<QtFormView&>(*this), static_cast<DescriptionManagerShell&>(*this), dialogs),
      ui_(std::make_unique<Ui::TDescriptionManager>())
{
    ui_->setupUi(this);
    setFixedSize(size());
    Open();
    ui_->DriveComboBox->Link(ui_->DirectoryListBox);

    connect(ui_->DirectoryListBox, &DirectoryList::Changed, this,
            [this] { ui_->FileListBox->SetDirectory(ui_->DirectoryListBox->Directory()); });
    connect(ui_->FilterComboBox, &QComboBox::currentIndexChanged, this, [this] { FilterComboBoxChange(); });
    connect(ui_->FileListBox, &FileList::Change, this, [this] { FileListBoxChange(); });
    connect(ui_->DiscardEdits, &QPushButton::clicked, this, [this] { FileListBoxChange(); });
    connect(ui_->RichEdit, &QPlainTextEdit::textChanged, this, [this] { RichEditChange(); });
    connect(ui_->Clear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(ui_->Save, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(ui_->Close, &QPushButton::clicked, this, [this] { HideButtonClick(); });

    // The first fill, in the directory the lists stand at.
    ui_->FileListBox->SetDirectory(ui_->DirectoryListBox->Directory());
}

TDescriptionManager::~TDescriptionManager() = default;

QString TDescriptionManager::ShownFile() const
{
    return DecodedName(ShownFileName());
}

std::string TDescriptionManager::ChosenFile() const
{
    return EncodedName(ui_->FileListBox->FileName());
}

bool TDescriptionManager::ListsFile(const std::string& path) const
{
    return ui_->FileListBox->Lists(DecodedName(path));
}

void TDescriptionManager::ChooseFile(const std::string& path)
{
    const QSignalBlocker quiet(ui_->FileListBox);
    ui_->FileListBox->SelectFile(DecodedName(path));
}

void TDescriptionManager::SetFileMask(const std::string& mask)
{
    ui_->FileListBox->SetMask(QString::fromStdString(mask));
}

void TDescriptionManager::SetBoxActive(bool active)
{
    ui_->RichEdit->setEnabled(active);
    // Active, the box follows the desktop's palette; inactive, it has an inactive caption's colour
    // under dark text, whatever the palette.
    QPalette palette;
    if (!active) {
        palette.setColor(QPalette::Base, kInactiveCaption);
        palette.setColor(QPalette::Text, Qt::black);
    }
    ui_->RichEdit->setPalette(palette);
}

void TDescriptionManager::Hide()
{
    hide();
}

// Centred on the screen when it first shows; afterwards it comes back where the user left it.
void TDescriptionManager::showEvent(QShowEvent* event)
{
    if (!centred_) {
        CentreOnScreen(*this);
        centred_ = true;
    }
    QWidget::showEvent(event);
}

// The window has no close box; only Hide takes it away.
void TDescriptionManager::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace olk
