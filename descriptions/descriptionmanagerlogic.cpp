#include "descriptions/descriptionmanagerlogic.h"

#include "descriptions/describedfile.h"
#include "descriptions/descriptionbox.h"
#include "link/dialogmessage.h"

#include <iterator>

namespace olk {
namespace {

constexpr const char* kBox = "RichEdit";

struct Filter {
    const char* text;
    const char* mask;
};

constexpr Filter kFilters[] = {
    {"Work and Fixture files (*.WRK *.FXT)", "*.WRK;*.FXT"},
    {"Work files (*.WRK)", "*.WRK"},
    {"Fixture files (*.FXT)", "*.FXT"},
    {"All (*.*)", "*.*"},
};

const MessageTable<int>& Messages()
{
    using K = DialogKind;
    using B = DialogButtons;
    static const MessageTable<int> messages{
        {DescriptionManagerLogic::kAskOverwrite, {K::Confirmation, B::YesCancel, "Overwrite file description?"}},
        {DescriptionManagerLogic::kAskWriteProtected, {K::Error, B::Ok, describedfile::kWriteProtectedText}},
        {DescriptionManagerLogic::kAskSaveDescription, {K::Confirmation, B::YesNoCancel, "Save description?"}},
    };
    return messages;
}

} // namespace

DescriptionManagerLogic::DescriptionManagerLogic(FormView& form, DescriptionManagerShell& shell,
                                                 MessageDialogs& dialogs)
    : form_(form),
      shell_(shell),
      dialogs_(dialogs)
{
}

void DescriptionManagerLogic::Open()
{
    SetBoxActive(false);
    SetEditsPending(false);
    for (const Filter& filter : kFilters)
        form_.AddItem("FilterComboBox", filter.text);
    form_.SelectItem("FilterComboBox", 0);
    shell_.SetFileMask(kFilters[0].mask);
}

int DescriptionManagerLogic::Ask(int kind)
{
    const DialogMessage* message = FindMessage(Messages(), kind);
    return message ? dialogs_.Show(message->text, message->kind, message->buttons) : 0;
}

void DescriptionManagerLogic::FileListBoxChange()
{
    if (ignoreFirstFill_) {
        ignoreFirstFill_ = false;
        return;
    }
    if (editsPending_ && !SettlePendingEdits())
        return;
    ShowFile(shell_.ChosenFile());
}

void DescriptionManagerLogic::FilterComboBoxChange()
{
    const int chosen = form_.SelectedItem("FilterComboBox");
    if (chosen >= 0 && chosen < static_cast<int>(std::size(kFilters)))
        shell_.SetFileMask(kFilters[chosen].mask);
}

// Asks about the edits of the file shown before another one is shown; false when they stay
// pending and the shown file stays. Only the selection moves meanwhile: after a change of
// directory, drive or filter the lists stay where the user moved them, as that is where the
// user is going.
bool DescriptionManagerLogic::SettlePendingEdits()
{
    const std::string chosen = shell_.ChosenFile();
    SelectInList(shownFile_);
    switch (Ask(kAskSaveDescription)) {
    case kAnswerYes:
        WriteDescription(false);
        // A write that did not happen (a read-only file) keeps the edits, as Cancel does, rather
        // than drop them for the next file.
        if (editsPending_)
            return false;
        break;
    case kAnswerNo: break;
    default: return false;
    }
    SelectInList(chosen);
    return true;
}

// Chooses the file, or nothing when it is not listed.
void DescriptionManagerLogic::SelectInList(const std::string& path)
{
    const std::string target = shell_.ListsFile(path) ? path : std::string();
    if (target != shell_.ChosenFile())
        shell_.ChooseFile(target);
}

void DescriptionManagerLogic::ShowFile(const std::string& path)
{
    shownFile_ = path;
    SetBoxActive(false);
    const std::optional<describedfile::Shown> shown = describedfile::ReadShown(path);
    form_.SetText(kBox, {});
    form_.SetText("InfoMixer", {});
    if (shown) {
        SetBoxActive(true);
        form_.SetText("InfoMixer", shown->modelLine);
        // A box the user cannot type in keeps no limit, so a fixture text shows whole.
        boxReadOnly_ = !shown->editable;
        form_.SetReadOnly(kBox, boxReadOnly_);
        form_.SetText(kBox, shown->text);
        if (!boxReadOnly_)
            descriptionbox::KeepWithinLimit(form_, kBox);
    }
    SetEditsPending(false);
}

void DescriptionManagerLogic::WriteDescription(bool askFirst)
{
    if (!boxActive_ || !editsPending_)
        return;
    describedfile::DescriptionUpdate update(shownFile_);
    if (!update.Opened()) {
        if (update.WriteProtected())
            Ask(kAskWriteProtected);
        return;
    }
    if (!update.WellFormed() || (askFirst && Ask(kAskOverwrite) != kAnswerYes))
        return;
    // A write that fails is told and keeps the edits pending, so that they can be saved once it
    // can be done.
    if (update.Store(descriptionbox::EditedText(form_, kBox)))
        SetEditsPending(false);
    else
        descriptionbox::ShowWriteError(dialogs_);
}

void DescriptionManagerLogic::RichEditChange()
{
    if (!boxReadOnly_)
        descriptionbox::KeepWithinLimit(form_, kBox);
    SetEditsPending(true);
}

// Emptying the box is an edit, even of an empty box.
void DescriptionManagerLogic::ClearClick()
{
    if (ShowsFixture() || !boxActive_)
        return;
    form_.SetText(kBox, {});
    RichEditChange();
    form_.Focus(kBox);
}

void DescriptionManagerLogic::SaveClick()
{
    if (!ShowsFixture())
        WriteDescription(true);
}

// Yes here asks before overwriting too, and whatever that answer the edits count as settled.
void DescriptionManagerLogic::HideButtonClick()
{
    if (editsPending_) {
        const int answer = Ask(kAskSaveDescription);
        if (answer == kAnswerYes) {
            WriteDescription(true);
            SetEditsPending(false);
        } else if (answer != kAnswerNo) {
            return;
        }
    }
    shell_.Hide();
}

void DescriptionManagerLogic::SetBoxActive(bool active)
{
    boxActive_ = active;
    shell_.SetBoxActive(active);
}

// The pending edits are marked by the two buttons, which always go on and off together.
void DescriptionManagerLogic::SetEditsPending(bool pending)
{
    editsPending_ = pending;
    form_.SetEnabled("DiscardEdits", pending);
    form_.SetEnabled("Save", pending);
}

// The file shown decides, not the selection, which a change of directory or filter may have
// emptied or moved while an edit is pending.
bool DescriptionManagerLogic::ShowsFixture() const
{
    return describedfile::KindOf(shownFile_) == describedfile::Kind::Fixture;
}

} // namespace olk
