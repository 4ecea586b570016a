#include "app/messagedialogs.h"

#include "link/dialogmessage.h"
#include "platform/ansitext.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>

namespace olk {
namespace {

// The system's texts are Windows-1252, but the one that names a file holds the name as the file
// system has it, UTF-8 here: a text that is valid UTF-8 is taken as such, as a Windows-1252 text
// with a letter beyond ASCII hardly ever is.
QString MessageText(const std::string& text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
    return utf8.hasError() ? QString::fromStdString(AnsiToUtf8(text)) : decoded;
}

QMessageBox::Icon IconOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning: return QMessageBox::Warning;
    case DialogKind::Error: return QMessageBox::Critical;
    case DialogKind::Information: return QMessageBox::Information;
    case DialogKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtMessageDialogs::EndAll()
{
    ending_ = true;
    if (open_)
        open_->reject();
}

int QtMessageDialogs::Show(const std::string& text, DialogKind kind, DialogButtons buttons)
{
    if (ending_)
        return UnaskedAnswer(buttons);
    QMessageBox box(IconOf(kind), CaptionOf(kind), MessageText(text), QMessageBox::NoButton, parent_);
    // A question may come while the progress window, which stays on top, is up: the box joins it
    // on top, and being the newer window it shows above it and takes the input.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<std::pair<QPushButton*, int>> answers;
    for (const DialogButton& button : ButtonsOf(buttons))
        answers.emplace_back(box.addButton(button.caption, QMessageBox::ActionRole), button.answer);
    open_ = &box;
    box.exec();
    open_ = nullptr;
    if (ending_)
        return UnaskedAnswer(buttons);
    for (const auto& [button, answer] : answers)
        if (box.clickedButton() == button)
            return answer;
    return 0;
}

} // namespace olk
