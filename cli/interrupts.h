#pragma once
// Ctrl-C at the terminal, and the end a system or a launcher asks for (SIGTERM, SIGHUP), act as
// the progress window's Cancel: each cancels the operation running in the views, which ends as
// a cancelled transfer does, its files whole; one while no operation runs leaves at once, with
// nothing half written left behind.
namespace olk::cli {

// What an end request cancels: the operation of one command, or every desk of a run on several.
class Cancellable {
public:
    // From the requests' thread: cancels what runs, as Cancel does; false when nothing runs that
    // a cancel reaches, and the program is to leave at once.
    virtual bool CancelRunning() = 0;

protected:
    ~Cancellable() = default;
};

// While it lives, requests are answered through what it was given; once it is gone, by the one
// before it, and with none a request leaves at once. The requests keep coming on a thread of ours
// until the program ends, so what answers them must never be reached after it is gone. The
// first one must be made before any other thread starts.
class InterruptsTakenOver {
public:
    explicit InterruptsTakenOver(Cancellable& taking);
    ~InterruptsTakenOver();
    InterruptsTakenOver(const InterruptsTakenOver&) = delete;
    InterruptsTakenOver& operator=(const InterruptsTakenOver&) = delete;

private:
    Cancellable* before_;
};

} // namespace olk::cli
