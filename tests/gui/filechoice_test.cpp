// The main window's file boxes: Browse, the previews of both boxes, and the operations that
// Start runs on the files they name, the backup before a restore among them.
#include "app/filedialogs.h"
#include "app/mainmixer.h"
#include "desk/desksimulator.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/hexfiles.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedfiles.h"
#include "tests/support/settled.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "ui_mainmixer.h"
#include "userdata/datafile.h"

#include <QApplication>
#include <QFileDialog>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace olk {
namespace {

using test::ReadFile;
using test::WriteFile;

using Bytes = std::vector<uint8_t>;

// A work file with a model, release and description of its own.
Bytes DescribedWorkFile(uint8_t model, uint8_t sub, const std::string& release, const std::string& description)
{
    Bytes image = desk::test::WorkFile(2, 4);
    image[datafile::kModelCodeOffset] = model;
    image[datafile::kSubCodeOffset] = sub;
    std::copy(release.begin(), release.end(), image.begin() + datafile::kReleaseOffset);
    std::copy(description.begin(), description.end(), image.begin() + datafile::kDescriptionOffset);
    return image;
}

class FileChoiceTest : public testing::Test, public test::DeskOnCom1 {
protected:
    FileChoiceTest()
    {
        StartDesk();
        MainWindowStart start;
        start.dialogs = &dialogs;
        start.files = &files;
        start.f12Held = [] { return false; };
        window = std::make_unique<TOLKmixer>(start);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    Ui::TOLKmixer& Form() const { return window->Form(); }
    bool WaitUntilIdle() const
    {
        return QTest::qWaitFor([&] { return window->CurrentOperation() == nullptr; }, 20000);
    }

    // A drag from the desktop that enters the box and is dropped there.
    static void Drop(QWidget* box, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    }

    QUrl FileUrl(const std::string& name) const { return QUrl::fromLocalFile(QString::fromStdString(PathOf(name))); }

    test::RecordingDialogs dialogs;
    test::ScriptedFiles files;
    std::unique_ptr<TOLKmixer> window;
};

// The second file is there to show what the preview does with a model and sub pair it does not
// know. It shows a bare 0 in place of a name, and its empty description shows the placeholder
// text.
TEST_F(FileChoiceTest, TheSendPreviewShowsModelReleaseAndDescription)
{
    const std::string known = PathOf("known.wrk");
    // The description is stored with a CR LF pair. The preview below shows it as a single line
    // break: "Theatre\r\nrig" becomes "Theatre\nrig".
    WriteFile(known, DescribedWorkFile(0x18, 0xA6, "3.1", "Theatre\r\nrig"));
    const std::string unknown = PathOf("unknown.wrk");
    WriteFile(unknown, DescribedWorkFile(0x33, 0x00, "9.9", ""));
    window->SelectOperation(TOLKmixer::kRestoreUserData);

    Form().SendFileEdit->setText(QString::fromStdString(known));
    EXPECT_EQ(Form().InfoSendFile->text(), " Korvan 2/XT     Rel. 3.1");
    EXPECT_EQ(Form().DescriptionSend->toPlainText(), "File Description: Theatre\nrig");

    // Setting new text replaces both previews, so nothing from the first file is left once the
    // second one is named.
    Form().SendFileEdit->setText(QString::fromStdString(unknown));
    EXPECT_EQ(Form().InfoSendFile->text(), "0   Rel. 9.9");
    EXPECT_EQ(Form().DescriptionSend->toPlainText(), "<NO DESCRIPTION>");
}

TEST_F(FileChoiceTest, AFileThatBreaksTheLengthRuleShowsNoPreview)
{
    // One extra byte after a complete image is enough for the preview to refuse the file. The
    // length check is not only a lower bound.
    Bytes image = DescribedWorkFile(0x0C, 0x00, "1.0", "Long by one");
    image.push_back(0);
    const std::string path = PathOf("long.wrk");
    WriteFile(path, image);
    window->SelectOperation(TOLKmixer::kRestoreUserData);

    Form().SendFileEdit->setText(QString::fromStdString(path));
    EXPECT_EQ(Form().InfoSendFile->text(), "");
    EXPECT_EQ(Form().DescriptionSend->toPlainText(), "");
    // Typing a path shows nothing until the text names a well-formed file.
    Form().SendFileEdit->setText(QString::fromStdString(path.substr(0, path.size() - 1)));
    EXPECT_EQ(Form().InfoSendFile->text(), "");
}

// A backup previews the file it would overwrite, but only its description. The send-side info
// label stays empty because no send file is named.
TEST_F(FileChoiceTest, TheReceivePreviewShowsTheDescriptionOnly)
{
    const std::string path = PathOf("old.wrk");
    WriteFile(path, DescribedWorkFile(0x0C, 0x00, "1.0", "Last season"));
    window->SelectOperation(TOLKmixer::kBackupUserData);
    Form().ReceiveFileEdit->setText(QString::fromStdString(path));
    EXPECT_EQ(Form().DescriptionReceive->toPlainText(), "File Description: Last season");
    EXPECT_EQ(Form().InfoSendFile->text(), "");
}

TEST_F(FileChoiceTest, BrowsePutsTheChosenFileInItsBoxAndCancelChangesNothing)
{
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    // The answers are taken in order, one per dialog. The empty string plays Cancel on the second
    // Browse, and that Cancel must leave the send box as it was.
    files.answers = {"/shows/a.wrk", "", "/shows/b.wrk"};
    QTest::mouseClick(Form().BrowseSend, Qt::LeftButton);
    EXPECT_EQ(Form().SendFileEdit->text(), "/shows/a.wrk");
    QTest::mouseClick(Form().BrowseSend, Qt::LeftButton);
    EXPECT_EQ(Form().SendFileEdit->text(), "/shows/a.wrk");
    QTest::mouseClick(Form().BrowseReceive, Qt::LeftButton);
    EXPECT_EQ(Form().ReceiveFileEdit->text(), "/shows/b.wrk");

    // All three dialogs were asked, the cancelled one included. Send asks Open with filter index 1
    // and a suggested name, while receive asks Save File with WRK as its default extension.
    ASSERT_EQ(files.asked.size(), 3u);
    EXPECT_EQ(files.asked[0].title, "Open");
    EXPECT_EQ(files.asked[0].filterIndex, 1);
    EXPECT_EQ(files.asked[0].fileName, "Send File to Mixer.WRK");
    EXPECT_EQ(files.asked[2].title, "Save File");
    EXPECT_EQ(files.asked[2].defaultExtension, "WRK");
    // The stored filter string, turned into a name-filter list, holds four entries in this order,
    // with All (*) last.
    EXPECT_EQ(NameFilters(QString::fromStdString(files.asked[0].filter)),
              (QStringList{"Work files (*.WRK *.wrk)", "Fixture files (*.FXT *.fxt)", "Firmware files (*.HEX *.hex)",
                           "All (*)"}));
}

TEST_F(FileChoiceTest, StartBacksTheDeskUpIntoTheReceiveBox)
{
    const std::string path = PathOf("backup.wrk");
    window->SelectOperation(TOLKmixer::kBackupUserData);
    Form().ReceiveFileEdit->setText(QString::fromStdString(path));

    QTest::mouseClick(Form().Start, Qt::LeftButton);
    // Start returns at once and the backup runs on. Waiting for idle lets the file and dialog
    // checks below see the finished result.
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(ReadFile(path), desk->UserData());
    EXPECT_EQ(dialogs.shown,
              (std::vector<std::string>{"Confirm: Would you Edit the description of the file ?",
                                        "Information: The Backup process is done !"}));
    EXPECT_EQ(Form().MixerName->text(), "________________"); // any end but Get Firmware Info clears it
    // No description editor is left open once the backup has ended.
    EXPECT_EQ(window->DescriptionEditor(), nullptr);
}

TEST_F(FileChoiceTest, OneStartBacksUpThenRestoresWhenTheBackupComesFirst)
{
    const Bytes image = desk::test::WorkFile(3, 8);
    const std::string send = PathOf("send.wrk");
    WriteFile(send, image);
    const std::string backup = PathOf("before.wrk");
    // The desk's data is taken before Start, so that the backup file can be compared with what the
    // desk held before the restore replaced it.
    const Bytes before = desk->UserData();
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    // With AlwaysBackup checked, one Start runs two operations: a backup into the receive box,
    // then the restore from the send box.
    Form().AlwaysBackup->setChecked(true);
    Form().SendFileEdit->setText(QString::fromStdString(send));
    Form().ReceiveFileEdit->setText(QString::fromStdString(backup));

    QTest::mouseClick(Form().Start, Qt::LeftButton);
    // The chain flag is already set right after the click, while the backup runs, and marks the
    // restore as still to come.
    EXPECT_TRUE(window->ChainFlag());
    // The wait needs both the third dialog and no current operation, so it ends only after the
    // restore has reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() == 3 && !window->CurrentOperation(); }, 20000));

    EXPECT_EQ(ReadFile(backup), before);
    // The restored data is compared by polling, so the desk may apply it shortly after the last
    // message without the test failing.
    EXPECT_TRUE(test::Eventually([&] { return desk->UserData() == image; }));
    EXPECT_FALSE(window->ChainFlag());
    EXPECT_EQ(dialogs.shown.back(), "Information: The mixer is updated well right !");
}

TEST_F(FileChoiceTest, AFailedBackupStopsThePendingRestore)
{
    desk::Faults faults;
    // A wrong data checksum from the desk makes the backup fail, and that failure must also cancel
    // the chained restore.
    faults.wrongDataSum = true;
    desk->SetFaults(faults);
    const Bytes before = desk->UserData();
    const std::string send = PathOf("send.wrk");
    WriteFile(send, desk::test::WorkFile(3, 8));
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    Form().SendFileEdit->setText(QString::fromStdString(send));
    Form().ReceiveFileEdit->setText(QString::fromStdString(PathOf("before.wrk")));

    QTest::mouseClick(Form().Start, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
    // The extra pause gives a wrongly chained restore time to start, so the checks below would see
    // it.
    QTest::qWait(100);

    EXPECT_EQ(window->CurrentOperation(), nullptr);
    EXPECT_FALSE(window->ChainFlag());
    EXPECT_EQ(desk->UserData(), before);
    // Only the checksum error is shown. There is no overwrite question because before.wrk does not
    // exist yet, and no restore message follows.
    EXPECT_EQ(
        dialogs.shown,
        std::vector<std::string>{"Error: CheckSum file error.\nFile is corrupted or wrong file has been chosen !"});
}

TEST_F(FileChoiceTest, ADeclinedBackupLeavesNoRestorePendingAndFocusesTheReceiveBox)
{
    const std::string existing = PathOf("exists.wrk");
    // An existing 300-byte file makes the backup ask about overwriting, and the scripted No
    // declines it.
    WriteFile(existing, Bytes(300, 1));
    const std::string send = PathOf("send.wrk");
    WriteFile(send, desk::test::WorkFile(1, 8));
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    Form().SendFileEdit->setText(QString::fromStdString(send));
    Form().ReceiveFileEdit->setText(QString::fromStdString(existing));
    dialogs.answers = {kAnswerNo};

    QTest::mouseClick(Form().Start, Qt::LeftButton);

    // Declining clears the pending restore and moves focus to the receive box at once, before any
    // wait.
    EXPECT_FALSE(window->ChainFlag());
    EXPECT_EQ(QApplication::focusWidget(), Form().ReceiveFileEdit);
    ASSERT_TRUE(WaitUntilIdle());
    QTest::qWait(100);
    EXPECT_EQ(window->CurrentOperation(), nullptr);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Confirm: File already exist!\nOverwrite?"});
    // Once traffic settled, the PC had sent the desk nothing for either operation.
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

// The backup before a restore may not go into the file the restore reads, by any of its names:
// refused as a file that cannot be created, before the overwrite question and any traffic.
TEST_F(FileChoiceTest, ABackupFirstIntoTheFileToRestoreIsRefused)
{
    const std::string send = PathOf("send.wrk");
    const Bytes image = desk::test::WorkFile(3, 8);
    WriteFile(send, image);
    // The relative link target resolves against the link's own directory, so alias.wrk is a second
    // name for send.wrk. The loop tries the backup under both names.
    std::filesystem::create_symlink("send.wrk", PathOf("alias.wrk"));
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    Form().AlwaysBackup->setChecked(true);
    Form().SendFileEdit->setText(QString::fromStdString(send));
    for (const std::string& backup : {send, PathOf("alias.wrk")}) {
        SCOPED_TRACE(backup);
        // The messages are cleared on each pass, so each name must give exactly one refusal.
        dialogs.shown.clear();
        Form().ReceiveFileEdit->setText(QString::fromStdString(backup));
        QTest::mouseClick(Form().Start, Qt::LeftButton);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_FALSE(window->ChainFlag());
        EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Error: Cannot create file!"});
    }
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
    // After both passes the send file still holds the image it was written with.
    EXPECT_EQ(ReadFile(send), image);
}

// A FIFO, a device or a read-only file in either box never holds the window up and is never
// replaced: the preview stays empty, Start refuses with the defined messages.
TEST_F(FileChoiceTest, FilesThatAreNotPlainFilesAreRefusedAtOnce)
{
    const std::string fifo = PathOf("pipe.wrk");
    // Opening a FIFO for reading blocks until a writer appears, and this test has no writer. The
    // Starts below can only return if the window refuses the FIFO without opening it that way.
    mkfifo(fifo.c_str(), 0644);
    const std::string readOnly = PathOf("kept.wrk");
    WriteFile(readOnly, Bytes(512, 7));
    // Only owner read is left, so the file can be read but not written.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);

    window->SelectOperation(TOLKmixer::kRestoreUserData);
    // With backup off, the restore from the FIFO is refused on its own and gives the single
    // Warning.
    Form().AlwaysBackup->setChecked(false);
    Form().SendFileEdit->setText(QString::fromStdString(fifo));
    EXPECT_TRUE(Form().InfoSendFile->text().isEmpty());
    QTest::mouseClick(Form().Start, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());

    window->SelectOperation(TOLKmixer::kBackupUserData);
    // /dev/null accepts writes, so it has to be refused by its kind of file, not by a failure to
    // open it.
    for (const std::string& target : {fifo, readOnly, std::string("/dev/null")}) {
        Form().ReceiveFileEdit->setText(QString::fromStdString(target));
        QTest::mouseClick(Form().Start, Qt::LeftButton);
        ASSERT_TRUE(WaitUntilIdle());
    }
    // There are four messages for four Starts. The restore's warning names the FIFO, and the three
    // backup targets each give the same create error.
    EXPECT_EQ(dialogs.shown,
              (std::vector<std::string>{"Warning: " + fifo + ": cannot open this file", "Error: Cannot create file!",
                                        "Error: Cannot create file!", "Error: Cannot create file!"}));
    EXPECT_EQ(ReadFile(readOnly), Bytes(512, 7));
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

// A request to end from outside cancels the backup as Cancel does and the window quits once it
// has ended: the old file stays, nothing is left beside it, and nothing more is asked.
TEST_F(FileChoiceTest, AnEndRequestCancelsTheRunningBackupThenQuits)
{
    desk::Faults slow;
    // The desk's reply is split into thirteen pieces, twelve of 20 bytes and one of 18, 258 bytes
    // in all, with 30 ms between them. That makes the backup last long enough for the end request
    // to arrive mid-transfer.
    slow.pieces = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 18};
    slow.pieceDelayMs = 30;
    desk->SetFaults(slow);
    const std::string path = PathOf("show.wrk");
    WriteFile(path, Bytes(512, 0x5A));
    window->SelectOperation(TOLKmixer::kBackupUserData);
    Form().ReceiveFileEdit->setText(QString::fromStdString(path));
    // Yes to the overwrite question lets the backup start over the existing 512-byte file.
    dialogs.answers = {kAnswerYes};

    QTest::mouseClick(Form().Start, Qt::LeftButton);
    // More than 10 bytes from the PC shows the backup is under way before the end is requested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk->BytesFromPc().size() > 10; }, 20000));
    window->EndRequested();
    // The window hides only once the cancelled backup has ended, so waiting for it to vanish is
    // waiting for the cancel to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000));

    EXPECT_EQ(window->CurrentOperation(), nullptr);
    EXPECT_EQ(ReadFile(path), Bytes(512, 0x5A));
    // show.wrk is the only file left in the directory, so no partial file was written beside it.
    EXPECT_EQ(environment.FileNames(), std::vector<std::string>{"show.wrk"});
    EXPECT_EQ(dialogs.shown,
              (std::vector<std::string>{"Confirm: File already exist!\nOverwrite?",
                                        "Information: Transmission interrupted by user."}));
}

TEST_F(FileChoiceTest, AnEndRequestWhileIdleQuitsAtOnce)
{
    window->EndRequested();
    // With nothing running, the window is already hidden when the call returns, and no message is
    // shown.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FileChoiceTest, ARefusedRestoreFocusesTheSendBox)
{
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    Form().AlwaysBackup->setChecked(false);
    const std::string missing = PathOf("missing.wrk");
    Form().SendFileEdit->setText(QString::fromStdString(missing));
    QTest::mouseClick(Form().Start, Qt::LeftButton);
    // The focus is checked right after the click, before any wait, so the refusal happens inside
    // Start itself.
    EXPECT_EQ(QApplication::focusWidget(), Form().SendFileEdit);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Warning: " + missing + ": cannot open this file"});
    EXPECT_TRUE(WaitUntilIdle());
}

TEST_F(FileChoiceTest, StartUploadsTheFirmwareAt9600WhateverRateIsChosen)
{
    const std::string path = PathOf("release.hex");
    const auto image = test::SignedImage(5);
    // The hex text is built from a signed image, and the desk's received firmware must equal that
    // image exactly.
    std::ofstream(path, std::ios::binary) << test::HexText(image);
    Form().ListaBaudRate->setCurrentIndex(7); // 460800
    Form().SendFileEdit->setText(QString::fromStdString(path));

    QTest::mouseClick(Form().Start, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(desk->ReceivedFirmware(), image);
    // Every transcript entry ran at 9600, so the rate chosen in the list plays no part in the
    // upload.
    for (const auto& entry : desk->Transcript())
        EXPECT_EQ(entry.pcRate, 9600u);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Information: The mixer is updated well right !"});
}

TEST_F(FileChoiceTest, ARefusedFirmwareFileFocusesTheSendBox)
{
    const std::string path = PathOf("broken.hex");
    // Text without hex records cannot be read as firmware, so Start refuses it and sends nothing
    // to the desk.
    std::ofstream(path, std::ios::binary) << "no records";
    Form().SendFileEdit->setText(QString::fromStdString(path));
    QTest::mouseClick(Form().Start, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), Form().SendFileEdit);
    EXPECT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(test::SettledBytesFromPc(*desk).empty());
}

TEST_F(FileChoiceTest, ADropOfSeveralFilesPutsTheFirstAndPreviewsItOnce)
{
    WriteFile(PathOf("first.wrk"), DescribedWorkFile(0x18, 0xA6, "3.1", "First"));
    WriteFile(PathOf("second.wrk"), DescribedWorkFile(0x18, 0xA6, "4.0", "Second"));
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    // The spy is made before the drop. A count of one means only the first URL went into the box,
    // not each URL in turn.
    QSignalSpy changes(Form().SendFileEdit, &QLineEdit::textChanged);

    Drop(Form().SendFileEdit, {FileUrl("first.wrk"), FileUrl("second.wrk")});
    EXPECT_EQ(Form().SendFileEdit->text().toStdString(), PathOf("first.wrk"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(Form().DescriptionSend->toPlainText(), "File Description: First");
}

TEST_F(FileChoiceTest, DroppingTheSameFileAgainPreviewsWhatItHoldsNow)
{
    const std::string path = PathOf("show.wrk");
    WriteFile(path, DescribedWorkFile(0x18, 0xA6, "3.1", "Before"));
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    Drop(Form().SendFileEdit, {FileUrl("show.wrk")});
    // The file is rewritten under the same name after the first drop, so the second drop carries
    // the same path.
    WriteFile(path, DescribedWorkFile(0x18, 0xA6, "3.1", "After"));
    QSignalSpy changes(Form().SendFileEdit, &QLineEdit::textChanged);

    Drop(Form().SendFileEdit, {FileUrl("show.wrk")});
    // One change is counted and the new description is shown, so dropping the same path reads the
    // file again.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(Form().DescriptionSend->toPlainText(), "File Description: After");
}

TEST_F(FileChoiceTest, ADroppedFolderPutsItsPathUnexamined)
{
    std::filesystem::create_directory(PathOf("shows"));
    window->SelectOperation(TOLKmixer::kBackupUserData);
    Drop(Form().ReceiveFileEdit, {FileUrl("shows")});
    EXPECT_EQ(Form().ReceiveFileEdit->text().toStdString(), PathOf("shows"));
    // The receive preview stays empty because the folder is put in the box without being read.
    EXPECT_EQ(Form().DescriptionReceive->toPlainText(), "");
}

TEST_F(FileChoiceTest, ADropWithoutALocalFileLeavesTheBox)
{
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    const QString before = Form().SendFileEdit->text();
    // Only local file URLs are taken, so a web URL leaves the box text as it was.
    Drop(Form().SendFileEdit, {QUrl("https://example.org/show.wrk")});
    EXPECT_EQ(Form().SendFileEdit->text(), before);
}

TEST_F(FileChoiceTest, TheDefaultDirectoryIsWhereBothFileDialogsStart)
{
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    // The first Browse runs before any default directory is set and starts with an empty one. The
    // two later dialogs, send and receive, both get the directory that was set.
    window->BrowseSendClick();
    window->SetDefaultDirectory(QString::fromStdString(environment.Directory()));
    window->BrowseSendClick();
    window->BrowseReceiveClick();
    EXPECT_EQ(files.directories, std::vector<std::string>({"", environment.Directory(), environment.Directory()}));
}

// With no default directory, a dialog starts where the one before it was left, Open or Save.
TEST(QtFileChooserTest, WithoutADirectoryADialogStartsWhereTheLastOneWasLeft)
{
    // A real chooser with real Qt dialogs is used here, so each dialog has to be answered from
    // inside its own modal loop.
    test::LinkEnvironment environment;
    const QString shows = QString::fromStdString(environment.Directory()) + "/shows";
    std::filesystem::create_directory(shows.toStdString());
    // A hex file holding only an end record gives the Open dialog a file to select.
    std::ofstream((shows + "/tour.hex").toStdString()) << ":00000001FF\n";
    QtFileChooser chooser;
    const FileDialogSettings settings{"Open", "All files (*.*)|*.*", 1, "", ""};
    QString startedIn;
    const auto choose = [&](const QString& file) {
        // The zero-delay timer fires once the modal dialog's loop is running, the point at which
        // the dialog exists and can be found as the active modal widget.
        QTimer::singleShot(0, [&startedIn, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // This records the directory each dialog opened in. The Save dialog's value overwrites
            // the Open one, and that last value is the one checked.
            startedIn = dialog->directory().absolutePath();
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept(); // runs the file dialog's own accept
        });
    };

    choose(shows + "/tour.hex");
    EXPECT_EQ(chooser.ChooseToOpen(settings, shows.toStdString()), (shows + "/tour.hex").toStdString());
    // The Save call passes no directory, so it has to start where the Open dialog was left, in the
    // shows folder.
    choose(shows + "/backup.wrk");
    EXPECT_EQ(chooser.ChooseToSave(settings, ""), (shows + "/backup.wrk").toStdString());
    EXPECT_EQ(startedIn, shows);
}

} // namespace
} // namespace olk
