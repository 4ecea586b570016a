// The main window and the progress window, driven through their real controls.
#include "app/mainmixer.h"
#include "desk/desksimulator.h"
#include "fixtures/elencofixture.h"
#include "link/progressbar.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/settled.h"
#include "tests/support/testimages.h"
#include "ui_mainmixer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace olk {
namespace {

using Bytes = std::vector<uint8_t>;
using test::PrintTo;

// The bytes one info exchange leaves in the desk's record of what the PC sent. Comparing against
// it shows that nothing more was sent afterwards.
const Bytes kInfoExchange = {0xE5, 0x57, 0xA4, 0x81, 0x00, 0xE1, 0x00, 0x00, 0xE6};
// The warning for no usable port, in the recorded form: the dialog kind, then its text.
const std::string kNoDevice =
    "Warning: No Serial device available !\nPlese, check if any other program is using it !!\n"
    "Check if any other instance of this program is running !!!";

class MainWindowTest : public testing::Test, public test::DeskOnCom1 {
protected:
    // A desk on COM1, so that the window starts without its no-port message.
    MainWindowTest() { StartDesk(); }

    // The tests use this desk to keep an operation running until the progress window has shown.
    void StartSlowDesk() { StartDesk(desk::test::SlowListDesk()); }

    // Left hidden and not probing with F12 unless asked. The arguments stand for the program's
    // command line.
    std::unique_ptr<TOLKmixer> Open(QStringList arguments = {}, bool f12 = false)
    {
        MainWindowStart start;
        start.dialogs = &dialogs;
        start.f12Held = [f12] { return f12; };
        start.arguments = std::move(arguments);
        return std::make_unique<TOLKmixer>(start);
    }

