#pragma once
// Runs a program of ours as a child process with its output captured, the way a script runs it,
// or keeps one running beside the test, the way a script talks to it.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace olk::test {

struct ProcessResult {
    int exitStatus = -1; // the exit code, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs program with arguments, standard input from /dev/null, in this process's environment.
// whileRunning, when given, is called with the child's process id once it has started.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::function<void(int pid)>& whileRunning = {},
                         std::chrono::seconds timeout = std::chrono::seconds(60));

// The same with standard input on a pseudo-terminal, as when a user runs it in a terminal, and
// typed already waiting there. Standard output and error stay captured.
ProcessResult RunProgramAtTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& typed);

// The same with standard error on a pseudo-terminal, as a user sees messages and progress, and
// standard input from /dev/null; what it wrote there comes back as err, byte for byte.
ProcessResult RunProgramWithErrorsAtTerminal(const std::string& program, const std::vector<std::string>& arguments);

// A program running beside the test: its standard input is a pipe the test may close, its
// standard output a pipe the test reads; standard error stays this process's own.
class ChildProcess {
public:
    // Throws std::runtime_error when the program does not start.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    // A child still running is killed and waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its output without the line feed; it ends early, with what came, at the
    // end of the output or when no byte came within the limit.
    std::string ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // All of its output up to its end.
    std::string ReadAll();
    void CloseInput();
    void Signal(int signal);
    // The exit code, or -1 for an end by a signal.
    int Wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

} // namespace olk::test
