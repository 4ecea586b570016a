#pragma once
// The main window's own messages, separate from the result codes of the operations.
#include "link/dialogmessage.h"

namespace olk {

// Numbered apart from the result codes, though some numbers are the same.
enum class WindowMessage : int {
    kNoSerialDevice = 1,
    kSelectOperation = 2,
    kSelectFile = 3,
    kAskQuit = 4,
    kAskOverwriteFixture = 31,
    kFixtureWriteProtected = 32,
    kCannotCreateFixture = 33,
    kFixtureWriteError = 34,
    kFixtureSaved = 35,
};
using enum WindowMessage;

// The number a message is known by outside the program.
constexpr int MessageNumber(WindowMessage message)
{
    return static_cast<int>(message);
}

// The message of a code, or null for a code the window does not know.
const DialogMessage* FindWindowMessage(WindowMessage code);

// Its text, or an empty text for an unknown code.
const char* WindowMessageText(WindowMessage code);

} // namespace olk