    // Shows and activates the window, then waits until it is active. Tests that click controls or
    // read the focus widget use this form of opening.
    std::unique_ptr<TOLKmixer> OpenShown(QStringList arguments = {})
    {
        auto window = Open(std::move(arguments));
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    static bool WaitUntilIdle(const TOLKmixer& window)
    {
        // Processes events for up to 15 seconds until no operation is current. It returns false on
        // timeout.
        return QTest::qWaitFor([&] { return window.CurrentOperation() == nullptr; }, 15000);
    }

    static QStringList Ports(const TOLKmixer& window)
    {
        QStringList names;
        for (int i = 0; i < window.Form().ListaCOM->count(); ++i)
            names << window.Form().ListaCOM->itemText(i);
        return names;
    }

    test::RecordingDialogs dialogs;
};

TEST_F(MainWindowTest, StartsWithThePortsThatOpenTheFirstOperationAndAutoBaud)
{
    desk::DeskSimulator other;
    // Only COM2 and COM6 lead to a device, so only those two are listed, and the first is
    // selected.
    environment.MapPorts({{"COM2", desk->DevicePath()}, {"COM6", other.DevicePath()}});
    auto window = OpenShown();
    const auto& form = window->Form();

    EXPECT_EQ(Ports(*window), (QStringList{"COM2", "COM6"}));
    EXPECT_EQ(form.ListaCOM->currentText(), "COM2");
    EXPECT_EQ(form.ListaBaudRate->currentText(), "   Auto");
    EXPECT_EQ(form.ListaBaudRate->count(), 8);
    EXPECT_EQ(window->ChosenOperation(), TOLKmixer::kFirmwareRevision);
    EXPECT_EQ(form.SendFileEdit->text(), "Send Firmware File to Mixer.HEX");
    EXPECT_EQ(form.ReceiveFileEdit->text(), "Receive File From Mixer and Backup.WRK");
    EXPECT_EQ(form.MixerName->text(), "________________");
    EXPECT_EQ(form.BaudValue->text(), "0");
    EXPECT_EQ(window->windowTitle(), "Quorbel");
    // The client area, without the menu bar, is 546 by 401.
    EXPECT_EQ(form.centralwidget->size(), QSize(546, 401));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(window->Progress()->isVisible());
    EXPECT_FALSE(window->FixturesWindow()->isVisible());
}

TEST_F(MainWindowTest, TheBaudListGivesTheRequestedRate)
{
    auto window = Open();
    // Each item's text, including its leading spaces, is paired with the rate SelectedBaudRate
    // returns for it. Auto gives 0.
    const std::pair<const char*, uint32_t> items[] = {{"   Auto", 0},      {"    9.600", 9600}, {"  19.200", 19200},
                                                      {"  38.400", 38400}, {"  57.600", 57600}, {"115.200", 115200},
                                                      {"230.400", 230400}, {"460.800", 460800}};
    for (int index = 0; index < 8; ++index) {
        window->Form().ListaBaudRate->setCurrentIndex(index);
        EXPECT_EQ(window->Form().ListaBaudRate->currentText(), items[index].first) << index;
        EXPECT_EQ(window->SelectedBaudRate(), items[index].second) << index;
    }
    // With no item selected the rate is 0, the same as Auto.
    window->Form().ListaBaudRate->setCurrentIndex(-1);
    EXPECT_EQ(window->SelectedBaudRate(), 0u);
}

TEST_F(MainWindowTest, HoldingF12ListsEveryNameWithoutProbing)
{
    // No name reaches a device, yet with F12 held all eight names are listed and no warning
    // appears.
    environment.MapPorts({});
    auto window = Open({}, true);
    EXPECT_EQ(Ports(*window), (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, NoPortThatOpensSaysSoBeforeTheWindowShows)
{
    environment.MapPorts({});
    bool shownBeforeWindow = false;
    QWidget* constructed = nullptr;
    // The callback runs while the dialog is recorded. constructed is still null then only if the
    // window's constructor has not yet returned.
    dialogs.onShow = [&](const std::string&) { shownBeforeWindow = constructed == nullptr; };
    auto window = Open();
    constructed = window.get();
    EXPECT_TRUE(shownBeforeWindow);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{kNoDevice});
    // With no port the list is empty and has no current item.
    EXPECT_EQ(window->Form().ListaCOM->count(), 0);
    EXPECT_EQ(window->Form().ListaCOM->currentIndex(), -1);
}

TEST_F(MainWindowTest, BackupBeforeRestoreOpensTheReceiveBoxOnlyForARestore)
{
    auto window = Open();
    auto& form = window->Form();
    // The receive box opens only when Restore is chosen and backup is checked. Toggling backup
    // under firmware revision leaves it disabled.
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    form.AlwaysBackup->setChecked(false);
    EXPECT_FALSE(form.ReceiveFileEdit->isEnabled());
    form.AlwaysBackup->setChecked(true);
    EXPECT_TRUE(form.ReceiveFileEdit->isEnabled());
    EXPECT_TRUE(form.BrowseReceive->isEnabled());
    window->SelectOperation(TOLKmixer::kFirmwareRevision);
    form.AlwaysBackup->setChecked(false);
    form.AlwaysBackup->setChecked(true);
    EXPECT_FALSE(form.ReceiveFileEdit->isEnabled());
}

TEST_F(MainWindowTest, TheFixturesPanelButtonChoosesFixtures)
{
    auto window = Open();
    QTest::mouseClick(window->Form().ButtonFixture, Qt::LeftButton);
    EXPECT_EQ(window->ChosenOperation(), TOLKmixer::kFixtures);
    EXPECT_TRUE(window->FixturesWindow()->isVisible());
}

// One refused Start: the operation item and the texts put into the send and receive boxes, where
// null leaves a box as the window set it. Then the single message expected, and the objectName
// that must end with focus.
struct StartCase {
    const char* name;
    int item;
    const char* sendText;
    const char* receiveText;
    const char* message;
    const char* focus;
};

class StartRefusalTest : public MainWindowTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartRefusalTest, ShowsItsMessageAndFocusesTheBoxToFill)
{
    auto window = OpenShown();
    auto& form = window->Form();
    window->SelectOperation(GetParam().item);
    ASSERT_TRUE(WaitUntilIdle(*window)); // Fixtures first fetches the list
    // Null keeps the window's own text, while an empty string, as in BackupIntoNothing, clears the
    // box.
    if (GetParam().sendText)
        form.SendFileEdit->setText(GetParam().sendText);
    if (GetParam().receiveText)
        form.ReceiveFileEdit->setText(GetParam().receiveText);

    QTest::mouseClick(form.Start, Qt::LeftButton);

