#include "descriptions/descriptioneditorlogic.h"

#include "descriptions/descriptionbox.h"
#include "link/dialogmessage.h"
#include "userdata/datafile.h"

#include <utility>

namespace olk {
namespace {

constexpr const char* kBox = "RichEdit";

const MessageTable<int>& Questions()
{
    using K = DialogKind;
    using B = DialogButtons;
    static const MessageTable<int> questions{
        {DescriptionEditorLogic::kAskWriteDescription, {K::Confirmation, B::YesCancel, "Write file description?"}},
        {DescriptionEditorLogic::kAskExitUnsaved, {K::Confirmation, B::OkCancel, "Exit without save?"}},
        {DescriptionEditorLogic::kAskExitUnedited, {K::Confirmation, B::YesNo, "Exit without Edit?"}},
    };
    return questions;
}

} // namespace

DescriptionEditorLogic::DescriptionEditorLogic(FormView& form, DescriptionEditorShell& shell, MessageDialogs& dialogs,
                                               std::function<void()> onDescriptionWritten)
    : form_(form),
      shell_(shell),
      dialogs_(dialogs),
      onDescriptionWritten_(std::move(onDescriptionWritten))
{
}

void DescriptionEditorLogic::SetFileHandle(int handle)
{
    fileHandle_ = handle;
}

// Filling the box with what the desk sent is no edit of the user's: Save still asks whether to
// leave without editing.
void DescriptionEditorLogic::SetText(const std::string& ansiText)
{
    form_.SetText(kBox, ansiText);
    descriptionbox::KeepWithinLimit(form_, kBox);
    modified_ = false;
}

int DescriptionEditorLogic::Ask(int kind)
{
    const DialogMessage* question = FindMessage(Questions(), kind);
    return question ? dialogs_.Show(question->text, question->kind, question->buttons) : 0;
}

void DescriptionEditorLogic::SaveClick()
{
    if (modified_) {
        if (Ask(kAskWriteDescription) != kAnswerYes)
            return;
        // A failed write is told, and closes the editor as a successful one does: the backup
        // itself is whole, with the desk's own description.
        if (!datafile::StoreDescription(fileHandle_, descriptionbox::EditedText(form_, kBox)))
            descriptionbox::ShowWriteError(dialogs_);
    } else if (Ask(kAskExitUnedited) == kAnswerNo) {
        return;
    }
    if (onDescriptionWritten_)
        onDescriptionWritten_();
    shell_.Close(true);
}

// Emptying the box is an edit, even of an empty box.
void DescriptionEditorLogic::ClearClick()
{
    form_.SetText(kBox, {});
    RichEditChange();
    form_.Focus(kBox);
}

void DescriptionEditorLogic::ExitClick()
{
    if (!modified_ || Ask(kAskExitUnsaved) == kAnswerOk)
        shell_.Close(false);
}

void DescriptionEditorLogic::RichEditChange()
{
    descriptionbox::KeepWithinLimit(form_, kBox);
    modified_ = true;
}

} // namespace olk
