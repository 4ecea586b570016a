#pragma once
// Every operation ends with a result code; each code has at most one message of a fixed kind.
// Three codes are questions whose answer goes back to the code that asked.
#include "link/dialogmessage.h"

#include <string>

namespace olk {

// A code is its own kind of number: the window's messages share some of its values and mean
// other things, so the two never mix.
enum class ResultCode : int {
    kQuietEnd = 0,
    kCannotOpenFile = 1,
    kReadError = 2,
    kFileUnusable = 3,
    kChecksumMismatch = 4,
    kCannotInitialize = 5,
    kCannotCommunicate = 6,
    kNotResponding = 7,
    kBadAnswer = 8,
    kInterrupted = 9,
    kLineFailure = 10,
    kUpdated = 11,
    kRevisionRefused = 12,
    kNotConfirmed = 13,
    kIncompatibleModel = 20,
    kDataSumMismatch = 21,
    kAskOverwrite = 31,
    kWriteProtected = 32,
    kCannotCreate = 33,
    kWriteError = 34,
    kBackupDone = 35,
    kAskEditDescription = 36,
    kNoSuchFixture = 37,
    kAskReplaceFixture = 38,
    kInsufficientSpace = 39,
    kFixtureRemoved = 40,
    kRemovalRefused = 41,
    kFreeMemoryUnknown = 42,
};

namespace result {
using enum ResultCode;
} // namespace result

// The number a code is known by outside the program: the command line exits with it.
constexpr int CodeNumber(ResultCode code)
{
    return static_cast<int>(code);
}

// The message of a code, or null for a code that ends quietly. The text of code 1 follows the
// file name.
const DialogMessage* FindResultMessage(ResultCode code);

// Codes 31, 36 and 38 ask a question instead of reporting an end.
bool IsQuestion(ResultCode code);

// The text a code shows: for code 1 the file name comes first.
std::string ResultText(ResultCode code, const std::string& fileName);

} // namespace olk
