// The description manager, shown as a window and driven through its lists, box and buttons as a
// user drives it, on real .WRK and .FXT files in a private directory.
#include "app/directorylist.h"
#include "app/filelist.h"
#include "descriptions/managedescription.h"
#include "link/dialogmessage.h"
#include "tests/gui/formchecks.h"
#include "tests/support/cases.h"
#include "tests/support/datafiles.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/recordingdialogs.h"
#include "userdata/datafile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace olk {
namespace {

using test::Bytes;
using test::DataFile;
using test::PrintTo;
using test::ReadFile;
using test::WriteFile;

// The exact texts the recording dialogs capture. The tests compare dialogs.shown with these, so
// any change in the manager's wording must be matched here.
const std::string kSaveQuestion = "Confirm: Save description?";
const std::string kOverwriteQuestion = "Confirm: Overwrite file description?";
const std::string kWriteProtected = "Error: File is write protected !";
// The tests expect the InfoMixer label to show this line for every readable file, whatever its
// kind.
const QString kKorvan1Line = "    Korvan 1     Rel. 2.10";
// The box shows the stored CR LF as one line break, so text read back from the box uses "\n".
// kEditedRig is read from disk and keeps "\r\n".
const QString kRigText = "Rig 1\nfront";
// Edit types this at the end of the box. Appended to the stored "Rig 1\r\nfront", it gives
// kEditedRig on disk.
const std::string kEdit = " and back";
const std::string kEditedRig = "Rig 1\r\nfront and back";

using Shown = std::vector<std::string>;

// A data file with its last byte dropped, so it breaks the length rule. The manager then shows no
// model line and no text for it, and disables the box.
Bytes BrokenFile()
{
    Bytes file = DataFile(1, "never shown");
    file.pop_back();
    return file;
}

// A 300-character fixture text. The FixtureTextOf300 case expects the box to show only its first
// 253 characters.
const std::string k300(300, 'q');

// Builds two directories in the link environment and fills them with files of each kind. It then
// shows the manager and points its directory list at show, so each test starts there with no file
// selected.
class DescriptionManagerTest : public testing::Test {
protected:
    // Directory() reads environment, which is declared before show and other and so is already
    // built when this initialiser list runs.
    DescriptionManagerTest() : show(Directory("show")), other(Directory("other"))
    {
        // The file the edit tests change. Several loops rewrite it with these same bytes to undo
        // the previous pass.
        Write(show, "rig.WRK", DataFile(1, "Rig 1\r\nfront"));
        Write(show, "empty.WRK", DataFile(0));
        Write(show, "spot.FXT", test::FixtureTextFile(15, "Moving head 575"));
        // The lower-case extension checks that filters and fixture handling ignore letter case.
        Write(show, "wash.fxt", test::FixtureTextFile(4, "Wash"));
        Write(show, "long.FXT", test::FixtureTextFile(300, k300));
        Write(show, "bad.WRK", BrokenFile());
        // rack.bin and notes.txt are listed only under the All filter. notes.txt is 40 plain bytes
        // and breaks the length rule, as bad.WRK does.
        Write(show, "rack.bin", DataFile(1, "not loaded"));
        Write(show, "notes.txt", Bytes(40, 'n'));
        Write(other, "strobe.FXT", test::FixtureTextFile(6, "Strobe"));
        Write(other, "second.WRK", DataFile(0, "Second"));
        // A subdirectory that the file list must not show under any filter.
        QDir(show).mkdir("archive");

        // QTest clicks and key presses reach only a visible window, so it must be shown and active
        // before any test drives it.
        manager.show();
        QApplication::setActiveWindow(&manager);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&manager));
        // The lists move to show only after every file exists, so the file list is read with all
        // of them in place.
        MoveTo(show);
    }

    // Creates the directory if needed. mkpath also succeeds when the directory already exists, so
    // the call is harmless on a second use.
    QString Directory(const char* name) const
    {
        QString path = QString::fromStdString(environment.Directory()) + "/" + name;
        QDir().mkpath(path);
        return path;
    }

    static void Write(const QString& directory, const char* name, const Bytes& bytes)
    {
        WriteFile((directory + "/" + name).toStdString(), bytes);
    }

    // An empty directory stands for show, so most callers pass only the file name.
    Bytes OnDisk(const char* name, const QString& directory = {}) const
    {
        return ReadFile(((directory.isEmpty() ? show : directory) + "/" + name).toStdString());
    }

    // Reads the description field with the same datafile helper the manager's own code includes.
    std::string DescriptionOnDisk(const char* name) const { return datafile::Description(OnDisk(name).data()); }

    // Looks up a child of the manager by its form control name, so renaming a control in the form
    // breaks these helpers.
    template <typename Widget> Widget* Find(const char* name) const { return test::FindIn<Widget>(manager, name); }

    DirectoryList* Directories() const { return Find<DirectoryList>("DirectoryListBox"); }
    FileList* Files() const { return Find<FileList>("FileListBox"); }
    QComboBox* Filter() const { return Find<QComboBox>("FilterComboBox"); }
    QPlainTextEdit* Box() const { return Find<QPlainTextEdit>("RichEdit"); }
    // The label for the program that created the file. It is empty while nothing, or an unreadable
    // file, is shown.
    QString Info() const { return Find<QLabel>("InfoMixer")->text(); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
    void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }
    QString BoxText() const { return Box()->toPlainText(); }

    // The user moves the directory list, as a double click on an entry does.
    void MoveTo(const QString& directory) const { ASSERT_TRUE(Directories()->SetDirectory(directory)); }
    // setCurrentIndex emits the combo box's change signal, so the manager reacts as it does to a
    // user's choice.
    void ChooseFilter(int index) const { Filter()->setCurrentIndex(index); }

    // The rows of the file list in display order, which the tests compare with alphabetically
    // sorted expectations.
    QStringList Listed() const
    {
        QStringList names;
        for (int row = 0; row < Files()->count(); ++row)
            names << Files()->item(row)->text();
        return names;
    }

    // Clicking the item's centre in the viewport sends the selection down the user's mouse path.
    // Scrolling first keeps rows below the visible area clickable. A failed assertion returns only
    // from this helper.
    void Select(const char* name) const
    {
        const QList<QListWidgetItem*> found = Files()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        Files()->scrollToItem(found.front());
        QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, Files()->visualItemRect(found.front()).center());
    }

    // The full path of a file in show, in the form that ShownFile and FileName report.
    QString Path(const char* name) const { return show + "/" + name; }

    // Selects the file and types at the end of its description.
    void Edit(const char* name, const std::string& typed = kEdit)
    {
        // Edit ends with an edit pending on that file, which the assertion below checks.
        Select(name);
        // The cursor moves to the end so that the typed text appends, turning "Rig 1\nfront" into
        // "Rig 1\nfront and back".
        Box()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Box(), QString::fromStdString(typed));
        ASSERT_TRUE(Pending());
    }

    // Save and Discard Edits always go on and off together.
    bool Pending() const
    {
        // Checked on each call, so every test that asks Pending also verifies that the two buttons
        // agree.
        EXPECT_EQ(Button("Save")->isEnabled(), Button("DiscardEdits")->isEnabled());
        return Button("Save")->isEnabled();
    }

    // Replaces any queued answers. The recording dialogs take them one per question, in order.
    void Answer(std::initializer_list<int> answers) { dialogs.answers = answers; }

    // Declared first, so its directory exists when show and other are built in the constructor.
    test::LinkEnvironment environment;
    QString show;
    QString other;
    test::RecordingDialogs dialogs;
    // Members are built in declaration order, so dialogs exists before the manager that takes it.
    // The null parent makes the manager a top-level window.
    TDescriptionManager manager{nullptr, dialogs};
};

