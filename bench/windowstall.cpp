/*
 * Measures how long the main window's user-interface thread stalls while a backup runs, started
 * the way a user would start it. BackupInTheWindow builds the window with recording dialogs and
 * lets it settle. It then chooses the backup operation, the rate and the file before handing the
 * window to StallWatch. StallWatch starts a 1 ms precise timer and presses Start from inside its
 * own event loop. Each tick records how late it came beyond the interval and collects distinct
 * progress-bar positions. The loop quits once Start has been pressed and the window no longer has
 * a current operation.
 */
#include "bench/windowstall.h"

#include "app/mainmixer.h"
#include "link/progressbar.h"
#include "tests/support/recordingdialogs.h"
#include "ui_mainmixer.h"

#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <set>

namespace olk::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTickInterval = std::chrono::milliseconds(1);
constexpr auto kSettleTime = std::chrono::milliseconds(300);

// Ticks on the user-interface thread from Start until the operation has ended and gone.
class StallWatch {
public:
    explicit StallWatch(TOLKmixer& window) : window_(window)
    {
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(kTickInterval);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { Tick(); });
    }

    WindowFigures Run()
    {
        const auto start = Clock::now();
        lastTick_ = start;
        ticker_.start();
        // Start is pressed from inside the nested loop, so the ticker is already being serviced by
        // then. started_ stops the null-operation test from ending the run before Start, when
        // there is no operation yet either.
        QTimer::singleShot(0, &window_, [this] {
            window_.StartClick();
            started_ = true;
        });
        loop_.exec();
        figures_.wall = Clock::now() - start;
        figures_.progressSteps = static_cast<int>(positions_.size());
        return figures_;
    }

private:
    void Tick()
    {
        const auto now = Clock::now();
        // The stall is how late this tick came: a tick arriving 51 ms after the previous one adds
        // 50 ms. Only the largest is kept.
        figures_.longestStall =
            std::max<std::chrono::duration<double>>(figures_.longestStall, now - lastTick_ - kTickInterval);
        lastTick_ = now;
        ++figures_.ticks;
        // A set keeps each position once, so progressSteps counts distinct positions seen,
        // including the starting one, not ticks.
        positions_.insert(window_.Progress()->Position());
        if (started_ && window_.CurrentOperation() == nullptr) {
            ticker_.stop();
            loop_.quit();
        }
    }

    TOLKmixer& window_;
    QTimer ticker_;
    QEventLoop loop_;
    Clock::time_point lastTick_;
    bool started_ = false;
    std::set<int> positions_;
    WindowFigures figures_;
};

} // namespace

WindowFigures BackupInTheWindow(uint32_t rate, const std::string& path)
{
    test::RecordingDialogs dialogs; // answers No to the edit question
    MainWindowStart start;
    start.dialogs = &dialogs;
    // F12 is always reported as not held.
    start.f12Held = [] { return false; };
    TOLKmixer window(start);
    window.show();
    // The window has painted itself for the first time long before a user can press Start.
    QEventLoop settle;
    QTimer::singleShot(kSettleTime, &settle, &QEventLoop::quit);
    settle.exec();
    window.SelectOperation(TOLKmixer::kBackupUserData);
    QComboBox& rates = *window.Form().ListaBaudRate;
    // The loop steps through the combo box items until the window reports the wanted rate; it
    // stops without changing anything if the rate is already selected. If no item matches, the
    // last item stays selected.
    for (int item = 0; item < rates.count() && window.SelectedBaudRate() != rate; ++item)
        rates.setCurrentIndex(item);
    window.Form().ReceiveFileEdit->setText(QString::fromStdString(path));
    WindowFigures figures = StallWatch(window).Run();
    // lastMessage is left at its default when the run showed no dialog.
    if (!dialogs.shown.empty())
        figures.lastMessage = dialogs.shown.back();
    return figures;
}

} // namespace olk::bench
