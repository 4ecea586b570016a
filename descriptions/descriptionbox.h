#pragma once
// The rules both description windows apply to their edit box, a multi-line box of a form: a box
// the user types in holds what the description field keeps whole (127 bytes, a line break taking
// two), and what is saved is its lines, each followed by CR LF, in Windows-1252.
#include "forms/formview.h"

#include <string>
#include <string_view>

namespace olk {
class MessageDialogs;
}

namespace olk::descriptionbox {

// Called on every change of a box the user types in, and after filling it: refuses what goes
// beyond the field, the characters just put in first.
void KeepWithinLimit(FormView& form, std::string_view box);

// The box's text as its lines, each followed by CR LF, in Windows-1252; empty for an empty box.
std::string EditedText(const FormView& form, std::string_view box);

// Tells the user that the description could not be written (a full or removed medium): the
// backup's own "Error while writing the file".
void ShowWriteError(MessageDialogs& dialogs);

} // namespace olk::descriptionbox
