#include "tests/support/linkenvironment.h"
#include "tests/support/wirebytes.h"
#include "userdata/replacingfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>

namespace olk {
namespace {

using test::Bytes;
using Opening = ReplacingFile::Opening;

class ReplacingFileTest : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return environment.Directory() + "/" + name; }
    std::vector<std::string> Files() const { return environment.FileNames(); }
    static void Put(ReplacingFile& file, const Bytes& bytes)
    {
        ASSERT_EQ(file::Write(file.Handle(), bytes.data(), bytes.size()), static_cast<long long>(bytes.size()));
    }

    test::LinkEnvironment environment;
};

// Until it is whole, a new file has no name: nothing half written ever carries the final one.
TEST_F(ReplacingFileTest, ANewNameAppearsOnlyOnCommitAndDiscardingLeavesNothing)
{
    {
        ReplacingFile file(PathOf("new.fxt"));
        ASSERT_EQ(file.Create(), Opening::Created);
        Put(file, Bytes(10, 1));
        EXPECT_TRUE(Files().empty());
        file.Discard();
        EXPECT_TRUE(Files().empty());
    }
    ReplacingFile file(PathOf("new.fxt"));
    ASSERT_EQ(file.Create(), Opening::Created);
    Put(file, Bytes(10, 1));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(test::ReadFile(PathOf("new.fxt")), Bytes(10, 1));
}

TEST_F(ReplacingFileTest, AnExistingFileStaysUntilTheNewOneIsCommitted)
{
    const std::string path = PathOf("show.wrk");
    test::WriteFile(path, Bytes(5, 9));
    chmod(path.c_str(), 0640);
    ReplacingFile file(path);
    ASSERT_EQ(file.Create(), Opening::Exists);
    ASSERT_EQ(file.CreateBeside(), Opening::Created);
    Put(file, Bytes(7, 2));
    EXPECT_EQ(test::ReadFile(path), Bytes(5, 9));
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(test::ReadFile(path), Bytes(7, 2));
    EXPECT_EQ(Files(), std::vector<std::string>{"show.wrk"});
    struct stat status {};
    stat(path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u); // the replacement keeps the old file's permissions
}

TEST_F(ReplacingFileTest, ADiscardedReplacementLeavesTheOldFileByteForByte)
{
    const std::string path = PathOf("show.wrk");
    test::WriteFile(path, Bytes(5, 9));
    ReplacingFile file(path);
    ASSERT_EQ(file.Create(), Opening::Exists);
    ASSERT_EQ(file.CreateBeside(), Opening::Created);
    Put(file, Bytes(700, 3));
    file.Discard();
    EXPECT_EQ(test::ReadFile(path), Bytes(5, 9));
    EXPECT_EQ(Files(), std::vector<std::string>{"show.wrk"});
}

TEST_F(ReplacingFileTest, APathThatCannotHoldAFileCannotBeCreated)
{
    test::WriteFile(PathOf("plain"), Bytes(1, 0));
    EXPECT_EQ(ReplacingFile(PathOf("plain/x.fxt")).Create(), Opening::CannotCreate);
    EXPECT_EQ(ReplacingFile(PathOf("none/x.fxt")).Create(), Opening::CannotCreate);
}

// A read-only medium is told apart from other failures; it needs a read-only mount, which only
// some machines allow a test to make.
TEST_F(ReplacingFileTest, AReadOnlyMediumIsWriteProtected)
{
    const std::string mountPoint = PathOf("readonly");
    std::filesystem::create_directory(mountPoint);
    if (mount("olktest", mountPoint.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "no read-only mount on this machine";
    EXPECT_EQ(ReplacingFile(mountPoint + "/x.fxt").Create(), Opening::WriteProtected);
    umount(mountPoint.c_str());
}

// A name is given only where no file stands, also one that appears there just as the name is
// chosen: that file stays as it is and the new one takes the next name.
TEST_F(ReplacingFileTest, ANewFileNamedOnCommitTakesTheFirstNameNoFileHolds)
{
    test::WriteFile(PathOf("b.wrk"), Bytes(3, 7));
    const auto nameFor = [this](int number) {
        std::string path = PathOf(number == 1 ? "b.wrk" : "b-" + std::to_string(number) + ".wrk");
        if (number == 2)
            test::WriteFile(path, Bytes(4, 8)); // another writer takes the name first
        return path;
    };
    ReplacingFile file(PathOf("unnamed.wrk"));
    ASSERT_EQ(file.CreateNew(), Opening::Created);
    Put(file, Bytes(10, 1));
    EXPECT_EQ(Files(), std::vector<std::string>{"b.wrk"});
    ASSERT_TRUE(file.CommitNamed(nameFor));
    EXPECT_EQ(file.Path(), PathOf("b-3.wrk"));
    EXPECT_EQ(test::ReadFile(PathOf("b.wrk")), Bytes(3, 7));
    EXPECT_EQ(test::ReadFile(PathOf("b-2.wrk")), Bytes(4, 8));
    EXPECT_EQ(test::ReadFile(PathOf("b-3.wrk")), Bytes(10, 1));
    EXPECT_EQ(Files(), (std::vector<std::string>{"b-2.wrk", "b-3.wrk", "b.wrk"}));
}

// A name that fails for any other reason than a file there fails every name: the search ends.
TEST_F(ReplacingFileTest, ANewFileThatCannotBeNamedIsLeftNowhere)
{
    int asked = 0;
    ReplacingFile file(PathOf("unnamed.wrk"));
    ASSERT_EQ(file.CreateNew(), Opening::Created);
    Put(file, Bytes(10, 1));
    EXPECT_FALSE(file.CommitNamed([&](int) {
        ++asked;
        return PathOf("missing/b.wrk");
    }));
    file.Discard();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace olk
