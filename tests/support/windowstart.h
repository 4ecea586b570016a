#pragma once
// An operation started as the windows start it, then the user-interface loop run against the
// recording views until its end-of-operation notice has been handled.
#include "link/protocollomixer.h"
#include "tests/support/recordingviews.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace olk::test {

// What an operation is handed before its start, which decides how the windows start it.
enum class Takes {
    Nothing,     // started at once
    File,        // Prepare opens or reads the file; a refusal has reported already and nothing starts
    FixtureName, // Prepare stores the name and the start follows, whatever it returned
};

struct WindowStart {
    WindowStart(Takes what = Takes::Nothing, std::string given = {},
                std::chrono::milliseconds limit = std::chrono::seconds(20))
        : takes(what),
          argument(std::move(given)),
          timeout(limit)
    {
    }

    Takes takes;
    std::string argument;
    std::chrono::milliseconds timeout; // how long the loop waits for the end-of-operation notice
    uint32_t baud = 0;                 // the rate chosen in the window, 0 for automatic; a firmware upload has none
    // Runs between Prepare and the start, as another program changing the file meanwhile would.
    std::function<void()> beforeStart;
};

struct OperationEnd {
    bool ended = false; // the notice was handled within the timeout
    int resultCode = -1;
    int reportedCode = -1;
};

void StartAsTheWindows(ProtocolloMixer& operation, const WindowStart& start);

OperationEnd RunAsTheWindows(OperationPtr<ProtocolloMixer> operation, RecordingViews& views, const WindowStart& start);

// The same for an operation the windows make on COM1, given the arguments its constructor takes
// after the views.
template <typename Operation, typename... Extra>
OperationEnd RunOnCom1(RecordingViews& views, const WindowStart& start, Extra&... extra)
{
    if constexpr (std::is_constructible_v<Operation, std::string, const DisplayTargets&, const Views&, Extra&...>)
        return RunAsTheWindows(MakeOperation<Operation>("COM1", views.Targets(), views.AsViews(), extra...), views,
                               start);
    else
        return RunAsTheWindows(MakeOperation<Operation>("COM1", start.baud, views.Targets(), views.AsViews(), extra...),
                               views, start);
}

// The code the operation reported; the test fails when the notice did not come.
int ReportedCode(const OperationEnd& end);

} // namespace olk::test
