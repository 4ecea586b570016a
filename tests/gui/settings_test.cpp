// The settings the main window keeps between runs, and the desktop files that make it the
// handler of its file types, all in the private directories of the test's environment.
#include "app/mainmixer.h"
#include "app/workdirectory.h"
#include "descriptions/managedescription.h"
#include "platform/fileassociations.h"
#include "platform/settingsstore.h"
#include "tests/support/cases.h"
#include "tests/support/faketools.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedfiles.h"
#include "tests/support/settled.h"
#include "tests/support/wirebytes.h"
#include "ui_mainmixer.h"

#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace olk {
namespace {

// Reads a whole Qt resource into a string, so installed icons can be compared byte for byte with
// the ones built into the program.
std::string Resource(const char* name)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// Resolves the Linux /proc/self/exe link to the running executable, which the desktop entry's Exec
// line is expected to name.
std::string ThisProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Each test opens its windows inside the private directories of the environment, with message
// boxes recorded and file-dialog answers scripted.
class SettingsTest : public testing::Test {
protected:
    // Every COM name is listed without probing, so a stored port always has its item.
    std::unique_ptr<TOLKmixer> Open()
    {
        MainWindowStart start;
        start.dialogs = &dialogs;
        start.files = &files;
        start.f12Held = [] { return true; };
        return std::make_unique<TOLKmixer>(start);
    }

    // Uses the same empty first argument as Store, so both address the same value; an absent value
    // (never written, deleted, or longer than limit) comes back as std::nullopt.
    std::optional<std::string> Stored(const char* value, std::size_t limit = 4096) const
    {
        return SettingsStore::ForCurrentUser().Read("", value, limit);
    }

    void Store(const char* value, const std::string& text) { SettingsStore::ForCurrentUser().Write("", value, text); }

    // Desktop entries, MIME packages and icons are expected under this private data directory.
    std::string DataFile(const std::string& name) const { return environment.Directory() + "/data/" + name; }

