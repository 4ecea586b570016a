#include "cli/terminalviews.h"

#include "cli/descriptiontext.h"
#include "cli/terminaltext.h"
#include "link/dialogmessage.h"
#include "link/protocollomixer.h"
#include "link/resultcodes.h"
#include "userdata/datafile.h"

#include <cstdlib>
#include <iostream>

namespace olk::cli {

TerminalViews::TerminalViews(Reporter& reporter, std::FILE* messages, bool interactive)
    : reporter_(reporter),
      messages_(messages),
      interactive_(interactive)
{
}

DisplayTargets TerminalViews::Targets()
{
    return DisplayTargets{mixerNameView_, window_, bar_, baudValueView_};
}

Views TerminalViews::AsViews()
{
    return Views{loop_, progress_, dialogs_, cursors_};
}

void TerminalViews::AnswerYesWithoutTerminal(const std::string& question)
{
    flagAnswers_[question] = true;
}

void TerminalViews::AnswerAlways(const std::string& question, bool yes)
{
    fixedAnswers_[question] = yes;
}

void TerminalViews::SetDescriptionToStore(std::optional<std::string> editedText)
{
    descriptionToStore_ = std::move(editedText);
}

void TerminalViews::BeginOperation()
{
    ended_ = false;
    declined_ = false;
}

void TerminalViews::RunUntilEnded()
{
    while (!ended_)
        loop_.Run();
}

bool TerminalViews::SetRunning(ProtocolloMixer* operation)
{
    const std::lock_guard lock(runningMutex_);
    running_ = cancelRequested_ ? nullptr : operation;
    return !cancelRequested_ || !operation;
}

void TerminalViews::CancelFromNowOn()
{
    const std::lock_guard lock(runningMutex_);
    cancelRequested_ = true;
    if (running_)
        running_->Terminate();
}

bool TerminalViews::CancelRunning()
{
    const std::lock_guard lock(runningMutex_);
    if (!running_ || asking_)
        return false;
    cancelRequested_ = true;
    running_->Terminate();
    return true;
}

void TerminalViews::Window::PostOperationEnded()
{
    owner.loop_.Post([this] {
        owner.ended_ = true;
        owner.loop_.Quit();
    });
}

int TerminalViews::TerminalDialogs::Show(const std::string& text, DialogKind, DialogButtons buttons)
{
    owner.EndProgress();
    const auto choices = ButtonsOf(buttons);
    if (choices.size() == 1) {
        owner.PrintMessage(text);
        return choices.front().answer;
    }
    const bool yes = owner.Ask(text);
    if (!yes)
        owner.declined_ = true;
    return yes ? kAnswerYes : kAnswerNo;
}

void TerminalViews::PrintMessage(const std::string& text)
{
    reporter_.Message(text);
}

void TerminalViews::PrintHint(const std::string& text)
{
    PrintMessage("olkmixer-cli: " + text);
}

bool TerminalViews::Ask(const std::string& question)
{
    if (const auto fixed = fixedAnswers_.find(question); fixed != fixedAnswers_.end() || !interactive_) {
        const bool yes = fixed != fixedAnswers_.end() ? fixed->second : flagAnswers_.count(question) != 0;
        reporter_.Answered(question, yes);
        return yes;
    }
    return AskAtTerminal(question);
}

bool TerminalViews::AskAtTerminal(const std::string& question)
{
    std::fprintf(messages_, "%s [y/N] ", question.c_str());
    std::fflush(messages_);
    SetAsking(true);
    std::string answer;
    std::getline(std::cin, answer);
    SetAsking(false);
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

void TerminalViews::SetAsking(bool asking)
{
    const std::lock_guard lock(runningMutex_);
    asking_ = asking;
}

// The editor of a backup, without its window: the text given for it, or else typed at the
// terminal, goes into the open file.
void TerminalViews::StoreDescription()
{
    const std::optional<std::string> text = descriptionToStore_ ? descriptionToStore_ : TypedDescription();
    if (!text || datafile::StoreDescription(editorHandle_, *text))
        return;
    descriptionLost_ = true;
    PrintMessage(FindResultMessage(result::kWriteError)->text);
}

// The editor at a terminal: the desk's description is shown, and the lines typed up to a line
// holding only a dot, or up to the end of the input, replace it. Nothing typed keeps it, as
// leaving the window's editor unedited does; a text the field cannot hold whole is asked again.
std::optional<std::string> TerminalViews::TypedDescription()
{
    if (!interactive_)
        return std::nullopt;
    if (receivedDescription_.empty())
        std::fprintf(messages_, "The desk's description is empty.\n");
    else
        std::fprintf(messages_, "The desk's description:\n%s\n",
                     ForTerminal(WithTerminalBreaks(receivedDescription_)).c_str());
    for (;;) {
        std::fprintf(messages_,
                     "Type the new one and end it with a line holding only a dot (at most 127\n"
                     "bytes as stored; a line break takes two; nothing typed keeps the desk's):\n");
        std::fflush(messages_);
        const std::string typed = ReadLinesUpToADot();
        if (typed.empty())
            return std::nullopt;
        if (auto edited = EditedDescription(typed))
            return edited;
        std::fprintf(messages_, "That holds more than the 127 bytes a description keeps.\n");
        if (!std::cin)
            return std::nullopt;
    }
}

// The typed lines joined by line feeds, without the dot that ended them.
std::string TerminalViews::ReadLinesUpToADot()
{
    SetAsking(true);
    std::string typed;
    bool first = true;
    for (std::string line; std::getline(std::cin, line); first = false) {
        if (line == ".")
            break;
        if (!first)
            typed += '\n';
        typed += line;
    }
    SetAsking(false);
    return typed;
}

void TerminalViews::Progress::SetCaption(const std::string& text)
{
    owner.stage_ = text == kReceivingText ? TransferStage::Receiving : TransferStage::Sending;
}

void TerminalViews::StartProgress()
{
    progressShown_ = true;
    progressPrinted_ = false;
    figures_ = TransferFigures{};
    reporter_.TransferStarted(stage_);
}

// Nothing is told before the first byte of the transfer has moved, so an operation that ends
// before it (a desk that does not answer, a refused rate) leaves no progress behind.
void TerminalViews::ShowPosition(int position)
{
    if (!progressShown_ || (position == 0 && !progressPrinted_))
        return;
    progressPrinted_ = true;
    figures_.percent = position;
    figures_.rate = static_cast<uint32_t>(std::strtoul(baudValue_.c_str(), nullptr, 10));
    reporter_.Progress(figures_);
}

void TerminalViews::EndProgress()
{
    if (!progressShown_)
        return;
    progressShown_ = false;
    reporter_.TransferEnded();
}

} // namespace olk::cli
