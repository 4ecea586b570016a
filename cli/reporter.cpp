/*
 * Reports an operation's messages, answered questions, transfer progress and result, either as
 * terminal text or as one JSON object per event line. TextReporter either redraws one progress
 * line in place or prints a line each time the percentage enters a new ten-percent step;
 * ProgressText keeps the start time and last step for both. JsonReporter opens each event with its
 * name and the port when there is one, and flushes after every line so a reader sees each event as
 * it comes. TransferStarted resets the clock and the step, and in JSON records the stage that
 * progress events repeat.
 */
#include "cli/reporter.h"

#include "cli/terminaltext.h"

#include <cmath>

namespace olk::cli {
namespace {

// A step of 10 prints at most eleven lines, 0 % to 100 %.
constexpr int kStepPercent = 10;

std::string Duration(double seconds)
{
    // Rounded to whole seconds, negatives taken as 0: 125.4 s gives "2:05".
    const long whole = seconds < 0 ? 0 : std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

const char* StageName(TransferStage stage)
{
    return stage == TransferStage::Receiving ? "receiving" : "sending";
}

} // namespace

void ProgressText::Start()
{
    start_ = std::chrono::steady_clock::now();
    // -1 matches no step, so the first figures, even at 0 %, print a line.
    lastStep_ = -1;
}

std::string ProgressText::InPlace(const TransferFigures& figures) const
{
    const int percent = figures.percent;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Elapsed time scaled by the share still to do: 30 s at 25 % gives 30 × 75 / 25 = 90 s,
    // "1:30"; at 0 % there is nothing to scale, so "-:--".
    const std::string left = percent > 0 ? Duration(elapsed * (100 - percent) / percent) : "-:--";
    char text[64];
    std::snprintf(text, sizeof text, "%3d %%  %u baud  %s left", percent, figures.rate, left.c_str());
    return text;
}

std::optional<std::string> ProgressText::NextStep(const TransferFigures& figures)
{
    // Integer division: 37 % gives step 3, printed as "30 %", and further figures up to 39 % print
    // nothing.
    const int step = figures.percent / kStepPercent;
    if (step == lastStep_)
        return std::nullopt;
    lastStep_ = step;
    return std::to_string(step * kStepPercent) + " %";
}

// The system's texts are plain ASCII; a file name in them is already in the terminal's encoding,
// but may hold controls.
void TextReporter::Message(const std::string& text)
{
    std::fprintf(out_, "%s\n", EscapeControls(text).c_str());
    std::fflush(out_);
}

void TextReporter::Answered(const std::string& question, bool yes)
{
    std::fprintf(out_, "%s %s\n", question.c_str(), yes ? "Yes" : "No");
    std::fflush(out_);
}

void TextReporter::TransferStarted(TransferStage)
{
    lineOpen_ = false;
    progress_.Start();
}

void TextReporter::Progress(const TransferFigures& figures)
{
    if (!progressLine_) {
        if (const auto step = progress_.NextStep(figures)) {
            std::fprintf(out_, "%s\n", step->c_str());
            std::fflush(out_);
        }
        return;
    }
    lineOpen_ = true;
    // The carriage return puts the cursor back at the line's start, so each figure overwrites the
    // last.
    std::fprintf(out_, "\r%s ", progress_.InPlace(figures).c_str());
    std::fflush(out_);
}

void TextReporter::TransferEnded()
{
    // Only an in-place line is left without its line feed; step lines end their own.
    if (!lineOpen_)
        return;
    lineOpen_ = false;
    std::fprintf(out_, "\n");
    std::fflush(out_);
}

JsonWriter JsonReporter::Begin(const char* event) const
{
    JsonWriter writer;
    writer.BeginObject().Key("event").String(event);
    if (port_)
        writer.Key("port").String(*port_);
    return writer;
}

void JsonReporter::Write(JsonWriter& event)
{
    // Write closes the object Begin opened, so each event takes exactly one Write.
    std::fputs(event.EndObject().Line().c_str(), out_);
    std::fflush(out_);
}

void JsonReporter::Message(const std::string& text)
{
    JsonWriter event = Begin("message");
    event.Key("text").String(text);
    Write(event);
}

void JsonReporter::Answered(const std::string& question, bool yes)
{
    JsonWriter event = Begin("question");
    event.Key("text").String(question).Key("answer").Bool(yes);
    Write(event);
}

void JsonReporter::TransferStarted(TransferStage stage)
{
    stage_ = stage;
    JsonWriter event = Begin("stage");
    event.Key("stage").String(StageName(stage));
    Write(event);
}

void JsonReporter::Progress(const TransferFigures& figures)
{
    JsonWriter event = Begin("progress");
    // The stage is the one the last TransferStarted recorded.
    event.Key("stage").String(StageName(stage_)).Key("percent").Number(figures.percent);
    event.Key("rate").Number(figures.rate).Key("done").Number(figures.done).Key("total").Number(figures.total);
    Write(event);
}

void JsonReporter::TransferEnded()
{
    JsonWriter event = Begin("stage");
    event.Key("stage").String("ended");
    Write(event);
}

void JsonReporter::Result(ResultCode code, const std::string& message, int exitStatus)
{
    JsonWriter event = Begin("result");
    event.Key("code").Number(CodeNumber(code)).Key("status").Number(exitStatus).Key("message");
    // No message text is written as null rather than "".
    if (message.empty())
        event.Null();
    else
        event.String(message);
    Write(event);
}

} // namespace olk::cli
