// The default-directory dialog's logic without a toolkit: a recording form in place of its label
// and buttons, and a directory list that stands where a test says.
#include "forms/choosedirectorylogic.h"

#include "tests/support/recordingform.h"

#include <gtest/gtest.h>

#include <set>

namespace olk {
namespace {

using Texts = std::vector<std::string>;

// The directory list moves only to the directories that exist.
class RecordingDirectoryWindow : public ChooseDirectoryShell {
public:
    std::string ListedDirectory() const override { return listed; }
    void MoveListTo(const std::string& path) override
    {
        if (existing.contains(path))
            listed = path;
    }
    void Hide() override { hidden = true; }

    std::set<std::string> existing{"/home/user", "/home/user/shows", "/media/stick"};
    std::string listed = "/home/user";
    bool hidden = false;
};

class ChooseDirectoryLogicTest : public testing::Test {
protected:
    ChooseDirectoryLogicTest() { dialog.Open(); }

    test::RecordingForm form{test::RecordingForm::Controls{{"Directory", {}}, {"Ok", {}}, {"None", {}}}};
    RecordingDirectoryWindow window;
    Texts stored;
    ChooseDirectoryLogic dialog{form, window, [this](const std::string& path) { stored.push_back(path); }};
};

TEST_F(ChooseDirectoryLogicTest, OpensNamingWhereTheListStandsWhichOkStores)
{
    EXPECT_EQ(form["Directory"].text, "/home/user");
    dialog.OkClick();
    EXPECT_TRUE(window.hidden);
    EXPECT_EQ(stored, Texts{"/home/user"});
}

// Where the list goes, the label follows, and a path that does not exist leaves both.
TEST_F(ChooseDirectoryLogicTest, TheLabelNamesWhereTheListStands)
{
    const std::pair<const char*, const char*> moves[] = {
        {"/home/user/shows", "/home/user/shows"},
        {"/gone", "/home/user/shows"},
        {"/media/stick", "/media/stick"},
    };
    for (const auto& [path, shown] : moves) {
        SCOPED_TRACE(path);
        dialog.SetDirectory(path);
        EXPECT_EQ(dialog.ShownDirectory(), shown);
        EXPECT_EQ(form["Directory"].text, shown);
    }
    window.listed = "/home/user";
    dialog.DirectoryListBoxClick();
    EXPECT_EQ(form["Directory"].text, "/home/user");
    EXPECT_TRUE(stored.empty());
}

// None clears the default and the label; reopening without a default names where the list stood.
TEST_F(ChooseDirectoryLogicTest, NoneClearsAndReopeningWithoutADefaultShowsWhereTheListStood)
{
    dialog.SetDirectory("/home/user/shows");
    dialog.NoneClick();
    EXPECT_TRUE(window.hidden);
    EXPECT_EQ(stored, Texts{""});
    EXPECT_EQ(form["Directory"].text, "");
    EXPECT_EQ(dialog.ShownDirectory(), "");

    dialog.SetDirectory("");
    EXPECT_EQ(form["Directory"].text, "/home/user/shows");
    dialog.OkClick();
    EXPECT_EQ(stored, Texts({"", "/home/user/shows"}));
}

} // namespace
} // namespace olk
