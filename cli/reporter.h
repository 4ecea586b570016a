#pragma once
// Where the command line tells what an operation shows: the system's messages, the answers given
// to its questions, its progress and its result. On a terminal that is text (TextReporter); for
// a program that reads it, one JSON object a line (JsonReporter).
#include "cli/jsonwriter.h"
#include "link/resultcodes.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace olk::cli {

// What a transfer has moved: the percentage the progress window shows, the line rate, and the
// blocks (for firmware, the bytes) done and in all.
struct TransferFigures {
    int percent = 0;
    uint32_t rate = 0;
    uint64_t done = 0;
    uint64_t total = 0;
};

// How a transfer's progress reads as text: a line for a display that rewrites it in place (the
// percentage, the line rate and the time left), or, where every line stays, a line at each 10 %.
class ProgressText {
public:
    // A transfer starts now.
    void Start();
    // "  42 %  57600 baud  0:13 left"; "-:--" before the first percent.
    std::string InPlace(const TransferFigures& figures) const;
    // "40 %" when the figures reach a 10 % step not told yet, else nothing.
    std::optional<std::string> NextStep(const TransferFigures& figures);

private:
    std::chrono::steady_clock::time_point start_;
    int lastStep_ = -1;
};

// Which way a transfer runs, from the desk or to it.
enum class TransferStage { Receiving, Sending };

class Reporter {
public:
    virtual ~Reporter() = default;
    // A message of the system, or a line of the command line's own about what lay behind one;
    // UTF-8, its controls not yet escaped.
    virtual void Message(const std::string& text) = 0;
    // A question that was answered without being asked at the terminal.
    virtual void Answered(const std::string& question, bool yes) = 0;
    virtual void TransferStarted(TransferStage stage) = 0;
    // Only once the transfer's first byte has moved, so that one that fails before it leaves no
    // progress behind.
    virtual void Progress(const TransferFigures& figures) = 0;
    virtual void TransferEnded() = 0;
    // An operation has ended with the code it reported and the message it showed for it (empty
    // for none), which gives the command this exit status.
    virtual void Result(ResultCode code, const std::string& message, int exitStatus) = 0;
};

// Text for a person: messages as lines, and progress as one line rewritten in place (a terminal)
// or a line every 10 % (a file or a pipe).
class TextReporter final : public Reporter {
public:
    TextReporter(std::FILE* out, bool progressLine) : out_(out), progressLine_(progressLine) {}
    void Message(const std::string& text) override;
    void Answered(const std::string& question, bool yes) override;
    void TransferStarted(TransferStage stage) override;
    void Progress(const TransferFigures& figures) override;
    void TransferEnded() override;
    void Result(ResultCode, const std::string&, int) override {}

private:
    std::FILE* out_;
    bool progressLine_;
    bool lineOpen_ = false;
    ProgressText progress_;
};

// One JSON object a line for a program: every event of an operation, each with the port it came
// from when one is named (several desks report into one stream).
class JsonReporter final : public Reporter {
public:
    explicit JsonReporter(std::FILE* out, std::optional<std::string> port = std::nullopt)
        : out_(out),
          port_(std::move(port))
    {
    }
    void Message(const std::string& text) override;
    void Answered(const std::string& question, bool yes) override;
    void TransferStarted(TransferStage stage) override;
    void Progress(const TransferFigures& figures) override;
    void TransferEnded() override;
    void Result(ResultCode code, const std::string& message, int exitStatus) override;

private:
    // An event's object with its name and port, open for its own members.
    JsonWriter Begin(const char* event) const;
    void Write(JsonWriter& event);

    std::FILE* out_;
    std::optional<std::string> port_;
    TransferStage stage_ = TransferStage::Receiving;
};

} // namespace olk::cli
