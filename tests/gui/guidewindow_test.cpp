// Help > Contents: the user guide with its pictures, found beside the program, or a message that
// says where it should have been.
#include "app/guidewindow.h"
#include "app/mainmixer.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/recordingdialogs.h"
#include "ui_mainmixer.h"

#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace olk {
namespace {

// The pictures the document names, as they are written in the guide.
QStringList ImageNames(const QTextDocument& document)
{
    // Walks every fragment of every block in document order, so the list follows the guide and a
    // picture used twice appears twice.
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat())
                names << fragment.fragment().charFormat().toImageFormat().name();
    return names;
}

// What the document loads for a picture, read as an image.
QImage LoadedImage(QTextDocument& document, const QString& name)
{
    // The document may hand the picture back as a pixmap, an image or raw bytes. Each is turned
    // into a QImage, so a null result means it loaded in none of these forms.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    switch (resource.typeId()) {
    case QMetaType::QPixmap: return resource.value<QPixmap>().toImage();
    case QMetaType::QImage: return resource.value<QImage>();
    default: return QImage::fromData(resource.toByteArray());
    }
}

// Each test opens its own main window. Its dialogs are recorded in dialogs rather than shown, and
// the test environment also provides the temporary directory for the prefix tests.
class GuideWindowTest : public testing::Test {
protected:
    std::unique_ptr<TOLKmixer> Open(const QString& programDirectory)
    {
        MainWindowStart start;
        start.dialogs = &dialogs;
        // With F12 held the window lists every port name without probing any, so opening it needs
        // no device and shows no port warning.
        start.f12Held = [] { return true; };
        start.programDirectory = programDirectory;
        return std::make_unique<TOLKmixer>(start);
    }

    test::LinkEnvironment environment;
    test::RecordingDialogs dialogs;
};

// The program of the build tree finds the source tree's guide; every picture in it loads.
TEST_F(GuideWindowTest, ContentsShowsTheGuideFromItsTitleWithEveryPicture)
{
    auto window = Open(OLK_PROGRAM_DIRECTORY);
    window->Form().Contents1->trigger();

    TGuideWindow* guide = window->GuideWindow();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
    QTextDocument& document = *guide->Browser()->document();
    EXPECT_EQ(document.begin().text(), "OLKmixer user guide");
    EXPECT_EQ(document.begin().blockFormat().headingLevel(), 1);
    const QStringList images = ImageNames(document);
    // A lower bound rather than an exact count: a guide whose pictures disappear from the document
    // fails, but adding pictures does not.
    EXPECT_GE(images.size(), 10);
    for (const QString& name : images)
        EXPECT_FALSE(LoadedImage(document, name).isNull()) << name.toStdString();
}

TEST_F(GuideWindowTest, ContentsAgainRaisesTheSameWindow)
{
    auto window = Open(OLK_PROGRAM_DIRECTORY);
    window->Form().Contents1->trigger();
    TGuideWindow* first = window->GuideWindow();
    // Hiding leaves the guide window alive, so the second trigger must show this same object again
    // rather than make a new one.
    first->hide();
    window->Form().Contents1->trigger();
    EXPECT_EQ(window->GuideWindow(), first);
    EXPECT_TRUE(first->isVisible());
}

// A guide beside an installed program, in a prefix of its own.
TEST_F(GuideWindowTest, AnInstalledProgramShowsTheGuideOfItsPrefix)
{
    // Mirrors an installed layout: the program in prefix/bin and the guide in
    // prefix/share/doc/olkmixer, with its pictures under images/ next to guide.md.
    const std::filesystem::path prefix = environment.Directory() + "/opt";
    const std::filesystem::path docs = prefix / "share/doc/olkmixer";
    std::filesystem::create_directories(docs / "images");
    std::filesystem::create_directories(prefix / "bin");
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString((docs / "images/desk.png").string())));
    // The heading "# Stage two" becomes the first block's text without its marker, and the picture
    // is named by the path relative to the guide.
    std::ofstream(docs / "guide.md") << "# Stage two\n\nThe desk:\n\n![A desk](images/desk.png)\n";

    auto window = Open(QString::fromStdString((prefix / "bin").string()));
    window->Form().Contents1->trigger();

    ASSERT_NE(window->GuideWindow(), nullptr);
    QTextDocument& document = *window->GuideWindow()->Browser()->document();
    EXPECT_EQ(document.begin().text(), "Stage two");
    EXPECT_EQ(ImageNames(document), QStringList{"images/desk.png"});
    // The 6 by 4 size shows that the picture loaded is the file written above.
    EXPECT_EQ(LoadedImage(document, "images/desk.png").size(), QSize(6, 4));
}

TEST_F(GuideWindowTest, AMissingGuideIsAWarningThatSaysWhereItBelongs)
{
    const std::string prefix = environment.Directory() + "/usr";
    // Only bin is created, so the guide is missing. No guide window is made, and the one warning
    // names the full path the guide was expected at, under the prefix.
    std::filesystem::create_directories(prefix + "/bin");
    auto window = Open(QString::fromStdString(prefix + "/bin"));
    window->Form().Contents1->trigger();

    EXPECT_EQ(window->GuideWindow(), nullptr);
    EXPECT_EQ(dialogs.shown,
              std::vector<std::string>{"Warning: The user guide cannot be found.\nIt belongs in " + prefix +
                                       "/share/doc/olkmixer/guide.md"});
}

} // namespace
} // namespace olk
