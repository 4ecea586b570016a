#include "descriptions/descriptionedit.h"

#include "app/appearance.h"
#include "ui_descriptionedit.h"

#include <QCloseEvent>
#include <utility>

namespace olk {

TEditDescription::TEditDescription(QWidget* owner, MessageDialogs& dialogs, std::function<void()> onDescriptionWritten)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      QtFormView(this),
      DescriptionEditorLogic(static_cast<QtFormView&>(*this), static_cast<DescriptionEditorShell&>(*this), dialogs,
                             std::move(onDescriptionWritten)),
      ui_(std::make_unique<Ui::TEditDescription>())
{
    ui_->setupUi(this);
    setFixedSize(size());
    connect(ui_->Save, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(ui_->Clear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(ui_->Exit, &QPushButton::clicked, this, [this] { ExitClick(); });
    connect(ui_->RichEdit, &QPlainTextEdit::textChanged, this, [this] { RichEditChange(); });
}

TEditDescription::~TEditDescription() = default;

void TEditDescription::Close(bool saved)
{
    done(saved ? QDialog::Accepted : QDialog::Rejected);
}

// Centred with its frame, each time it shows, on the screen as it is then.
void TEditDescription::showEvent(QShowEvent* event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

// The window has no close box and closes only through Save or Exit.
void TEditDescription::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

// Escape asks as Exit does. The editor closes itself through done(), never through reject().
void TEditDescription::reject()
{
    ExitClick();
}

} // namespace olk
