#pragma once
// A message of the system's own: the dialog's kind, its buttons and its text.
#include "link/views.h"

#include <map>
#include <vector>

namespace olk {

struct DialogMessage {
    DialogKind kind;
    DialogButtons buttons;
    const char* text;
};

// Each kind of code has its own table.
template <typename Code> using MessageTable = std::map<Code, DialogMessage>;

struct DialogButton {
    const char* caption;
    int answer;
};

// The title of a dialog of a kind.
inline const char* CaptionOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning: return "Warning";
    case DialogKind::Error: return "Error";
    case DialogKind::Information: return "Information";
    case DialogKind::Confirmation: return "Confirm";
    }
    return "";
}

// The buttons of a set, in the order they stand, with what each answers.
inline std::vector<DialogButton> ButtonsOf(DialogButtons buttons)
{
    switch (buttons) {
    case DialogButtons::Ok: return {{"OK", kAnswerOk}};
    case DialogButtons::YesNo: return {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}};
    case DialogButtons::Yes: return {{"&Yes", kAnswerYes}};
    case DialogButtons::YesCancel: return {{"&Yes", kAnswerYes}, {"Cancel", kAnswerCancel}};
    case DialogButtons::OkCancel: return {{"OK", kAnswerOk}, {"Cancel", kAnswerCancel}};
    case DialogButtons::YesNoCancel: return {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}, {"Cancel", kAnswerCancel}};
    }
    return {};
}

// What a dialog answers when nobody is asked, once the program is ending: No to a question, its
// one button otherwise.
inline int UnaskedAnswer(DialogButtons buttons)
{
    const auto choices = ButtonsOf(buttons);
    return choices.size() == 1 ? choices.front().answer : kAnswerNo;
}

// The message of a code in a table, or null.
template <typename Code> const DialogMessage* FindMessage(const MessageTable<Code>& table, Code code)
{
    const auto found = table.find(code);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace olk
