/*
 * Implements each window interface as a small private struct that holds a reference back to one
 * RecordingViews, so every call lands in the same ordered log and, where it shows something, in a
 * public field a test can read. Targets and AsViews hand these views to the code under test. The
 * end-of-operation notice and Cancel are posted to the event loop instead of acted on at once, so
 * they run on the loop's thread in order with the work already queued. Handling the notice quits
 * the loop, which ends RunUntilEnded.
 */
#include "tests/support/recordingviews.h"

namespace olk::test {
namespace {

const char* CursorName(Cursor cursor)
{
    switch (cursor) {
    case Cursor::Arrow: return "arrow";
    case Cursor::HourGlass: return "hourglass";
    case Cursor::AppStart: return "appstart";
    }
    // Reached only for a value outside the enumerators, so a bad cursor still shows in the log.
    return "?";
}

} // namespace

// One struct serves both captions: the control name prefixes the log entry, and target is the
// field it keeps, so a caption set to X records mixerName=X.
struct RecordingViews::Caption : CaptionView {
    Caption(RecordingViews& owner, std::string control, std::string& target)
        : views(owner),
          name(std::move(control)),
          value(target)
    {
    }
    void SetCaption(const std::string& text) override
    {
        value = text;
        views.Record(name + "=" + text);
    }
    RecordingViews& views;
    std::string name;
    std::string& value;
};

struct RecordingViews::Bar : BaudBarView {
    explicit Bar(RecordingViews& owner) : views(owner) {}
    // The rate is logged in decimal, so 9600 records greenBar=9600; ShowIdle records
    // greenBar=idle, and both values are also kept in baudBar.
    void ShowRate(uint32_t rate) override { Show(std::to_string(rate)); }
    void ShowIdle() override { Show("idle"); }
    void Show(const std::string& state)
    {
        views.baudBar = state;
        views.Record("greenBar=" + state);
    }
    RecordingViews& views;
};

struct RecordingViews::Window : MainWindowView {
    explicit Window(RecordingViews& owner) : views(owner) {}
    void Repaint() override { views.Record("mainWindow.repaint"); }
    void SetRelease(const std::string& text) override
    {
        views.release = text;
        views.Record("release=" + text);
    }
    void ClearChainFlag() override
    {
        views.chainCleared = true;
        views.Record("chain.clear");
    }
    void SetRefreshListFlag() override
    {
        views.refreshListFlag = true;
        views.Record("refreshList");
    }
    void ShowReceivedDescription(const std::string& text) override
    {
        views.receivedDescription = text;
        views.Record("receivedDescription=" + text);
    }
    void PrepareDescriptionEditor(int fileHandle, const std::string& description) override
    {
        views.editorHandle = fileHandle;
        views.Record("editor.prepare=" + description);
    }
    void ShowDescriptionEditor() override
    {
        views.Record("editor.show");
        // Plays the user only when a test has set the hook, passing the handle from the last
        // PrepareDescriptionEditor, or -1 if none came first.
        if (views.onEditDescription)
            views.onEditDescription(views.editorHandle);
    }
    void FreeDescriptionEditor() override { views.Record("editor.free"); }
    void PostOperationEnded() override
    {
        // Posting lets the notice be handled on the loop after the work already queued; Quit then
        // ends the Run inside RunUntilEnded.
        views.loop.Post([this] {
            ++views.endedNotices;
            views.Record("ended");
            views.loop.Quit();
        });
    }
    RecordingViews& views;
};

struct RecordingViews::Progress : ProgressView {
    explicit Progress(RecordingViews& owner) : views(owner) {}
    // The thread is kept so PressCancel has one to terminate.
    void AttachThread(ProtocolloMixer* thread) override { views.attached = thread; }
    void SetCaption(const std::string& text) override { views.Record("progress.caption=" + text); }
    void SetPosition(int position) override
    {
        views.progressPosition = position;
        views.Record("progress.position=" + std::to_string(position));
    }
    // Bar and Cancel visibility and repaints are accepted but not recorded.
    void SetBarVisible(bool) override {}
    void SetCancelVisible(bool) override {}
    void Show() override
    {
        views.progressVisible = true;
        views.Record("progress.show");
    }
    void Hide() override
    {
        views.progressVisible = false;
        views.Record("progress.hide");
    }
    void Repaint() override {}
    RecordingViews& views;
};

struct RecordingViews::Cursors : CursorView {
    explicit Cursors(RecordingViews& owner) : views(owner) {}
    void SetCursor(Cursor cursor) override { views.Record(std::string("cursor=") + CursorName(cursor)); }
    RecordingViews& views;
};

// Each view keeps a reference to this object, so the views work only while it stays where it was
// built; the shared pointers keep the views alive for this object's whole life.
RecordingViews::RecordingViews()
    : mixerNameView_(std::make_shared<Caption>(*this, "mixerName", mixerName)),
      baudValueView_(std::make_shared<Caption>(*this, "baudValue", baudValue)),
      barView_(std::make_shared<Bar>(*this)),
      windowView_(std::make_shared<Window>(*this)),
      progressView_(std::make_shared<Progress>(*this)),
      cursorView_(std::make_shared<Cursors>(*this))
{
    // Dialogs go into the same log with a dialog prefix, in order among the other calls.
    dialogs.onShow = [this](const std::string& entry) { Record("dialog " + entry); };
}

DisplayTargets RecordingViews::Targets()
{
    return DisplayTargets{*mixerNameView_, *windowView_, *barView_, *baudValueView_};
}

Views RecordingViews::AsViews()
{
    return Views{loop, *progressView_, dialogs, *cursorView_};
}

bool RecordingViews::RunUntilEnded(std::chrono::milliseconds timeout)
{
    return loop.Run(timeout);
}

void RecordingViews::PressCancel()
{
    // Posting makes the cancel happen on the loop's thread; when no thread was attached, it is
    // only recorded.
    loop.Post([this] {
        Record("cancel");
        if (attached)
            attached->Terminate();
    });
}

void RecordingViews::Record(const std::string& entry)
{
    log.push_back(entry);
    // The hook runs at once, after the entry is already in the log.
    if (onRecord)
        onRecord(entry);
}

std::vector<std::string> RecordingViews::Matching(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const auto& entry : log)
        if (entry.rfind(prefix, 0) == 0)
            found.push_back(entry);
    return found;
}

} // namespace olk::test