    EXPECT_EQ(dialogs.shown, std::vector<std::string>{GetParam().message});
    ASSERT_NE(window->focusWidget(), nullptr); // the fixtures manager may be the active window
    EXPECT_EQ(window->focusWidget()->objectName().toStdString(), GetParam().focus);
    // A refused start leaves no operation running.
    EXPECT_EQ(window->CurrentOperation(), nullptr);
}

// DefaultNameInOtherCase shows that the default send name is refused even when its letters differ
// in case.
INSTANTIATE_TEST_SUITE_P(Outcomes, StartRefusalTest,
                         testing::Values(StartCase{"NoOperation", TOLKmixer::kNoOperation, nullptr, nullptr,
                                                   "Warning: Select the Operation, please !", "Operation0"},
                                         StartCase{"DefaultNameInOtherCase", TOLKmixer::kFirmwareRevision,
                                                   "send FIRMWARE file to mixer.hex", nullptr,
                                                   "Warning: Select the file, please !", "SendFileEdit"},
                                         StartCase{"FixtureDefaultName", TOLKmixer::kFixtures, nullptr, nullptr,
                                                   "Warning: Select the file, please !", "SendFileEdit"},
                                         StartCase{"BackupIntoNothing", TOLKmixer::kBackupUserData, nullptr, "",
                                                   "Warning: Select the file, please !", "ReceiveFileEdit"},
                                         StartCase{"BackupFirstUnnamed", TOLKmixer::kRestoreUserData, "/shows/a.wrk",
                                                   nullptr, "Warning: Select the file, please !", "ReceiveFileEdit"}),
                         test::CaseName);

TEST_F(MainWindowTest, GetFirmwareInfoLeavesTheDeskOnViewAfterItEnds)
{
    StartDesk(desk::test::DeskOfModel(0x14, 0xA6, "4.02"));
    auto window = OpenShown();

    QTest::mouseClick(window->Form().ButtonInfo, Qt::LeftButton);
    // The click starts the operation at once; the wait that follows lets it run to its end.
    ASSERT_NE(window->CurrentOperation(), nullptr);
    ASSERT_TRUE(WaitUntilIdle(*window));

    EXPECT_EQ(window->Form().MixerName->text(), "   Duvessa    ");
    EXPECT_EQ(window->Form().Release->text(), "4.02");
    EXPECT_EQ(window->Form().BaudValue->text(), "0");
    EXPECT_EQ(window->Form().GreenBar->y(), 98);
    EXPECT_FALSE(window->Progress()->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
    // Only one info exchange reached the desk.
    EXPECT_EQ(test::SettledBytesFromPc(*desk), kInfoExchange);
}

TEST_F(MainWindowTest, StartAndGetFirmwareInfoDoNothingWhileAnOperationRuns)
{
    StartSlowDesk();
    auto window = OpenShown();
    QTest::mouseClick(window->Form().ButtonInfo, Qt::LeftButton);
    // Kept so the test can later check that the same operation is still the current one.
    ProtocolloMixer* running = window->CurrentOperation();
    ASSERT_NE(running, nullptr);
    // Waits until the progress window shows, so the operation is under way before the other
    // buttons are pressed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Progress()->isVisible(); }, 10000));

    window->SelectOperation(TOLKmixer::kNoOperation);
    QTest::mouseClick(window->Form().Start, Qt::LeftButton);
    QTest::mouseClick(window->Form().ButtonInfo, Qt::LeftButton);

    // The same operation is still current and no dialog appeared, so Start and Info were ignored,
    // not refused with a message.
    EXPECT_EQ(window->CurrentOperation(), running);
    EXPECT_TRUE(dialogs.shown.empty());
    // Button1 is the progress window's cancel button. Pressing it lets the operation end, so the
    // test leaves nothing running.
    QTest::mouseClick(window->Progress()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntilIdle(*window));
}

TEST_F(MainWindowTest, CancelInTheProgressWindowInterruptsAndSendsNothingMore)
{
    StartSlowDesk();
    auto window = OpenShown();
    QTest::mouseClick(window->Form().ButtonInfo, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Progress()->isVisible(); }, 10000));
    auto* cancel = window->Progress()->findChild<QPushButton*>("Button1");
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(window->Progress()->windowTitle(), "Connected to the mixer...            receiving data...");

    QTest::mouseClick(cancel, Qt::LeftButton);
    QTest::mouseClick(cancel, Qt::LeftButton); // a second press changes nothing
    ASSERT_TRUE(WaitUntilIdle(*window));

