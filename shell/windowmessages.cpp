/*
 * Maps each window message code to its dialog kind, buttons and text in one table, built on first
 * use. The fixture-file codes take the dialog of the result code with the same number. A lookup
 * gives null, or an empty text, for a code the table lacks.
 */
#include "shell/windowmessages.h"

#include "link/resultcodes.h"

namespace olk {
namespace {

using K = DialogKind;
using B = DialogButtons;

// Codes 31 to 34 speak as the result codes of the same numbers do.
DialogMessage AsResult(ResultCode code)
{
    // Dereferenced without a check, so every result code passed here must have a message of its
    // own.
    return *FindResultMessage(code);
}

const MessageTable<WindowMessage>& Table()
{
    // Built once, on the first lookup; the AsResult entries hold copies of the result messages.
    static const MessageTable<WindowMessage> table{
        {kNoSerialDevice,
         {K::Warning, B::Ok,
          "No Serial device available !\nPlese, check if any other program is using it !!\nCheck if any other "
          "instance of this program is running !!!"}},
        {kSelectOperation, {K::Warning, B::Ok, "Select the Operation, please !"}},
        {kSelectFile, {K::Warning, B::Ok, "Select the file, please !"}},
        {kAskQuit, {K::Confirmation, B::YesNo, "Are you sure you want to quit ?"}},
        {kAskOverwriteFixture, AsResult(result::kAskOverwrite)},
        {kFixtureWriteProtected, AsResult(result::kWriteProtected)},
        {kCannotCreateFixture, AsResult(result::kCannotCreate)},
        {kFixtureWriteError, AsResult(result::kWriteError)},
        {kFixtureSaved, {K::Information, B::Ok, "The Fixture has been saved !"}},
    };
    return table;
}

} // namespace

const DialogMessage* FindWindowMessage(WindowMessage code)
{
    return FindMessage(Table(), code);
}

const char* WindowMessageText(WindowMessage code)
{
    const DialogMessage* message = FindWindowMessage(code);
    return message ? message->text : "";
}

} // namespace olk
