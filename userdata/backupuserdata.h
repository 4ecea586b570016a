#pragma once
// The backup of a desk's user data into a .WRK file, and the base of every receiving operation:
// the opening of a receiving transfer (handshake, fixture name, header block) and the loop over
// its data blocks.
#include "link/protocollomixer.h"
#include "userdata/datafile.h"
#include "userdata/replacingfile.h"

#include <functional>
#include <optional>

namespace olk {

class BackupUserData : public ProtocolloMixer {
public:
    BackupUserData(std::string portName, uint32_t requestedBaudRate, const DisplayTargets& targets, const Views& views);

    // The file handle belongs to the target file, which closes it.
    ~BackupUserData() override { fileHandle_ = file::kNoHandle; }

    const char* ClassName() const override { return "BackupUserData"; }

    // Creates the file to write, asking before a file that exists is replaced. An existing file
    // stays as it is until a new backup has fully arrived beside it.
    int Prepare(const std::string& path) override;

    // Names the file from what the desk tells: the path for its model (as the models' table
    // spells it), the release of its data and a number, 1 for the first choice and 2 … for the
    // ones after a name that is taken.
    using ArrivalNamer = std::function<std::string(const std::string& model, const std::string& release, int number)>;
    // Makes Prepare take a directory, in which the backup gets a name of its own once it has
    // arrived, never one a file holds: this one replaces nothing and asks nothing.
    void NameOnArrival(ArrivalNamer namer) { namer_ = std::move(namer); }
    // The records the header announced; 0 before it arrived.
    uint32_t RecordCount() const { return blockCount_; }

    // A file this backup must not replace: the file the restore that follows it reads.
    void ProtectFile(std::string path) { protectedFile_ = std::move(path); }

    // A check of the whole file received, run on the operation thread over its open handle once
    // the records matched their sum, before the file takes the target's place and before the
    // description question. False ends the backup without a message: its file is discarded, a
    // file it was to replace stays as it was, and nothing is asked.
    using KeepCheck = std::function<bool(int fileHandle)>;
    void SetKeepCheck(KeepCheck check) { keepCheck_ = std::move(check); }

    // User-interface thread routines.
    void ShowReceivedDescription();
    void AskEditDescription();
    void FreeDescriptionEditor();

protected:
    void Execute() override;

    // Connects with the command, sends a non-empty fixture name as 12 bytes, receives the header
    // block and takes the expected data sum, the block count and the release text from it.
    void ReceiveHeader(const uint8_t* command, uint32_t length, const std::string& fixtureName, int& budget);

    // Receives the data blocks the header announced; useBlock gets each block's 256 data bytes and
    // its index from 0, before the progress moves.
    void ReceiveDataBlocks(int& budget, const std::function<void(const uint8_t* data, uint32_t index)>& useBlock);

    uint32_t blockCount_ = 0;
    uint32_t blocksRemaining_ = 0;

private:
    ResultCode CreateTarget(const std::string& path);
    void ReceiveIntoFile();
    void WriteToFile(const uint8_t* data);
    void PutInPlace();
    void EndBackup(ResultCode code);

    std::string protectedFile_;
    KeepCheck keepCheck_;
    datafile::Header header_{};
    std::optional<ReplacingFile> target_;
    ArrivalNamer namer_;
};

} // namespace olk
