#pragma once
// The views of the terminal front end: messages and progress told through a Reporter, questions
// at the terminal (or answered by flags when there is none), and the description editor of a
// backup as a text given beforehand or typed at the terminal.
#include "cli/interrupts.h"
#include "cli/reporter.h"
#include "link/eventloop.h"
#include "link/views.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace olk::cli {

class TerminalViews final : public Cancellable {
public:
    // interactive: questions are asked, and a description typed, at the terminal, on messages.
    TerminalViews(Reporter& reporter, std::FILE* messages, bool interactive);

    DisplayTargets Targets();
    Views AsViews();
    MessageDialogs& Dialogs() { return dialogs_; }

    // Without a terminal, a question whose text is listed here is answered Yes; any other No.
    void AnswerYesWithoutTerminal(const std::string& question);
    // A question answered so whether or not there is a terminal.
    void AnswerAlways(const std::string& question, bool yes);

    // What the description editor of a backup stores: an edited text (its lines, each followed
    // by CR LF, in Windows-1252), or nothing, for a text typed at the terminal once the
    // description question is answered Yes there.
    void SetDescriptionToStore(std::optional<std::string> editedText);

    // Called before each operation: its end has not come, no question of it was declined.
    void BeginOperation();
    // Runs the user-interface loop until the end-of-operation notice.
    void RunUntilEnded();

    // The operation that Ctrl-C cancels while it runs; null once it has ended. False, and the
    // operation is not to start, when a cancel has come already.
    bool SetRunning(ProtocolloMixer* operation);
    // Cancel, as the progress window's button, from any thread: stops the running operation.
    // False when none runs, or when it waits for an answer at the terminal, which no Cancel
    // reaches.
    bool CancelRunning() override;
    // Cancel for one desk of several: stops the operation that runs, and any that was still to
    // start.
    void CancelFromNowOn();

    const std::string& MixerName() const { return mixerName_; }
    const std::string& Release() const { return release_; }
    // True when a question of the current operation was answered No.
    bool Declined() const { return declined_; }
    // True when a description given for a backup could not be written into its file.
    bool DescriptionLost() const { return descriptionLost_; }

    // One line after the system's own message that tells the technician what lay behind it.
    void PrintHint(const std::string& text);
    Reporter& Report() { return reporter_; }

private:
    struct Caption : CaptionView {
        explicit Caption(std::string& target) : value(target) {}
        void SetCaption(const std::string& text) override { value = text; }
        std::string& value;
    };
    struct Bar : BaudBarView {
        void ShowRate(uint32_t) override {}
        void ShowIdle() override {}
    };
    struct Window : MainWindowView {
        explicit Window(TerminalViews& views) : owner(views) {}
        void Repaint() override {}
        void SetRelease(const std::string& text) override { owner.release_ = text; }
        void PostOperationEnded() override;
        // A restore follows its backup only when the backup's exit status says it was done.
        void ClearChainFlag() override {}
        // Every command ends with its operation: no list is requested after it.
        void SetRefreshListFlag() override {}
        // A terminal has no description box.
        void ShowReceivedDescription(const std::string&) override {}
        void PrepareDescriptionEditor(int fileHandle, const std::string& description) override
        {
            owner.editorHandle_ = fileHandle;
            owner.receivedDescription_ = description;
        }
        void ShowDescriptionEditor() override { owner.StoreDescription(); }
        void FreeDescriptionEditor() override {}
        TerminalViews& owner;
    };
    struct Progress : ProgressView {
        explicit Progress(TerminalViews& views) : owner(views) {}
        void AttachThread(ProtocolloMixer*) override {}
        void SetCaption(const std::string& text) override;
        void SetAmount(uint64_t done, uint64_t total) override
        {
            owner.figures_.done = done;
            owner.figures_.total = total;
        }
        void SetPosition(int position) override { owner.ShowPosition(position); }
        void SetBarVisible(bool) override {}
        void SetCancelVisible(bool) override {}
        void Show() override { owner.StartProgress(); }
        void Hide() override { owner.EndProgress(); }
        void Repaint() override {}
        TerminalViews& owner;
    };
    struct TerminalDialogs : MessageDialogs {
        explicit TerminalDialogs(TerminalViews& views) : owner(views) {}
        int Show(const std::string& text, DialogKind kind, DialogButtons buttons) override;
        TerminalViews& owner;
    };
    struct Cursors : CursorView {
        void SetCursor(Cursor) override {}
    };

    void StartProgress();
    void ShowPosition(int position);
    void EndProgress();
    bool Ask(const std::string& question);
    bool AskAtTerminal(const std::string& question);
    void SetAsking(bool asking);
    void PrintMessage(const std::string& text);
    void StoreDescription();
    std::optional<std::string> TypedDescription();
    std::string ReadLinesUpToADot();

    Reporter& reporter_;
    std::FILE* messages_;
    bool interactive_;
    std::map<std::string, bool> flagAnswers_;
    std::map<std::string, bool> fixedAnswers_;
    std::optional<std::string> descriptionToStore_;
    int editorHandle_ = -1;
    std::string receivedDescription_; // as the desk sent it, in Windows-1252
    std::string mixerName_;
    std::string release_;
    std::string baudValue_;
    bool declined_ = false;
    bool descriptionLost_ = false;
    bool ended_ = false;
    bool progressShown_ = false;
    bool progressPrinted_ = false; // a position has been shown since the progress started
    TransferStage stage_ = TransferStage::Receiving;
    TransferFigures figures_;
    mutable std::mutex runningMutex_; // Ctrl-C arrives on a thread of its own
    ProtocolloMixer* running_ = nullptr;
    bool cancelRequested_ = false;
    bool asking_ = false;
    EventLoop loop_;
    Caption mixerNameView_{mixerName_};
    Caption baudValueView_{baudValue_};
    Bar bar_;
    Window window_{*this};
    Progress progress_{*this};
    TerminalDialogs dialogs_{*this};
    Cursors cursors_;
};

} // namespace olk::cli