    // Two presses give a single message, and the traffic is still one exchange, so cancelling sent
    // nothing further.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Information: Transmission interrupted by user."});
    EXPECT_EQ(test::SettledBytesFromPc(*desk), kInfoExchange);
    EXPECT_FALSE(window->Progress()->isVisible());
    EXPECT_EQ(window->Form().MixerName->text(), "    Korvan 1  ");
}

TEST_F(MainWindowTest, ExitWhileAnOperationRunsAsksAndNoKeepsItRunning)
{
    StartSlowDesk();
    auto window = OpenShown();
    QTest::mouseClick(window->Form().ButtonInfo, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Progress()->isVisible(); }, 10000));

    // Each answer is given to the next question asked. With No, the window stays open and the
    // operation keeps running.
    dialogs.answers = {kAnswerNo};
    QTest::mouseClick(window->Form().Bye, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Confirm: Are you sure you want to quit ?"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->CurrentOperation(), nullptr);

    dialogs.answers = {kAnswerYes};
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(window->Form().Bye, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->CurrentOperation(), nullptr);
    // With Yes, quitting must end the running operation within three seconds instead of waiting
    // for the slow desk.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
}

TEST_F(MainWindowTest, ClosingByTheFrameQuitsWithoutAsking)
{
    StartSlowDesk();
    auto window = OpenShown();
    QTest::mouseClick(window->Form().ButtonInfo, Qt::LeftButton);
    // Closing from the frame, unlike Bye, asks nothing and still ends the running operation.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->CurrentOperation(), nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, ExitWithNothingRunningQuitsAtOnce)
{
    auto window = OpenShown();
    QTest::mouseClick(window->Form().Bye, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, AWorkFileOnTheCommandLineChoosesRestoreWithStartFocused)
{
    // OpenShown is used because the focus widget is only meaningful once the window is active.
    auto window = OpenShown({"/shows/Gala Night.wrk"});
    EXPECT_EQ(window->ChosenOperation(), TOLKmixer::kRestoreUserData);
    EXPECT_EQ(window->Form().SendFileEdit->text(), "/shows/Gala Night.wrk");
    EXPECT_EQ(QApplication::focusWidget(), window->Form().Start);
}

TEST_F(MainWindowTest, AFixtureFileOnTheCommandLineChoosesFixturesWithStartFirst)
{
    // The mixed-case ".fXt" still chooses fixtures and opens the fixtures window.
    auto window = Open({"/lib/Spot.fXt"});
    EXPECT_EQ(window->ChosenOperation(), TOLKmixer::kFixtures);
    EXPECT_TRUE(window->FixturesWindow()->isVisible());
    EXPECT_EQ(window->Form().SendFileEdit->text(), "/lib/Spot.fXt");
    // Start comes immediately before Operation0 in the focus chain.
    EXPECT_EQ(window->Form().Start->nextInFocusChain(), window->Form().Operation0);
}

TEST_F(MainWindowTest, AFirmwareFileOnTheCommandLineKeepsFirmwareRevision)
{
    auto window = Open({"/fw/v5.HEX"});
    EXPECT_EQ(window->ChosenOperation(), TOLKmixer::kFirmwareRevision);
    EXPECT_EQ(window->Form().SendFileEdit->text(), "/fw/v5.HEX");
}

TEST_F(MainWindowTest, TheTabOrderFollowsTheForm)
{
    auto window = Open();
    auto& form = window->Form();
    const QList<QWidget*> order = {form.AlwaysBackup,      form.ListaCOM,     form.ListaBaudRate, form.ReceiveFileEdit,
                                   form.BrowseReceive,     form.SendFileEdit, form.BrowseSend,    form.Start,
                                   form.ManageDescription, form.Bye};
    // The chain is checked from Operation3 onward: each control's successor must be the next one
    // in order.
    QWidget* previous = form.Operation3;
    for (QWidget* next : order) {
        EXPECT_EQ(previous->nextInFocusChain(), next) << previous->objectName().toStdString();
        previous = next;
    }
}

TEST_F(MainWindowTest, TheMainWindowOffersMinimiseAndCloseButNoMaximise)
{
    auto window = Open();
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(MainWindowTest, TheProgressWindowIsAnOnTopToolWindowWithoutCloseButton)
{
    auto window = Open();
    TProgressione& progress = *window->Progress();
    EXPECT_EQ(progress.size(), QSize(385, 61));
    EXPECT_TRUE(progress.windowFlags() & Qt::Tool);
    EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(progress.CancelVisible());
    auto* cancel = progress.findChild<QPushButton*>("Button1");
    EXPECT_TRUE(cancel->isDefault());
    progress.Show();
    // close() returns false because the window refuses to close. Escape also leaves it shown.
    EXPECT_FALSE(progress.close()); // the user cannot close it
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    progress.Hide();
}

} // namespace
} // namespace olk
