#include "app/mainmixer.h"

#include "app/formaboutbox.h"
#include "app/guidewindow.h"
#include "app/messagedialogs.h"
#include "app/workdirectory.h"
#include "descriptions/descriptionedit.h"
#include "descriptions/managedescription.h"
#include "fixtures/elencofixture.h"
#include "link/progressbar.h"
#include "platform/keystate.h"
#include "shell/filetypes.h"
#include "ui_mainmixer.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace olk {
namespace {

constexpr QEvent::Type kOperationEndedEvent = static_cast<QEvent::Type>(QEvent::User + 1);

std::vector<std::string> IconImages()
{
    std::vector<std::string> images;
    for (const char* icon : kOlkIconNames) {
        QFile file(QString(":/images/") + icon);
        file.open(QIODevice::ReadOnly);
        images.push_back(file.readAll().toStdString());
    }
    return images;
}

bool RunningOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

std::vector<std::string> FileNames(const QStringList& arguments)
{
    std::vector<std::string> names;
    for (const QString& argument : arguments)
        names.push_back(EncodedName(argument));
    return names;
}

} // namespace

TOLKmixer::TOLKmixer(const MainWindowStart& start)
    : ui_(std::make_unique<Ui::TOLKmixer>()),
      ownDialogs_(start.dialogs ? nullptr : std::make_unique<QtMessageDialogs>(this)),
      dialogs_(start.dialogs ? *start.dialogs : *ownDialogs_),
      ownFiles_(start.files ? nullptr : std::make_unique<QtFileChooser>(this)),
      files_(start.files ? *start.files : *ownFiles_)
{
    ui_->setupUi(this);
    SetUpLook();
    greenBar_ = std::make_unique<MovingBar>(ui_->GreenBar);
    progress_ = new TProgressione(this);
    const QString programDirectory =
        start.programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : start.programDirectory;
    logic_ = std::make_unique<MainWindowLogic>(MainWindowParts{form_, *this, *this, files_, *greenBar_,
                                                               Views{uiThread_, *progress_, dialogs_, cursor_},
                                                               EncodedName(programDirectory)});
    fixtures_ = new TFormElencoFixture(this, *logic_, dialogs_);
    chooseDirectory_ = new TChooseDirectory(this, [this](const QString& path) { SetDefaultDirectory(path); });
    ConnectHandlers();
    RegisterFileTypes();
    logic_->Open(start.f12Held ? start.f12Held() : RunningOnX11() && IsF12Held(), FileNames(start.arguments));
}

TOLKmixer::~TOLKmixer() = default;

void TOLKmixer::SetUpLook()
{
    // A fixed-size window asks for no maximise button, or some window managers offer one anyway.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(546, 401 + ui_->OptionsMenu->sizeHint().height());
    ui_->BrowseReceive->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    ui_->BrowseSend->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    auto* policies = new QActionGroup(this);
    policies->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    policies->addAction(ui_->Always);
    policies->addAction(ui_->Never);
    operations_ = new QButtonGroup(this);
    const QList<QRadioButton*> items = {ui_->Operation0, ui_->Operation1, ui_->Operation2, ui_->Operation3};
    for (int i = 0; i < items.size(); ++i)
        operations_->addButton(items[i], i);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TOLKmixer::ConnectHandlers()
{
    connect(operations_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            ScegliProtocolloClick();
    });
    connect(ui_->AlwaysBackup, &QCheckBox::toggled, this, &TOLKmixer::AlwaysBackupClick);
    connect(ui_->Start, &QPushButton::clicked, this, &TOLKmixer::StartClick);
    connect(ui_->ButtonInfo, &QPushButton::clicked, this, &TOLKmixer::ButtonInfoClick);
    connect(ui_->ButtonFixture, &QPushButton::clicked, this, &TOLKmixer::ButtonFixtureClick);
    connect(ui_->ManageDescription, &QPushButton::clicked, this, &TOLKmixer::ManageDescriptionClick);
    connect(ui_->Bye, &QPushButton::clicked, this, &TOLKmixer::ByeClick);
    connect(ui_->Contents1, &QAction::triggered, this, &TOLKmixer::Contents1Click);
    connect(ui_->About1, &QAction::triggered, this, &TOLKmixer::About1Click);
    ConnectMenuItem(ui_->Always, &TOLKmixer::AlwaysClick);
    ConnectMenuItem(ui_->Never, &TOLKmixer::NeverClick);
    ConnectMenuItem(ui_->DefaultDirectory1, &TOLKmixer::DefaultDirectoryClick);
    connect(ui_->BrowseSend, &QPushButton::clicked, this, &TOLKmixer::BrowseSendClick);
    connect(ui_->BrowseReceive, &QPushButton::clicked, this, &TOLKmixer::BrowseReceiveClick);
    connect(ui_->SendFileEdit, &QLineEdit::textChanged, this, &TOLKmixer::SendFileEditChange);
    connect(ui_->ReceiveFileEdit, &QLineEdit::textChanged, this, &TOLKmixer::ReceiveFileEditChange);
}

