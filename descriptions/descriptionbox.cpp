#include "descriptions/descriptionbox.h"

#include "link/resultcodes.h"
#include "link/views.h"
#include "userdata/datafile.h"

namespace olk::descriptionbox {

std::string EditedText(const FormView& form, std::string_view box)
{
    const std::string text = form.Text(box);
    return text.empty() ? text : text + "\r\n";
}

// Like a box with a maximum length, the box refuses what goes beyond what the field keeps whole
// (127 bytes, a line break taking two): the characters just put in, which end at the cursor.
void KeepWithinLimit(FormView& form, std::string_view box)
{
    while (!datafile::DescriptionFits(EditedText(form, box)))
        form.TakeBackTyped(box);
}

void ShowWriteError(MessageDialogs& dialogs)
{
    const DialogMessage& message = *FindResultMessage(result::kWriteError);
    dialogs.Show(message.text, message.kind, message.buttons);
}

} // namespace olk::descriptionbox
