#pragma once
// --verify: what the desk holds after a transfer, fetched back and compared with what was sent,
// and a backup read twice. The readings go into memory only, so no file appears or changes
// because of them; the differing header fields and records are named.
#include "cli/session.h"
#include "userdata/backupuserdata.h"
#include "userdata/imagecomparison.h"

#include <optional>
#include <string>

namespace olk::cli {

// After a restore of path: the desk's user data read back and compared with the file.
int VerifyRestore(Session& session, const std::string& port, const std::string& path);

// After a fixture of path was added: the fixture of its name fetched back and compared with it.
int VerifyAddedFixture(Session& session, const std::string& port, const std::string& path);

// Whether a fixture file can be verified: one that reads but names no fixture cannot be fetched
// back. Empty when it can, or when it does not read (the add then reports why).
std::string CheckVerifiableFixture(const std::string& path);

// A backup that reads the desk first into memory, then into its file, and keeps the file only
// when the two readings agree.
class BackupVerification {
public:
    BackupVerification(Session& session, std::string port);

    // The first reading, between the backup's Prepare and its start; its exit status.
    int FirstReading();
    // The backup's check against the first reading.
    BackupUserData::KeepCheck Check();
    // The exit status of the verified backup, its outcome reported.
    int Outcome(int backupStatus, const std::string& path);

private:
    Session& session_;
    std::string port_;
    DataImage first_;
    std::optional<ImageDifference> difference_; // set by the check, on the operation thread
};

} // namespace olk::cli