    // Declared first, so its directories exist before dialogs and files are built and outlast
    // them, since members are destroyed in reverse order.
    test::LinkEnvironment environment;
    test::RecordingDialogs dialogs;
    test::ScriptedFiles files;
};

TEST_F(SettingsTest, TheFirstRunCreatesTheStoreAndKeepsTheWindowsOwnDefaults)
{
    const std::string path = SettingsStore::ForCurrentUser().Path();
    // The environment starts with no store, so finding it afterwards shows that opening the window
    // created it.
    ASSERT_FALSE(std::filesystem::exists(path));
    auto window = Open();
    const auto& form = window->Form();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(form.AlwaysBackup->isChecked());
    EXPECT_TRUE(form.AlwaysBackup->isEnabled());
    EXPECT_FALSE(form.Always->isChecked());
    EXPECT_FALSE(form.Never->isChecked());
    EXPECT_FALSE(form.DefaultDirectory1->isChecked());
    EXPECT_EQ(window->DefaultDirectory(), "");
    EXPECT_EQ(form.ListaCOM->currentText(), "COM1");
    EXPECT_TRUE(dialogs.shown.empty());
}

// Always forces AlwaysBackup checked and disabled; triggering Always again stores "?", re-enables
// the box and leaves it checked rather than restoring its earlier state.
TEST_F(SettingsTest, AlwaysClickedTwiceStoresAThenAQuestionMarkAndKeepsTheBoxChecked)
{
    auto window = Open();
    auto& form = window->Form();
    // Unchecked first, so the checked state seen after the first trigger can only come from
    // Always.
    form.AlwaysBackup->setChecked(false);

    form.Always->trigger();
    EXPECT_EQ(Stored(kBackupSetting), "A");
    EXPECT_TRUE(form.Always->isChecked());
    EXPECT_TRUE(form.AlwaysBackup->isChecked());
    EXPECT_FALSE(form.AlwaysBackup->isEnabled());

    form.Always->trigger();
    EXPECT_EQ(Stored(kBackupSetting), "?");
    EXPECT_FALSE(form.Always->isChecked());
    EXPECT_TRUE(form.AlwaysBackup->isChecked());
    EXPECT_TRUE(form.AlwaysBackup->isEnabled());
}

// A stored "A" starts the window with Always checked; Never then replaces it, clears and disables
// the box, and a second Never returns the value to "?".
TEST_F(SettingsTest, NeverWhileAlwaysIsCheckedStoresNAndLeavesOnlyNeverChecked)
{
    Store(kBackupSetting, "A");
    auto window = Open();
    auto& form = window->Form();

    form.Never->trigger();
    EXPECT_EQ(Stored(kBackupSetting), "N");
    EXPECT_TRUE(form.Never->isChecked());
    EXPECT_FALSE(form.Always->isChecked());
    EXPECT_FALSE(form.AlwaysBackup->isChecked());
    EXPECT_FALSE(form.AlwaysBackup->isEnabled());

    form.Never->trigger();
    EXPECT_EQ(Stored(kBackupSetting), "?");
    EXPECT_FALSE(form.Never->isChecked());
    EXPECT_TRUE(form.AlwaysBackup->isEnabled());
}

// In a restore, the box's state decides whether ReceiveFileEdit can be used: Never disables it and
// Always enables it again.
TEST_F(SettingsTest, ThePolicyReachesARestoreThroughTheBox)
{
    auto window = Open();
    auto& form = window->Form();
    window->SelectOperation(TOLKmixer::kRestoreUserData);
    form.Never->trigger();
    EXPECT_FALSE(form.ReceiveFileEdit->isEnabled());
    form.Always->trigger();
    EXPECT_TRUE(form.ReceiveFileEdit->isEnabled());
}

// One case per field: the value stored before the start, and the text the port list is expected to
// show.
struct StoredPort {
    const char* name;
    const char* stored;
    const char* selected;
};

class StoredPortTest : public SettingsTest, public testing::WithParamInterface<StoredPort> {};

// The value is stored before the window exists, so the selection can only come from what the
// window reads as it starts.
TEST_P(StoredPortTest, SelectsTheFoundPortOrNone)
{
    Store(kComSetting, GetParam().stored);
    auto window = Open();
    EXPECT_EQ(window->Form().ListaCOM->currentText(), GetParam().selected);
}

// "com3" still finds "COM3", so the match ignores case; an unknown or empty name leaves no item
// selected, while a value read as absent keeps the default COM1.
INSTANTIATE_TEST_SUITE_P(Ports, StoredPortTest,
                         testing::Values(StoredPort{"Found", "COM3", "COM3"}, StoredPort{"LowerCase", "com3", "COM3"},
                                         StoredPort{"NotFound", "COM9", ""}, StoredPort{"EmptyAtLastExit", "", ""},
                                         // Six bytes hold five characters and the terminator; more reads as absent.
                                         StoredPort{"TooLong", "COM123", "COM1"}),
                         test::CaseName);

// Closing the window stores nothing, while ByeClick stores the port list's current text.
TEST_F(SettingsTest, ExitStoresThePortAndTheCloseBoxKeepsThePreviousOne)
{
    Store(kComSetting, "COM2");
    {
        auto window = Open();
        window->Form().ListaCOM->setCurrentText("COM5");
        window->close();
    }
    EXPECT_EQ(Stored(kComSetting), "COM2");
    auto window = Open();
    window->Form().ListaCOM->setCurrentText("COM5");
    window->ByeClick();
    EXPECT_EQ(Stored(kComSetting), "COM5");
}

// The comma and space in the name show that the value is stored and read back unchanged.
TEST_F(SettingsTest, AStoredDirectoryIsTheDefaultAndChecksItsMenuItem)
{
    const std::string directory = environment.Directory() + "/shows, 2026";
    Store(kDirectorySetting, directory);
    auto window = Open();
    EXPECT_EQ(window->DefaultDirectory().toStdString(), directory);
    EXPECT_TRUE(window->Form().DefaultDirectory1->isChecked());
}

TEST_F(SettingsTest, ADirectoryLongerThanTheReaderTakesCountsAsNone)
{
    // "/" plus 255 characters makes 256, which the window is expected to read as no default at all
    // rather than as a cut-down path.
    Store(kDirectorySetting, "/" + std::string(255, 'd'));
    auto window = Open();
    EXPECT_EQ(window->DefaultDirectory(), "");
    EXPECT_FALSE(window->Form().DefaultDirectory1->isChecked());
}

// An empty directory deletes the value, so it reads back as std::nullopt rather than as an empty
// string.
TEST_F(SettingsTest, SettingAndClearingTheDefaultDirectoryStoresAndDeletesTheValue)
{
    auto window = Open();
    window->SetDefaultDirectory("/srv/shows");
    EXPECT_EQ(Stored(kDirectorySetting), "/srv/shows");
    EXPECT_TRUE(window->Form().DefaultDirectory1->isChecked());

    window->SetDefaultDirectory("");
    EXPECT_EQ(Stored(kDirectorySetting), std::nullopt);
    EXPECT_EQ(window->DefaultDirectory(), "");
    EXPECT_FALSE(window->Form().DefaultDirectory1->isChecked());
}

TEST_F(SettingsTest, TheDirectoryDialogOpensAtTheDefaultAndOkStoresWhatItShows)
{
    const std::string directory = environment.Directory() + "/shows";
    // Created on disk because the dialog only moves to a directory that exists.
    std::filesystem::create_directory(directory);
    Store(kDirectorySetting, directory);
    auto window = Open();
    window->Form().DefaultDirectory1->trigger();
    // Triggering the menu item opens the dialog, and the dialog shows the stored directory.
    ASSERT_TRUE(window->ChooseDirectory()->isVisible());
    EXPECT_TRUE(window->Form().DefaultDirectory1->isChecked()); // the click does not turn the mark over
    EXPECT_EQ(window->ChooseDirectory()->ShownDirectory().toStdString(), directory);

    window->ChooseDirectory()->OkClick();
    EXPECT_FALSE(window->ChooseDirectory()->isVisible());
    EXPECT_EQ(Stored(kDirectorySetting), directory);
}

// None deletes the value and clears the mark. Reopening without a default keeps the item unchecked
// while the dialog shows, and Ok then stores the directory the list still stands in.
TEST_F(SettingsTest, NoneDeletesTheDirectoryAndOkAfterwardsStoresWhereTheListStood)
{
    const std::string directory = environment.Directory() + "/shows";
    std::filesystem::create_directory(directory);
    Store(kDirectorySetting, directory);
    auto window = Open();
    window->Form().DefaultDirectory1->trigger();
    window->ChooseDirectory()->NoneClick();
    EXPECT_EQ(Stored(kDirectorySetting), std::nullopt);
    EXPECT_FALSE(window->Form().DefaultDirectory1->isChecked());
    EXPECT_EQ(window->DefaultDirectory(), "");

    window->Form().DefaultDirectory1->trigger();
    EXPECT_FALSE(window->Form().DefaultDirectory1->isChecked());
    window->ChooseDirectory()->OkClick();
    EXPECT_EQ(Stored(kDirectorySetting), directory);
    EXPECT_TRUE(window->Form().DefaultDirectory1->isChecked());
}

// Where the first file dialog of a run starts, after a run before it in which the user chose a
// file in the folder "shows, 2026".
struct NextRunStart {
    const char* name;
    void (TOLKmixer::*choose)(); // the dialog the file was chosen in
    bool cancelOther;            // the other dialog was cancelled after it
    bool removeChosenFolder;     // the folder is gone before the next run
    bool defaultStage;           // the folder "stage" is made the default directory
    const char* startsIn;        // a folder's name, or empty for the system's choice
};

class NextRunStartTest : public SettingsTest, public testing::WithParamInterface<NextRunStart> {
protected:
    // An empty name gives an empty QString, which is how a dialog left to the system's choice is
    // expected to appear in files.directories.
    QString Folder(const char* name) const
    {
        return *name ? QString::fromStdString(environment.Directory()) + "/" + name : QString();
    }
};

// A first run chooses a file in one browse dialog and closes. A second run opens both dialogs, and
// both are expected to start in the same folder.
TEST_P(NextRunStartTest, IsWhereTheLastFileWasChosenUnlessADefaultIsSet)
{
    const NextRunStart& run = GetParam();
    std::filesystem::create_directory(Folder("shows, 2026").toStdString());
    std::filesystem::create_directory(Folder("stage").toStdString());
    {
        auto window = Open();
        // The answers are used in order: the chosen dialog gets the file, and the other dialog,
        // opened only when cancelOther is set, gets "", which stands for a cancel.
        files.answers = {(Folder("shows, 2026") + "/tour.wrk").toStdString(), ""};
        (window.get()->*run.choose)();
        // The member pointer picks whichever browse dialog was not used to choose the file.
        if (run.cancelOther)
            (window.get()
                 ->*(run.choose == &TOLKmixer::BrowseSendClick ? &TOLKmixer::BrowseReceiveClick : &TOLKmixer::BrowseSendClick))();
        if (run.defaultStage)
            window->SetDefaultDirectory(Folder("stage"));
    }
    // The folder is removed only after the first window has closed, so the remembered folder is
    // missing when the next run starts.
    if (run.removeChosenFolder)
        std::filesystem::remove(Folder("shows, 2026").toStdString());

    auto window = Open();
    // Cleared so that only the two dialogs of the second run are compared.
    files.directories.clear();
    window->BrowseSendClick();
    window->BrowseReceiveClick();
    EXPECT_EQ(files.directories, std::vector<std::string>(2, Folder(run.startsIn).toStdString()));
}

// A set default wins over the remembered folder, even when that folder is gone. With no default, a
// missing folder gives the system's choice, shown as "".
INSTANTIATE_TEST_SUITE_P(
    Runs, NextRunStartTest,
    testing::Values(NextRunStart{"AfterAnOpen", &TOLKmixer::BrowseSendClick, false, false, false, "shows, 2026"},
                    NextRunStart{"AfterASave", &TOLKmixer::BrowseReceiveClick, false, false, false, "shows, 2026"},
                    NextRunStart{"AfterACancel", &TOLKmixer::BrowseSendClick, true, false, false, "shows, 2026"},
                    NextRunStart{"WithADefault", &TOLKmixer::BrowseReceiveClick, false, false, true, "stage"},
                    NextRunStart{"WithTheFolderGone", &TOLKmixer::BrowseSendClick, false, true, false, ""},
                    NextRunStart{"WithTheFolderGoneAndADefault", &TOLKmixer::BrowseSendClick, false, true, true,
                                 "stage"}),
    test::CaseName);

// The manager is created on the first click only. Hiding it keeps the same object, which the next
// click shows again, and ByeClick releases it.
TEST_F(SettingsTest, TheDescriptionManagerIsMadeOnceKeptWhileHiddenAndGoneAtExit)
{
    auto window = Open();
    EXPECT_EQ(window->DescriptionManager(), nullptr);
    window->Form().ManageDescription->click();
    TDescriptionManager* manager = window->DescriptionManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    manager->hide();
    window->Form().ManageDescription->click();
    EXPECT_EQ(window->DescriptionManager(), manager);
    EXPECT_TRUE(manager->isVisible());

    window->ByeClick();
    EXPECT_EQ(window->DescriptionManager(), nullptr);
}

TEST_F(SettingsTest, AStoreThatCannotBeWrittenLeavesTheDefaultsWithoutAMessage)
{
    const std::string plainFile = environment.Directory() + "/plain";
    std::ofstream(plainFile) << "not a directory";
    // Both homes point below a regular file, so no directory can be made there and every write
    // fails. Passing 1 as the third argument replaces any value already set.
    setenv("XDG_CONFIG_HOME", (plainFile + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (plainFile + "/data").c_str(), 1);
    auto window = Open();
    auto& form = window->Form();
    form.Always->trigger();
    window->SetDefaultDirectory("/srv/shows");
    window->ByeClick();
    // The window keeps its choices in memory and shows no message, yet nothing can be read back
    // from the store.
    EXPECT_TRUE(form.Always->isChecked());
    EXPECT_FALSE(form.AlwaysBackup->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Stored(kBackupSetting), std::nullopt);
}

// The files are written while the window shows, and done when it has gone.
TEST_F(SettingsTest, TheAssociationsNameTheProgramThePatternsAndTheDescriptions)
{
    // The returned window is a temporary destroyed at the end of this statement, so the files are
    // complete before they are read.
    Open();
    const struct {
        const char* extension;
        const char* description;
        const char* icon;
    } types[] = {{".hex", "OLK Firmware", ":/images/hex.png"},
                 {".fxt", "OLK Fixture", ":/images/fxt.png"},
                 {".wrk", "OLK User data", ":/images/wrk.png"}};
    const std::string entry = test::ReadText(DataFile("applications/olkmixer.desktop"));
    const std::string defaults = test::ReadText(environment.Directory() + "/config/mimeapps.list");
    // The program's path is quoted, and %f is the desktop-entry field code for one file argument.
    EXPECT_NE(entry.find("Exec=\"" + ThisProgram() + "\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-olk-hex;application/x-olk-fxt;application/x-olk-wrk;\n"),
              std::string::npos)
        << entry;
    EXPECT_EQ(test::ReadText(DataFile("icons/hicolor/96x96/apps/olkmixer.png")), Resource(":/images/olkmixer.png"));
    for (const auto& type : types) {
        const std::string mimeType = FileAssociations::MimeType(type.extension);
        const std::string package =
            test::ReadText(DataFile("mime/packages/" + FileAssociations::TypeKey(type.extension) + ".xml"));
        EXPECT_NE(package.find("<mime-type type=\"" + mimeType + "\">"), std::string::npos) << package;
        EXPECT_NE(package.find(std::string("<comment>") + type.description + "</comment>"), std::string::npos);
        // Weight 80 and case-insensitive matching are expected, so an upper-case extension is
        // claimed too.
        EXPECT_NE(package.find(std::string("<glob pattern=\"*") + type.extension +
                               "\" weight=\"80\" case-sensitive=\"false\"/>"),
                  std::string::npos);
        // Icon names follow the freedesktop rule of replacing the slash of the type with a dash,
        // so a type "a/b" has the icon "a-b.png".
        std::string iconName = mimeType;
        iconName[iconName.find('/')] = '-';
        EXPECT_EQ(test::ReadText(DataFile("icons/hicolor/32x32/mimetypes/" + iconName + ".png")), Resource(type.icon));
        // Each type must be made the default handler in mimeapps.list.
        EXPECT_NE(defaults.find(mimeType + "=olkmixer.desktop\n"), std::string::npos) << defaults;
    }
}

// The user's unrelated default is kept. Another program's claim on the wrk type is overwritten in
// place, and the package that program wrote is replaced by this program's own.
TEST_F(SettingsTest, EveryStartTakesTheFileTypesBackAndKeepsTheUsersOtherDefaults)
{
    const std::string defaults = environment.Directory() + "/config/mimeapps.list";
    const std::string package = DataFile("mime/packages/Olk.wrk.xml");
    std::filesystem::create_directories(environment.Directory() + "/config");
    std::filesystem::create_directories(DataFile("mime/packages"));
    std::ofstream(defaults) << "[Default Applications]\ntext/plain=editor.desktop\n"
                               "application/x-olk-wrk=other.desktop\n";
    std::ofstream(package) << "<mime-info>taken by another program</mime-info>\n";

    Open();
    // The wrk line keeps its position with a new value, hex and fxt are appended after it, and a
    // new Added Associations section lists all three, each ending in ';'.
    EXPECT_EQ(test::ReadText(defaults),
              "[Default Applications]\ntext/plain=editor.desktop\n"
              "application/x-olk-wrk=olkmixer.desktop\n"
              "application/x-olk-hex=olkmixer.desktop\n"
              "application/x-olk-fxt=olkmixer.desktop\n"
              "\n[Added Associations]\n"
              "application/x-olk-hex=olkmixer.desktop;\n"
              "application/x-olk-fxt=olkmixer.desktop;\n"
              "application/x-olk-wrk=olkmixer.desktop;\n");
    EXPECT_NE(test::ReadText(package).find("OLK User data"), std::string::npos);
}

// The first start writes the desktop files and has the desktop's databases rebuilt after them. The
// window is there while that goes on, and its end waits until it is done.
TEST_F(SettingsTest, TheWindowDoesNotWaitForTheDesktopsDatabasesAndItsEndDoes)
{
    // ran logs the order in which the fake tools run, and creating release lets the slow one
    // finish.
    const std::string ran = environment.Directory() + "/ran";
    const std::string release = environment.Directory() + "/release";
    // The rebuilding goes on until the test releases it, or for half a minute.
    const test::FakeTools tools(environment.Directory() + "/tools",
                                {{"update-mime-database",
                                  "echo mime started >> '" + ran +
                                      "'\n"
                                      "i=0; while [ ! -e '" +
                                      release +
                                      "' ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i + 1)); done\n"
                                      "echo mime done >> '" +
                                      ran + "'\n"},
                                 {"update-desktop-database", "echo desktop done >> '" + ran + "'\n"}});
    auto window = Open();
    // The window is usable while update-mime-database is still running, so only its first line has
    // been logged.
    EXPECT_TRUE(test::Eventually([&] { return test::ReadText(ran) == "mime started\n"; })) << test::ReadText(ran);
    std::ofstream(release).close();
    // Destroying the window is expected to wait for both tools, with the desktop database rebuilt
    // after the MIME one.
    window.reset();
    EXPECT_EQ(test::ReadText(ran), "mime started\nmime done\ndesktop done\n");
}

} // namespace
} // namespace olk