// A checkable menu item turns its own check mark over before its handler runs. The handlers
// decide from the mark as it stood and set every mark themselves, so the turn is taken back
// first; a handler run from the start-up settings then sees the same marks a click would.
void TOLKmixer::ConnectMenuItem(QAction* item, void (TOLKmixer::*handler)())
{
    connect(item, &QAction::triggered, this, [this, item, handler] {
        item->setChecked(!item->isChecked());
        (this->*handler)();
    });
}

// Every start makes this program the handler of its file types again, whatever took them since.
// On a first start every file is written and flushed to the disk, and the desktop's databases are
// rebuilt, which on a busy machine takes longer than the rest of the start; the window shows
// meanwhile. The user's locations are read here, where the environment is read. Nothing is
// reported: where the desktop files cannot be written, the program runs on without them.
void TOLKmixer::RegisterFileTypes()
{
    fileTypes_ =
        std::async(std::launch::async, [associations = FileAssociations::ForCurrentUser(IconImages())]() mutable {
            RegisterOlkFileTypes(associations);
        });
}

void TOLKmixer::SetDefaultDirectory(const QString& path)
{
    logic_->SetDefaultDirectory(EncodedName(path));
}

QString TOLKmixer::DefaultDirectory() const
{
    return DecodedName(logic_->DefaultDirectory());
}

void TOLKmixer::DefaultDirectoryClick()
{
    // An empty default leaves the list where it stands; the label then names that directory.
    chooseDirectory_->SetDirectory(DefaultDirectory());
    chooseDirectory_->show();
    chooseDirectory_->raise();
    chooseDirectory_->activateWindow();
}

// Made at its first use and kept until Exit, so edits left in it survive hiding it.
void TOLKmixer::ManageDescriptionClick()
{
    if (!descriptionManager_)
        descriptionManager_ = new TDescriptionManager(this, dialogs_);
    descriptionManager_->show();
    descriptionManager_->raise();
    descriptionManager_->activateWindow();
}

void TOLKmixer::About1Click()
{
    TAboutBox about(this);
    about.exec();
}

// Made at its first use and kept, so it opens again where the reader left it.
void TOLKmixer::ShowUserGuide(const std::string& file)
{
    if (!guide_)
        guide_ = new TGuideWindow(this);
    guide_->ShowGuide(DecodedName(file));
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
}

void TOLKmixer::FreeDescriptionManager()
{
    delete descriptionManager_;
    descriptionManager_ = nullptr;
}

void TOLKmixer::Repaint()
{
    repaint();
}

void TOLKmixer::PostOperationEnded()
{
    QCoreApplication::postEvent(this, new QEvent(kOperationEndedEvent));
}

void TOLKmixer::ShowMainWindow()
{
    show();
    raise();
    activateWindow();
}

void TOLKmixer::Close()
{
    close();
}

void TOLKmixer::CloseModalWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        modal->close();
}

// The editor belongs to the backup that fills it: each backup gets a fresh one.
void TOLKmixer::PrepareDescriptionEditor(int fileHandle, const std::string& description)
{
    if (!editor_)
        editor_ = new TEditDescription(this, dialogs_, [this] { ReceiveFileEditChange(); });
    editor_->SetFileHandle(fileHandle);
    editor_->SetText(description);
}

void TOLKmixer::ShowDescriptionEditor()
{
    if (editor_)
        editor_->exec();
}

void TOLKmixer::FreeDescriptionEditor()
{
    delete editor_;
    editor_ = nullptr;
}

FixturesView& TOLKmixer::View()
{
    return *fixtures_;
}

void TOLKmixer::Show()
{
    fixtures_->show();
}

void TOLKmixer::Hide()
{
    fixtures_->hide();
}

void TOLKmixer::UnlockAfterOperation()
{
    fixtures_->UnlockAfterOperation();
}

bool TOLKmixer::AddRequested() const
{
    return fixtures_->AddRequested();
}

void TOLKmixer::ClearAddRequest()
{
    fixtures_->ClearAddRequest();
}

int32_t TOLKmixer::DownloadedUnits() const
{
    return fixtures_->DownloadedUnits();
}

const std::vector<uint8_t>& TOLKmixer::DownloadedFixture() const
{
    return fixtures_->DownloadedFixture();
}

const std::string& TOLKmixer::SelectedFixtureName() const
{
    return fixtures_->SelectedFixtureName();
}

bool TOLKmixer::event(QEvent* event)
{
    if (event->type() == kOperationEndedEvent) {
        logic_->OperationEnded();
        return true;
    }
    return QMainWindow::event(event);
}

void TOLKmixer::closeEvent(QCloseEvent* event)
{
    logic_->Closing();
    event->accept();
}

} // namespace olk
