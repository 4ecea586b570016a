// The windows under a real window manager (tests/desktop/underwm.sh): what the user sees on the
// screen, and where a real click lands.
#include "app/mainmixer.h"
#include "desk/desksimulator.h"
#include "link/progressbar.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/testimages.h"
#include "ui_mainmixer.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace olk {
namespace {

// A list of 640 fixtures sent in slow pieces: the transfer outlasts anything the test does.
desk::DeskConfig LongTransferDesk()
{
    desk::DeskConfig config = desk::test::SlowListDesk();
    config.fixtures = desk::test::Library(640);
    return config;
}

// The share of the widget's own pixels that the screen shows differently where the widget stands.
double HiddenShare(QWidget& widget)
{
    const QImage own = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    const QImage seen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, origin.x(), origin.y(), own.width(), own.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    if (seen.size() != own.size())
        return 1.0;
    qsizetype differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            differing += own.pixel(x, y) != seen.pixel(x, y);
    return static_cast<double>(differing) / static_cast<double>(own.width() * own.height());
}

// A click the X server delivers to whatever window is on top at that point of the screen.
void ClickOnScreen(const QWidget& widget)
{
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    QProcess::execute("xdotool",
                      {"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
}

// The window the window manager gave the input to.
WId ActiveWindowOfTheManager()
{
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow"});
    xdotool.waitForFinished();
    return xdotool.readAllStandardOutput().trimmed().toULongLong();
}

QPushButton* ButtonCaptioned(QMessageBox& box, const QString& caption)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == caption)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

void SaveScreen(const char* name)
{
    const QByteArray directory = qgetenv("OLK_SHOTS_DIR");
    if (!directory.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(directory) + "/" + name);
}

TEST(WindowManagerTest, TheQuitQuestionDuringATransferShowsAboveTheProgressWindowAndTakesTheClick)
{
    desk::DeskSimulator desk(LongTransferDesk());
    test::LinkEnvironment environment({{"COM1", desk.DevicePath()}});
    TOLKmixer window(MainWindowStart{}); // the real message boxes
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.Form().ButtonInfo, Qt::LeftButton);
    TProgressione& progress = *window.Progress();
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));

    double hidden = 1.0;
    bool active = false;
    QTimer::singleShot(0, [&] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!question || !QTest::qWaitForWindowExposed(question))
            return;
        // The window manager places and stacks the new window a moment after it maps.
        if (!QTest::qWaitFor([&] { return HiddenShare(*question) < 0.01; }, 5000))
            hidden = HiddenShare(*question);
        else
            hidden = 0.0;
        active = QTest::qWaitFor([&] { return ActiveWindowOfTheManager() == question->winId(); }, 5000);
        SaveScreen("quit-question.png");
        ClickOnScreen(*ButtonCaptioned(*question, "&Yes"));
        // Should the click go astray, the question still ends, and the test fails below.
        QTimer::singleShot(5000, question, &QMessageBox::reject);
    });
    QTest::mouseClick(window.Form().Bye, Qt::LeftButton);

    EXPECT_LT(hidden, 0.01);
    EXPECT_TRUE(active);
    // The click answered Yes: the window quits, and the transfer with it.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.CurrentOperation(), nullptr);
}

} // namespace
} // namespace olk
