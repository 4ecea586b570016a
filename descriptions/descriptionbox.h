#pragma once
// The rules both description windows apply to their edit box: it holds what the description
// field keeps whole (127 bytes, a line break taking two),
// it is filled from Windows-1252 bytes, and what is saved is its lines, each followed by CR LF,
// in Windows-1252.
#include <string>

class QPlainTextEdit;

namespace olk {
class MessageDialogs;
}

namespace olk::descriptionbox {

// Empties the box and puts in a text given as Windows-1252 bytes; each CR LF becomes one break.
void Fill(QPlainTextEdit& box, const std::string& ansiText);

// Called on every change of the box: refuses what goes beyond the field.
void KeepWithinLimit(QPlainTextEdit& box);

// The box's text as its lines, each followed by CR LF, in Windows-1252; empty for an empty box.
// Only the breaks in the text count: a line the box merely wraps to fit stays one line.
std::string EditedText(const QPlainTextEdit& box);

// Tells the user that the description could not be written (a full or removed medium): the
// backup's own "Error while writing the file".
void ShowWriteError(MessageDialogs& dialogs);

} // namespace olk::descriptionbox
