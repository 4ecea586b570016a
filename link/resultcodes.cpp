/*
 * Gives each result code its dialog (a kind, the buttons and a text) from one table built on first
 * use. FindResultMessage looks a code up in it, and the table holds no entry for kQuietEnd.
 * ResultText builds the text that is shown, putting the file name first for code 1. IsQuestion
 * picks out the three codes whose entries carry Yes and No buttons.
 */
#include "link/resultcodes.h"

namespace olk {
namespace {

using K = DialogKind;
using B = DialogButtons;

// A function-local static is built once, on the first call. C++ makes that start thread-safe, so
// the operation threads and the user-interface thread can all reach the table.
const MessageTable<ResultCode>& Table()
{
    // The kCannotOpenFile text starts with ": " because ResultText puts the file name in front of
    // it. The three Confirmation entries are the only ones with YesNo buttons, and they are the
    // codes IsQuestion names.
    static const MessageTable<ResultCode> table{
        {result::kCannotOpenFile, {K::Warning, B::Ok, ": cannot open this file"}},
        {result::kReadError, {K::Error, B::Ok, "Error while reading the file"}},
        {result::kFileUnusable, {K::Error, B::Ok, "File is corrupted or wrong file has been chosen !"}},
        {result::kChecksumMismatch,
         {K::Error, B::Ok, "CheckSum file error.\nFile is corrupted or wrong file has been chosen !"}},
        {result::kCannotInitialize, {K::Error, B::Ok, "Cannot initialize device!"}},
        {result::kCannotCommunicate, {K::Error, B::Ok, "Cannot take up a communication !"}},
        {result::kNotResponding, {K::Error, B::Ok, "Mixer not responding !"}},
        {result::kBadAnswer, {K::Error, B::Ok, "Bad answer code from mixer !"}},
        {result::kInterrupted, {K::Information, B::Ok, "Transmission interrupted by user."}},
        {result::kLineFailure,
         {K::Error, B::Ok, "Problems with communication or communication broken !\nControl the cable !"}},
        {result::kUpdated, {K::Information, B::Ok, "The mixer is updated well right !"}},
        {result::kRevisionRefused,
         {K::Error, B::Ok,
          "Mixer revision not completed !\nProbably the file was wrong or the trasmission has been lackfull !"}},
        {result::kNotConfirmed,
         {K::Error, B::Ok,
          "Communication lost !\nThe mixer has not confirmed the revision.\nControl the cable, please!"}},
        {result::kIncompatibleModel, {K::Error, B::Ok, "The User Data file is not compatible with this mixer type!"}},
        {result::kDataSumMismatch,
         {K::Error, B::Ok,
          "The User Data CheckSum returned by the mixer\n does not corrispond to the CheckSum in the file!"}},
        {result::kAskOverwrite, {K::Confirmation, B::YesNo, "File already exist!\nOverwrite?"}},
        {result::kWriteProtected, {K::Error, B::Ok, "Cannot create file. Control disk protection!"}},
        {result::kCannotCreate, {K::Error, B::Ok, "Cannot create file!"}},
        {result::kWriteError, {K::Error, B::Ok, "Error while writing the file"}},
        {result::kBackupDone, {K::Information, B::Ok, "The Backup process is done !"}},
        {result::kAskEditDescription, {K::Confirmation, B::YesNo, "Would you Edit the description of the file ?"}},
        {result::kNoSuchFixture, {K::Error, B::Ok, "Fixture doesn't exist!"}},
        {result::kAskReplaceFixture, {K::Confirmation, B::YesNo, "Fixture already exist: replace it ?"}},
        {result::kInsufficientSpace, {K::Error, B::Ok, "Insufficient space on desk !"}},
        {result::kFixtureRemoved, {K::Information, B::Ok, "Fixture removed !"}},
        {result::kRemovalRefused,
         {K::Warning, B::Ok, "Mixer returned error !  Fixture not removed ! \n\nProbably the fixture is in patch."}},
        {result::kFreeMemoryUnknown,
         {K::Warning, B::Ok, "Unknown free memory space on desk!\nFirst try \"Refresh\" on Fixture Manager."}},
    };
    return table;
}

} // namespace

const DialogMessage* FindResultMessage(ResultCode code)
{
    return FindMessage(Table(), code);
}

bool IsQuestion(ResultCode code)
{
    // This must stay in step with the table: these are exactly the three codes whose entries are
    // Confirmation with YesNo buttons.
    return code == result::kAskOverwrite || code == result::kAskEditDescription || code == result::kAskReplaceFixture;
}

std::string ResultText(ResultCode code, const std::string& fileName)
{
    const DialogMessage* message = FindResultMessage(code);
    // A code the table lacks, kQuietEnd for one, gives an empty text.
    if (!message)
        return {};
    // For example, the file name "show.hex" gives "show.hex: cannot open this file".
    if (code == result::kCannotOpenFile)
        return fileName + message->text;
    return message->text;
}

} // namespace olk
