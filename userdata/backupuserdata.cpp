#include "userdata/backupuserdata.h"

#include "link/commands.h"
#include "link/datablock.h"
#include "link/framing.h"
#include "link/resultcodes.h"

#include <algorithm>
#include <filesystem>

namespace olk {

BackupUserData::BackupUserData(std::string portName, uint32_t requestedBaudRate, const DisplayTargets& targets,
                               const Views& views)
    : ProtocolloMixer(std::move(portName), requestedBaudRate, targets, views)
{
    progressText_ = kReceivingText;
}

int BackupUserData::Prepare(const std::string& path)
{
    fileName_ = path;
    views().cursor.SetCursor(Cursor::HourGlass);
    const ResultCode code = CreateTarget(path);
    if (code == result::kQuietEnd && fileHandle_ != file::kNoHandle)
        return 1;
    ShowResultMessage(code);
    return 0;
}

// The overwrite question is asked only for a file that exists; the backup then goes into a new
// file beside it, which takes the old one's place only when the whole backup has arrived.
ResultCode BackupUserData::CreateTarget(const std::string& path)
{
    // A file named on arrival stands in its directory under no name until then.
    target_.emplace(namer_ ? (std::filesystem::path(path) / "backup.WRK").string() : path, protectedFile_);
    ReplacingFile::Opening opening = namer_ ? target_->CreateNew() : target_->Create();
    if (opening == ReplacingFile::Opening::Exists) {
        if (ShowResultMessage(result::kAskOverwrite) == kAnswerNo)
            return result::kQuietEnd;
        opening = target_->CreateBeside();
    }
    fileHandle_ = target_->Handle();
    if (opening == ReplacingFile::Opening::WriteProtected)
        return result::kWriteProtected;
    return opening == ReplacingFile::Opening::Created ? result::kQuietEnd : result::kCannotCreate;
}

void BackupUserData::Execute()
{
    EndBackup(Guarded([this] { ReceiveIntoFile(); }));
}

void BackupUserData::ReceiveIntoFile()
{
    int budget = kRetryBudget;
    ReceiveHeader(command::kBackup.data(), command::kBackup.size(), "", budget);
    std::copy_n(Buffer(), header_.size(), header_.begin());
    Synchronize([this] { ShowProgress(); });
    Synchronize([this] { ShowReceivedDescription(); });
    WriteToFile(header_.data());
    uint32_t recordSum = 0;
    ReceiveDataBlocks(budget, [&](const uint8_t* data, uint32_t) {
        WriteToFile(data);
        recordSum = AddToDataSum(recordSum, data);
    });
    Synchronize([this] { HideProgress(); });
    if (recordSum != expectedDataSum_)
        Raise(result::kChecksumMismatch);
    if (keepCheck_ && !keepCheck_(fileHandle_))
        Raise(result::kQuietEnd);
    PutInPlace();
    Synchronize([this] { AskEditDescription(); });
    Raise(result::kBackupDone);
}

void BackupUserData::WriteToFile(const uint8_t* data)
{
    if (file::Write(fileHandle_, data, kBlockDataSize) != static_cast<long long>(kBlockDataSize))
        Raise(result::kWriteError);
}

// From here on the backup is the file at the target path, for the editor and the preview alike.
void BackupUserData::PutInPlace()
{
    const std::string release = datafile::Release(header_.data());
    const bool placed = namer_ ? target_->CommitNamed([&](int number) { return namer_(deskModel_, release, number); })
                               : target_->Commit();
    if (namer_)
        fileName_ = target_->Path();
    if (!placed)
        Raise(result::kWriteError);
}

// Every end but success removes what this backup wrote; a file it was to replace stays untouched.
// A close that reports a lost write makes the backup fail, although its file stands complete.
void BackupUserData::EndBackup(ResultCode code)
{
    Synchronize([this] { FreeDescriptionEditor(); });
    fileHandle_ = file::kNoHandle;
    if (code == result::kBackupDone && !target_->Close())
        code = result::kWriteError;
    if (code != result::kBackupDone) {
        MainWindowView& window = targets().mainWindow;
        Post([&window] { window.ClearChainFlag(); });
        target_->Discard();
    }
    ReportEnd(code);
}

void BackupUserData::ShowReceivedDescription()
{
    const std::string description = datafile::Description(header_.data());
    targets().mainWindow.ShowReceivedDescription(datafile::PreviewText(description));
    targets().mainWindow.PrepareDescriptionEditor(fileHandle_, description);
}

void BackupUserData::AskEditDescription()
{
    if (ShowResultMessage(result::kAskEditDescription) == kAnswerYes)
        targets().mainWindow.ShowDescriptionEditor();
}

void BackupUserData::FreeDescriptionEditor()
{
    targets().mainWindow.FreeDescriptionEditor();
}

void BackupUserData::ReceiveHeader(const uint8_t* command, uint32_t length, const std::string& fixtureName, int& budget)
{
    Connect(command, length);
    if (!fixtureName.empty()) {
        const auto name = command::FixtureNameBytes(fixtureName);
        if (serialPort_->Write(name.data(), name.size()) == 0)
            Raise(result::kLineFailure);
    }
    PostCursor(Cursor::Arrow);
    ReceiveBlock(*this, Buffer(), budget);
    NoteAnsweredAtRate();
    expectedDataSum_ = datafile::HeaderChecksum(Buffer());
    blockCount_ = datafile::RecordCount(Buffer());
    blocksRemaining_ = blockCount_;
    PostRelease(datafile::Release(Buffer()));
}

void BackupUserData::ReceiveDataBlocks(int& budget,
                                       const std::function<void(const uint8_t* data, uint32_t index)>& useBlock)
{
    while (blocksRemaining_ != 0) {
        ReceiveBlock(*this, Buffer(), budget);
        useBlock(Buffer(), blockCount_ - blocksRemaining_);
        --blocksRemaining_;
        SetProgress(blockCount_ - blocksRemaining_, blockCount_);
    }
}

} // namespace olk
