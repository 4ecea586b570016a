#include "descriptions/descriptionbox.h"

#include "link/resultcodes.h"
#include "link/views.h"
#include "platform/ansitext.h"
#include "userdata/datafile.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace olk::descriptionbox {

void Fill(QPlainTextEdit& box, const std::string& ansiText)
{
    box.clear();
    box.insertPlainText(QString::fromStdString(AnsiToUtf8(ansiText)));
}

// The raw text keeps the characters a plain-text copy would change (a no-break space would
// become a blank). Its separators are the breaks typed or filled in; wrapping adds none.
std::string EditedText(const QPlainTextEdit& box)
{
    QString text = box.document()->toRawText();
    if (text.isEmpty())
        return {};
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    return Utf8ToAnsi(text.toStdString());
}

// Like a box with a maximum length, the box refuses what goes beyond what the field keeps whole
// (127 bytes, a line break taking two): the characters just put in, which end at the cursor.
// Joined to the edit that brought them, an undo takes back both.
void KeepWithinLimit(QPlainTextEdit& box)
{
    if (datafile::DescriptionFits(EditedText(box)))
        return;
    QTextCursor cursor = box.textCursor();
    cursor.joinPreviousEditBlock();
    while (!datafile::DescriptionFits(EditedText(box))) {
        if (cursor.position() == 0)
            cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
    }
    cursor.endEditBlock();
    box.setTextCursor(cursor);
}

void ShowWriteError(MessageDialogs& dialogs)
{
    const DialogMessage& message = *FindResultMessage(result::kWriteError);
    dialogs.Show(message.text, message.kind, message.buttons);
}

} // namespace olk::descriptionbox
