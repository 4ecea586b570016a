/*
 * Verifies what a transfer left, by reading it back and comparing the two images. A restore is
 * checked by reading the desk and the file it came from, and an added fixture by downloading the
 * fixture its file names. A backup is checked by reading the desk in FirstReading and comparing
 * that image, in the check that BackupUserData calls, with the file the backup writes.
 * FirstReading must run before that check, and Outcome reports only once the check has set
 * difference_. Each verdict becomes kExitDone or kExitVerifyMismatch.
 */
#include "cli/verification.h"

#include "cli/commandline.h"
#include "cli/operationrunner.h"
#include "cli/terminalfixtures.h"
#include "cli/terminalviews.h"
#include "fixtures/fixturefile.h"
#include "fixtures/getfixture.h"
#include "userdata/datafile.h"
#include "userdata/readuserdata.h"

namespace olk::cli {
namespace {

// The verdict on one comparison, as a message of the program's own: an information when the two
// agree, an error naming what differs otherwise.
int Report(Session& session, const ImageDifference& difference, const std::string& agreed, const std::string& compared)
{
    MessageDialogs& dialogs = session.views.Dialogs();
    if (difference.Same()) {
        // The dialog's answer is ignored; only the comparison decides the status.
        dialogs.Show("Verified: " + agreed + ".", DialogKind::Information, DialogButtons::Ok);
        return kExitDone;
    }
    dialogs.Show("Verification failed: " + compared + " differ in " + difference.Text() + ".", DialogKind::Error,
                 DialogButtons::Ok);
    return kExitVerifyMismatch;
}

std::optional<std::string> NamedFixture(const DataImage& image)
{
    // The data file's header is skipped, and the fixture name is sought in the bytes that follow
    // it.
    return fixturefile::FixtureName(image.data() + datafile::kHeaderSize, image.size() - datafile::kHeaderSize);
}

int ReadDesk(Session& session, const std::string& port, DataImage& image)
{
    TerminalViews& views = session.views;
    return session.runner.Run(MakeOperation<ReadUserData>(port, session.rate, views.Targets(), views.AsViews(), image));
}

} // namespace

// The file was read whole by the transfer just done; one that no longer reads has changed since.
int VerifyRestore(Session& session, const std::string& port, const std::string& path)
{
    DataImage held;
    // A failed reading returns its own status, and nothing is compared.
    if (const int status = ReadDesk(session, port, held); status != kExitDone)
        return status;
    // The file is read again after the desk, and one that no longer reads is reported with its
    // path.
    const std::optional<DataImage> sent = ReadImageFile(path);
    if (!sent)
        return ReportResultCode(session, result::kFileUnusable, path);
    return Report(session, CompareImages(*sent, held, HeaderAgreement::UserData),
                  "the desk holds what " + path + " holds", "the desk and " + path);
}

int VerifyAddedFixture(Session& session, const std::string& port, const std::string& path)
{
    const std::optional<DataImage> sent = ReadImageFile(path);
    // A file that does not read, or that names no fixture, is unusable, and no transfer runs.
    const std::optional<std::string> name = sent ? NamedFixture(*sent) : std::nullopt;
    if (!name)
        return ReportResultCode(session, result::kFileUnusable, path);
    TerminalViews& views = session.views;
    TerminalFixtures fixtures;
    // The name the file holds is passed together with the operation that downloads into fixtures.
    const int status = session.runner.RunWithName(
        MakeOperation<GetFixture>(port, session.rate, views.Targets(), views.AsViews(), fixtures), *name);
    if (status != kExitDone)
        return status;
    return Report(session, CompareImages(*sent, fixtures.Downloaded(), HeaderAgreement::Fixture),
                  "the desk holds the fixture of " + path, "the desk's fixture and " + path);
}

std::string CheckVerifiableFixture(const std::string& path)
{
    const std::optional<DataImage> image = ReadImageFile(path);
    // An empty text means the file passes, and so does a file that does not read at all; only a
    // readable file that names no fixture is refused.
    return image && !NamedFixture(*image) ? "--verify needs a fixture file that names its fixture" : "";
}

BackupVerification::BackupVerification(Session& session, std::string port) : session_(session), port_(std::move(port))
{
}

int BackupVerification::FirstReading()
{
    return ReadDesk(session_, port_, first_);
}

// The second reading is the backup's own file; one that no longer reads as a data file was not
// written as it arrived.
BackupUserData::KeepCheck BackupVerification::Check()
{
    // The lambda captures this, so the BackupVerification must outlive every call of the check.
    return [this](int fileHandle) {
        const std::optional<DataImage> second = ReadImage(fileHandle);
        if (!second)
            Raise(result::kReadError);
        // The difference is stored for Outcome to report, and the check's result is whether the
        // two readings agree.
        difference_ = CompareImages(first_, *second, HeaderAgreement::UserData);
        return difference_->Same();
    };
}

int BackupVerification::Outcome(int backupStatus, const std::string& path)
{
    // When no comparison was made, or the backup did not end done, the backup's own status is
    // kept.
    if (!difference_ || backupStatus != kExitDone)
        return backupStatus;
    const int status = Report(session_, *difference_, "two readings of the desk agree", "two readings of the desk");
    if (status == kExitVerifyMismatch)
        session_.views.PrintHint(path + " is left as it was");
    return status;
}

} // namespace olk::cli
