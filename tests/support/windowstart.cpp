/*
 * Starts an operation in the order the windows use (Prepare, then the beforeStart hook, then the
 * start) and runs the views' loop until the end notice, gathering the codes.
 */
#include "tests/support/windowstart.h"

#include <gtest/gtest.h>

namespace olk::test {

void StartAsTheWindows(ProtocolloMixer& operation, const WindowStart& start)
{
    // Prepare is never called for Takes::Nothing; only a File whose Prepare returned 0 keeps the
    // start from happening.
    const bool prepared = start.takes == Takes::Nothing || operation.Prepare(start.argument) != 0;
    if (start.beforeStart)
        start.beforeStart();
    if (prepared || start.takes == Takes::FixtureName)
        operation.StartOperation(true);
}

OperationEnd RunAsTheWindows(OperationPtr<ProtocolloMixer> operation, RecordingViews& views, const WindowStart& start)
{
    StartAsTheWindows(*operation, start);
    OperationEnd end;
    end.ended = views.RunUntilEnded(start.timeout);
    end.resultCode = CodeNumber(operation->BodyCode());
    end.reportedCode = CodeNumber(operation->ReportedCode());
    return end;
}

int ReportedCode(const OperationEnd& end)
{
    EXPECT_TRUE(end.ended) << "the end-of-operation notice did not come";
    return end.reportedCode;
}

} // namespace olk::test
