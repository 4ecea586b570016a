// olkmixer: the service utility's window.
#include "app/appearance.h"
#include "app/mainmixer.h"
#include "platform/endrequests.h"
#include "platform/standardstreams.h"

#include <QApplication>
#include <cstdlib>
#include <mutex>

namespace {

// The window that takes requests to end, while there is one; the watcher reaches it from its own
// thread, so the window leaves only under the lock.
std::mutex endRequestMutex;
olk::TOLKmixer* endRequestWindow = nullptr;

void ForwardEndRequest()
{
    const std::lock_guard lock(endRequestMutex);
    if (!endRequestWindow)
        std::_Exit(0); // no window yet, or none left: nothing is open that could be lost
    QMetaObject::invokeMethod(endRequestWindow, &olk::TOLKmixer::EndRequested, Qt::QueuedConnection);
}

void SetEndRequestWindow(olk::TOLKmixer* window)
{
    const std::lock_guard lock(endRequestMutex);
    endRequestWindow = window;
}

} // namespace

int main(int argc, char** argv)
{
    olk::SecureStandardStreams();
    // Before Qt starts threads of its own, which then leave the requests to the watcher.
    olk::WatchEndRequests(ForwardEndRequest);
    QApplication application(argc, argv);
    olk::ApplyAppearance(application);
    olk::MainWindowStart start;
    start.arguments = application.arguments().mid(1);
    olk::TOLKmixer window(start);
    SetEndRequestWindow(&window);
    window.show();
    const int status = application.exec();
    SetEndRequestWindow(nullptr);
    return status;
}