// The window has a fixed size, since its minimum equals its maximum. It has a minimize button but
// no maximize or close button.
TEST_F(DescriptionManagerTest, IsLaidOutAsItsFormSays)
{
    EXPECT_EQ(manager.windowTitle(), "User Data File Description Manager");
    EXPECT_EQ(manager.size(), QSize(610, 377));
    EXPECT_EQ(manager.minimumSize(), manager.maximumSize());
    EXPECT_TRUE(manager.isWindow());
    EXPECT_TRUE(manager.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(manager.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(manager.windowFlags() & Qt::WindowCloseButtonHint);

    // Geometries are relative to the manager, so a layout change in the form must be copied here.
    const std::pair<const char*, QRect> places[] = {
        {"DriveComboBox", QRect(0, 8, 201, 19)},  {"DirectoryListBox", QRect(0, 32, 201, 137)},
        {"FileListBox", QRect(0, 176, 201, 169)}, {"FilterComboBox", QRect(0, 352, 201, 21)},
        {"Save", QRect(216, 16, 75, 25)},         {"DiscardEdits", QRect(320, 16, 75, 25)},
        {"Clear", QRect(424, 16, 75, 25)},        {"Close", QRect(528, 16, 75, 25)},
        {"RichEdit", QRect(208, 64, 401, 233)},   {"Panel1", QRect(216, 334, 369, 25)},
    };
    for (const auto& [name, geometry] : places)
        EXPECT_EQ(Find<QWidget>(name)->geometry(), geometry) << name;
    EXPECT_EQ(Find<QLabel>("Label1")->pos(), QPoint(8, 7));
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "File created by:");
    EXPECT_EQ(Find<QLabel>("InfoMixer")->pos(), QPoint(108, 7));
    EXPECT_TRUE(Find<QLabel>("InfoMixer")->font().bold());

    test::ExpectButtons(manager,
                        {
                            {"Save", "&Save", "Save the edited description", false},
                            {"DiscardEdits", "&Discard Edits", "Back to the original description", false},
                            {"Clear", "C&lear", "Clear the edit box", true},
                            {"Close", "&Hide", "Hide this form (nothing goes lost)", true},
                        });
    // The box stays disabled until a file is selected.
    EXPECT_FALSE(Box()->isEnabled());
    EXPECT_EQ(Box()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(Box()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QStringList filters;
    for (int index = 0; index < Filter()->count(); ++index)
        filters << Filter()->itemText(index);
    EXPECT_EQ(filters,
              (QStringList{"Work and Fixture files (*.WRK *.FXT)", "Work files (*.WRK)", "Fixture files (*.FXT)",
                           "All (*.*)"}));
    EXPECT_EQ(Filter()->currentIndex(), 0);
}

TEST_F(DescriptionManagerTest, TabWalksTheControlsInTheFormsOrder)
{
    // The list starts at the file list because the walk below starts there.
    const QStringList order{"FileListBox", "DirectoryListBox", "RichEdit",      "Clear",         "Save",
                            "Close",       "DiscardEdits",     "DriveComboBox", "FilterComboBox"};
    QStringList walked;
    QWidget* widget = Files();
    // Follows the focus chain once round from the file list. It records each named control the
    // first time it is met and passes over any widget with another name.
    do {
        if (order.contains(widget->objectName()) && !walked.contains(widget->objectName()))
            walked << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Files());
    EXPECT_EQ(walked, order);
}

TEST_F(DescriptionManagerTest, TheFirstOpeningShowsNothing)
{
    EXPECT_TRUE(Files()->FileName().isEmpty());
    EXPECT_TRUE(manager.ShownFile().isEmpty());
    EXPECT_TRUE(Info().isEmpty());
    EXPECT_TRUE(BoxText().isEmpty());
    EXPECT_FALSE(Box()->isEnabled());
    EXPECT_FALSE(Pending());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DescriptionManagerTest, EachFilterListsItsFilesInAnyLetterCase)
{
    const std::pair<int, QStringList> filters[] = {
        {0, {"bad.WRK", "empty.WRK", "long.FXT", "rig.WRK", "spot.FXT", "wash.fxt"}},
        {1, {"bad.WRK", "empty.WRK", "rig.WRK"}},
        {2, {"long.FXT", "spot.FXT", "wash.fxt"}},
        {3, {"bad.WRK", "empty.WRK", "long.FXT", "notes.txt", "rack.bin", "rig.WRK", "spot.FXT", "wash.fxt"}},
    };
    for (const auto& [index, names] : filters) {
        ChooseFilter(index);
        EXPECT_EQ(Listed(), names) << index;
    }
    // The filter is still All from the last pass, and the move lists the two files in other.
    MoveTo(other);
    EXPECT_EQ(Listed(), (QStringList{"second.WRK", "strobe.FXT"}));
}

// One row of the showing table: case name, file, filter index to select it under, expected
// InfoMixer text, box text, and whether the box is enabled and read-only.
struct ShowCase {
    const char* name;
    const char* file;
    int filter;
    QString info;
    QString text;
    bool enabled;
    bool readOnly;
};

class DescriptionManagerShowing : public DescriptionManagerTest, public testing::WithParamInterface<ShowCase> {};

// Selecting any file, readable or not, asks no question and leaves no edit pending.
TEST_P(DescriptionManagerShowing, ShowsTheModelLineAndTheTextOfTheSelectedFile)
{
    const ShowCase& expected = GetParam();
    ChooseFilter(expected.filter);
    Select(expected.file);
    EXPECT_EQ(manager.ShownFile(), Path(expected.file));
    EXPECT_EQ(Info(), expected.info);
    EXPECT_EQ(BoxText(), expected.text);
    EXPECT_EQ(Box()->isEnabled(), expected.enabled);
    // Read-only is checked only for an enabled box.
    if (expected.enabled) {
        EXPECT_EQ(Box()->isReadOnly(), expected.readOnly);
    }
    // A box that takes no text wears another colour than one that does.
    EXPECT_EQ(Box()->palette().color(QPalette::Base) == QGuiApplication::palette().color(QPalette::Base),
              expected.enabled);
    EXPECT_FALSE(Pending());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Work files are editable and fixture files read-only. Files breaking the length rule show nothing
// and disable the box. rack.bin, a data file with neither extension, is editable under All.
INSTANTIATE_TEST_SUITE_P(
    Files, DescriptionManagerShowing,
    testing::Values(ShowCase{"WorkFile", "rig.WRK", 0, kKorvan1Line, kRigText, true, false},
                    ShowCase{"WorkFileWithoutDescription", "empty.WRK", 0, kKorvan1Line, "", true, false},
                    ShowCase{"FixtureFile", "spot.FXT", 0, kKorvan1Line, "Moving head 575", true, true},
                    ShowCase{"FixtureFileInLowerCase", "wash.fxt", 0, kKorvan1Line, "Wash", true, true},
                    ShowCase{"FixtureTextOf300", "long.FXT", 0, kKorvan1Line, QString(253, 'q'), true, true},
                    ShowCase{"FileBreakingTheLengthRule", "bad.WRK", 0, "", "", false, false},
                    ShowCase{"OtherDataFile", "rack.bin", 3, kKorvan1Line, "", true, false},
                    ShowCase{"OtherFileBreakingTheLengthRule", "notes.txt", 3, "", "", false, false}),
    test::CaseName);

// On each fixture file the test tries typing, Clear and Save. None changes the box, the pending
// state or the bytes on disk, and no dialog appears.
TEST_F(DescriptionManagerTest, AFixtureTextCannotBeTypedClearedOrSaved)
{
    for (const char* name : {"spot.FXT", "wash.fxt"}) {
        SCOPED_TRACE(name);
        Select(name);
        const QString text = BoxText();
        const Bytes before = OnDisk(name);
        QTest::keyClicks(Box(), "x");
        Click("Clear");
        Click("Save");
        EXPECT_EQ(BoxText(), text);
        EXPECT_FALSE(Pending());
        EXPECT_EQ(OnDisk(name), before);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// Typing 130 characters leaves 127; the last three are dropped.
TEST_F(DescriptionManagerTest, TheBoxTakesAt127Characters)
{
    Select("empty.WRK");
    QTest::keyClicks(Box(), QString(130, 'a'));
    EXPECT_EQ(BoxText(), QString(127, 'a'));
}

// Clear moves focus to the box and counts as an edit. Saving it with Yes to the overwrite question
// leaves a zero byte at the start of the description field.
TEST_F(DescriptionManagerTest, ClearEmptiesTheBoxAndTheEditIsPending)
{
    Select("rig.WRK");
    Click("Clear");
    EXPECT_TRUE(BoxText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_TRUE(Pending());
    Answer({kAnswerYes});
    Click("Save");
    EXPECT_EQ(OnDisk("rig.WRK")[datafile::kDescriptionOffset], 0);
}

// One answer to the save question asked when another file is selected while an edit is pending,
// with the expected selection, shown file and box afterwards.
struct SelectCase {
    const char* name;
    int answer;
    bool written;
    const char* selectedAfter;
    const char* shownAfter;
    QString boxAfter;
};

class DescriptionManagerSelectingWithAnEdit : public DescriptionManagerTest,
                                              public testing::WithParamInterface<SelectCase> {};

// Cancel keeps rig.WRK selected with its edit. No drops the edit, and Yes writes it without an
// overwrite question, since only the save question is recorded. Both then move to empty.WRK.
TEST_P(DescriptionManagerSelectingWithAnEdit, AsksWhetherToSaveTheFileBeingEdited)
{
    const SelectCase& expected = GetParam();
    const Bytes before = OnDisk("rig.WRK");
    Edit("rig.WRK");
    Answer({expected.answer});
    Select("empty.WRK");

    EXPECT_EQ(dialogs.shown, Shown{kSaveQuestion});
    EXPECT_EQ(Files()->FileName(), Path(expected.selectedAfter));
    EXPECT_EQ(manager.ShownFile(), Path(expected.shownAfter));
    EXPECT_EQ(BoxText(), expected.boxAfter);
    EXPECT_EQ(Pending(), expected.answer == kAnswerCancel);
    if (expected.written)
        EXPECT_EQ(DescriptionOnDisk("rig.WRK"), kEditedRig);
    else
        EXPECT_EQ(OnDisk("rig.WRK"), before);

    // Whatever the answer, a selection after that is processed as any other.
    if (expected.answer == kAnswerCancel)
        return;
    // Nothing is pending now, so this selection adds no question and simply shows the fixture
    // text.
    Select("spot.FXT");
    EXPECT_EQ(dialogs.shown, Shown{kSaveQuestion});
    EXPECT_EQ(BoxText(), "Moving head 575");
}

// Each case name is taken from the first field of its row.
INSTANTIATE_TEST_SUITE_P(Answers, DescriptionManagerSelectingWithAnEdit,
                         testing::Values(SelectCase{"Cancel", kAnswerCancel, false, "rig.WRK", "rig.WRK",
                                                    kRigText + " and back"},
                                         SelectCase{"No", kAnswerNo, false, "empty.WRK", "empty.WRK", ""},
                                         SelectCase{"Yes", kAnswerYes, true, "empty.WRK", "empty.WRK", ""}),
                         test::CaseName);

// Each pass rewrites rig.WRK and selects another file, so that selecting rig.WRK reloads it from
// disk. Discard Edits then asks the save question. Cancel keeps editing, No reloads the stored
// text, and Yes saves the edit and leaves it in the box.
TEST_F(DescriptionManagerTest, DiscardEditsAsksThenReloadsSavesOrKeepsEditing)
{
    struct DiscardCase {
        int answer;
        QString box;
        bool pending;
        std::string onDisk;
    };
    const DiscardCase cases[] = {
        {kAnswerCancel, kRigText + " and back", true, "Rig 1\r\nfront"},
        {kAnswerNo, kRigText, false, "Rig 1\r\nfront"},
        {kAnswerYes, kRigText + " and back", false, kEditedRig},
    };
    for (const DiscardCase& discard : cases) {
        SCOPED_TRACE(discard.answer);
        Write(show, "rig.WRK", DataFile(1, "Rig 1\r\nfront"));
        Select("empty.WRK");
        Edit("rig.WRK");
        // Forgets the questions from earlier passes, so each pass checks only its own.
        dialogs.shown.clear();
        Answer({discard.answer});
        Click("DiscardEdits");
        EXPECT_EQ(dialogs.shown, Shown{kSaveQuestion});
        EXPECT_EQ(Files()->FileName(), Path("rig.WRK"));
        EXPECT_EQ(BoxText(), discard.box);
        EXPECT_EQ(Pending(), discard.pending);
        EXPECT_EQ(DescriptionOnDisk("rig.WRK"), discard.onDisk);
        // After Cancel the edit is still pending. Discarding it with No leaves the next pass a
        // clean start.
        if (discard.pending) {
            Answer({kAnswerNo});
            Click("DiscardEdits");
        }
    }
}

// Discarding with No leaves nothing pending, so the only question recorded is the one Discard
// Edits asked.
TEST_F(DescriptionManagerTest, AfterDiscardingTheNextSelectionIsProcessedNormally)
{
    Edit("rig.WRK");
    Answer({kAnswerNo});
    Click("DiscardEdits");
    Select("empty.WRK");
    EXPECT_EQ(dialogs.shown, Shown{kSaveQuestion});
    EXPECT_EQ(manager.ShownFile(), Path("empty.WRK"));
}

// Hide asks the save question only while an edit is pending, and Yes leads on to the overwrite
// question. Cancel keeps the window open. In every case the edited text stays in the box once the
// window is shown again.
TEST_F(DescriptionManagerTest, HideAsksAboutPendingEditsAndKeepsThemOnNo)
{
    struct HideCase {
        std::deque<int> answers;
        Shown asked;
        bool visible;
        bool pending;
        bool written;
    };
    const HideCase cases[] = {
        {{kAnswerNo}, {kSaveQuestion}, false, true, false},
        {{kAnswerCancel}, {kSaveQuestion}, true, true, false},
        {{kAnswerYes, kAnswerYes}, {kSaveQuestion, kOverwriteQuestion}, false, false, true},
        // Declining the overwrite still settles the edit, which then stays in the box unmarked.
        {{kAnswerYes, kAnswerCancel}, {kSaveQuestion, kOverwriteQuestion}, false, false, false},
    };
    for (const HideCase& hide : cases) {
        // Gives each row its own trace number, built from the count of answers and the last
        // answer.
        SCOPED_TRACE(hide.answers.size() * 10 + static_cast<std::size_t>(hide.answers.back()));
        Write(show, "rig.WRK", DataFile(1, "Rig 1\r\nfront"));
        Select("empty.WRK");
        Edit("rig.WRK");
        dialogs.shown.clear();
        dialogs.answers = hide.answers;
        Click("Close");
        EXPECT_EQ(dialogs.shown, hide.asked);
        EXPECT_EQ(manager.isVisible(), hide.visible);
        // Shows the window again, so the box can be read and the next pass can click in it.
        manager.show();
        EXPECT_EQ(BoxText(), kRigText + " and back");
        EXPECT_EQ(Pending(), hide.pending);
        EXPECT_EQ(DescriptionOnDisk("rig.WRK"), hide.written ? kEditedRig : "Rig 1\r\nfront");
        // Leaves nothing pending before the next pass rewrites the file.
        if (Pending()) {
            Answer({kAnswerNo});
            Click("DiscardEdits");
        }
    }
}

// With no edit pending, Hide just hides the window without asking anything.
TEST_F(DescriptionManagerTest, HideWithoutEditsAsksNothing)
{
    Select("rig.WRK");
    Click("Close");
    EXPECT_FALSE(manager.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Save asks only the overwrite question. The file keeps its size, and only the bytes from offset
// 20 to 147 may change.
TEST_F(DescriptionManagerTest, SavingChangesTheDescriptionFieldAlone)
{
    const Bytes before = OnDisk("rig.WRK");
    Edit("rig.WRK");
    Answer({kAnswerYes});
    Click("Save");
    EXPECT_EQ(dialogs.shown, Shown{kOverwriteQuestion});
    EXPECT_FALSE(Pending());
    const Bytes after = OnDisk("rig.WRK");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i < 20 || i >= 148) {
            EXPECT_EQ(after[i], before[i]) << "offset " << i;
        }
    EXPECT_EQ(datafile::Description(after.data()), kEditedRig);
}

// Cancel at the overwrite question leaves the file's bytes, the box text and the pending edit as
// they were.
TEST_F(DescriptionManagerTest, CancelAtTheOverwriteQuestionChangesNothing)
{
    const Bytes before = OnDisk("rig.WRK");
    Edit("rig.WRK");
    Answer({kAnswerCancel});
    Click("Save");
    EXPECT_EQ(dialogs.shown, Shown{kOverwriteQuestion});
    EXPECT_EQ(OnDisk("rig.WRK"), before);
    EXPECT_TRUE(Pending());
    EXPECT_EQ(BoxText(), kRigText + " and back");
}

// Mode 0444 makes rig.WRK read-only. Save then shows the write-protected error and asks no
// overwrite question.
TEST_F(DescriptionManagerTest, SavingIntoAReadOnlyFileSaysItIsWriteProtectedAndKeepsTheEdit)
{
    ASSERT_EQ(::chmod(Path("rig.WRK").toLocal8Bit().constData(), 0444), 0);
    const Bytes before = OnDisk("rig.WRK");
    Edit("rig.WRK");
    Answer({kAnswerYes});
    Click("Save");
    EXPECT_EQ(dialogs.shown, Shown{kWriteProtected});
    EXPECT_TRUE(Pending());
    EXPECT_EQ(OnDisk("rig.WRK"), before);

    // Answering Yes on the way to another file does not lose the edit either.
    dialogs.shown.clear();
    Answer({kAnswerYes});
    Select("empty.WRK");
    EXPECT_EQ(dialogs.shown, (Shown{kSaveQuestion, kWriteProtected}));
    EXPECT_EQ(manager.ShownFile(), Path("rig.WRK"));
    EXPECT_EQ(Files()->FileName(), Path("rig.WRK"));
    EXPECT_TRUE(Pending());
}

// Appending one byte after the edit began makes rig.WRK break the length rule. Save then shows no
// dialog, writes nothing and keeps the edit pending.
TEST_F(DescriptionManagerTest, AFileThatBrokeTheLengthRuleMeanwhileIsSavedSilentlyNever)
{
    Edit("rig.WRK");
    Bytes grown = OnDisk("rig.WRK");
    grown.push_back(0);
    Write(show, "rig.WRK", grown);
    Answer({kAnswerYes});
    Click("Save");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(Pending());
    EXPECT_EQ(OnDisk("rig.WRK"), grown);
}

// After the lists moved away from the file being edited, the edit still belongs to that file:
// saving writes it there, and the lists stay where the user moved them.
struct MoveCase {
    // The name of the case.
    const char* name;
    bool changeDirectory; // else the filter
    // The answer given to the save question that the move asks.
    int answer;
    // Whether rig.WRK should hold kEditedRig afterwards.
    bool written;
    // Whether the edit, and with it rig.WRK as shown file, should survive the move.
    bool pending;
};

class DescriptionManagerMovingWithAnEdit : public DescriptionManagerTest,
                                           public testing::WithParamInterface<MoveCase> {};

// Changing the directory or the filter asks the save question once. Whatever the answer, the lists
// go where they were moved and no file is selected. With Cancel, rig.WRK stays shown with its edit
// pending; with Yes or No, nothing is shown.
TEST_P(DescriptionManagerMovingWithAnEdit, SettlesTheEditOfTheShownFileAndLeavesTheListsMoved)
{
    const MoveCase& move = GetParam();
    const Bytes before = OnDisk("rig.WRK");
    Edit("rig.WRK");
    Answer({move.answer});
    if (move.changeDirectory)
        MoveTo(other);
    else
        ChooseFilter(2);

    EXPECT_EQ(dialogs.shown, Shown{kSaveQuestion});
    EXPECT_EQ(Directories()->Directory(), move.changeDirectory ? other : show);
    EXPECT_EQ(Filter()->currentIndex(), move.changeDirectory ? 0 : 2);
    EXPECT_EQ(Listed(),
              (move.changeDirectory ? QStringList{"second.WRK", "strobe.FXT"}
                                    : QStringList{"long.FXT", "spot.FXT", "wash.fxt"}));
    EXPECT_TRUE(Files()->FileName().isEmpty());
    EXPECT_EQ(Pending(), move.pending);
    EXPECT_EQ(manager.ShownFile(), move.pending ? Path("rig.WRK") : QString());
    if (move.written)
        EXPECT_EQ(DescriptionOnDisk("rig.WRK"), kEditedRig);
    else
        EXPECT_EQ(OnDisk("rig.WRK"), before);
    // The work file in other is never touched by the edit.
    EXPECT_EQ(OnDisk("second.WRK", other), DataFile(0, "Second"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DescriptionManagerMovingWithAnEdit,
                         testing::Values(MoveCase{"DirectoryYes", true, kAnswerYes, true, false},
                                         MoveCase{"DirectoryNo", true, kAnswerNo, false, false},
                                         MoveCase{"DirectoryCancel", true, kAnswerCancel, false, true},
                                         MoveCase{"FilterYes", false, kAnswerYes, true, false},
                                         MoveCase{"FilterNo", false, kAnswerNo, false, false},
                                         MoveCase{"FilterCancel", false, kAnswerCancel, false, true}),
                         test::CaseName);

// Cancel keeps the edit through a move to other. Clear and typing still act on rig.WRK, and Save
// asks the overwrite question and writes "moved" into rig.WRK in show, not into any file of other.
TEST_F(DescriptionManagerTest, AnEditKeptThroughAMoveIsClearedAndSavedIntoTheShownFile)
{
    Edit("rig.WRK");
    Answer({kAnswerCancel});
    MoveTo(other);
    ASSERT_TRUE(Files()->FileName().isEmpty());
    Click("Clear");
    EXPECT_TRUE(BoxText().isEmpty());
    QTest::keyClicks(Box(), "moved");
    dialogs.shown.clear();
    Answer({kAnswerYes});
    Click("Save");
    EXPECT_EQ(dialogs.shown, Shown{kOverwriteQuestion});
    EXPECT_EQ(DescriptionOnDisk("rig.WRK"), "moved");
    EXPECT_EQ(OnDisk("second.WRK", other), DataFile(0, "Second"));
    EXPECT_FALSE(Pending());
}

// 90 characters wrap onto more than one line in the box, but only the Return key is stored as CR
// LF. The description on disk is the 90 'w' followed by "\r\nend".
TEST_F(DescriptionManagerTest, OnlyTypedBreaksAreStoredAsCrLf)
{
    Select("empty.WRK");
    const QString wrapped(90, 'w');
    QTest::keyClicks(Box(), wrapped);
    ASSERT_GT(Box()->document()->firstBlock().layout()->lineCount(), 1); // the box wrapped it
    QTest::keyClick(Box(), Qt::Key_Return);
    QTest::keyClicks(Box(), "end");
    Answer({kAnswerYes});
    Click("Save");
    EXPECT_EQ(datafile::Description(OnDisk("empty.WRK").data()), wrapped.toStdString() + "\r\nend");
}

// Under All, rack.bin takes a typed description as a work file does, and Save asks the overwrite
// question before writing it.
TEST_F(DescriptionManagerTest, ADataFileOfNeitherKindTakesADescriptionUnderAll)
{
    ChooseFilter(3);
    Select("rack.bin");
    QTest::keyClicks(Box(), "rack 2");
    Answer({kAnswerYes});
    Click("Save");
    EXPECT_EQ(dialogs.shown, Shown{kOverwriteQuestion});
    EXPECT_EQ(datafile::Description(OnDisk("rack.bin").data()), "rack 2");
}

} // namespace
} // namespace olk
