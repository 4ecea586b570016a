#include "tests/support/subprocess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace olk::test {
namespace {

void Drain(int fd, std::string& into)
{
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
}

// Starts program with the file actions, which it destroys; -1 when it did not start.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, posix_spawn_file_actions_t& actions)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Where a child's standard error goes: a pipe, or the far side of a pseudo-terminal whose near
// side (read as the pipe would be) this process holds.
struct ErrorStream {
    int terminal = -1;  // the pseudo-terminal's near side, which Run closes
    std::string device; // its far side's path
};

// input: the path standard input is opened on.
ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
                  const std::function<void(int pid)>& whileRunning, std::chrono::seconds timeout,
                  const ErrorStream& error = {})
{
    int out[2], err[2] = {error.terminal, -1};
    if (pipe(out) != 0 || (error.device.empty() && pipe(err) != 0))
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (error.device.empty())
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error.device.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const pid_t pid = Spawn(program, arguments, actions);
    close(out[1]);
    if (err[1] >= 0)
        close(err[1]);
    ProcessResult result;
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    if (whileRunning)
        whileRunning(pid);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    int status = 0;
    bool ended = false;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 100) <= 0) {
            // Nothing left to read from a child that has ended, even while a program it started
            // (Wine's own services) still holds the pipes.
            ended = waitpid(pid, &status, WNOHANG) == pid;
            if (ended)
                break;
            continue;
        }
        for (auto& entry : fds) {
            if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP)))
                continue;
            std::string& into = entry.fd == out[0] ? result.out : result.err;
            const std::size_t before = into.size();
            Drain(entry.fd, into);
            if (into.size() == before) {
                close(entry.fd);
                entry.fd = -1;
                --open;
            }
        }
    }
    if (open > 0 && !ended)
        kill(pid, SIGKILL);
    for (auto& entry : fds)
        if (entry.fd >= 0)
            close(entry.fd);
    if (!ended)
        waitpid(pid, &status, 0);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A new pseudo-terminal: its near side (-1 when none could be made) and in device the path of
// its far side, with the settings change gives it.
int OpenTerminal(std::string& device, const std::function<void(termios&)>& change)
{
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
        close(terminal);
        return -1;
    }
    device = ptsname(terminal);
    const int far = open(device.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    tcgetattr(far, &settings);
    change(settings);
    tcsetattr(far, TCSANOW, &settings);
    close(far);
    return terminal;
}

} // namespace

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::function<void(int pid)>& whileRunning, std::chrono::seconds timeout)
{
    return Run(program, arguments, "/dev/null", whileRunning, timeout);
}

ProcessResult RunProgramWithErrorsAtTerminal(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string device;
    // Output as written: no carriage return put before each line feed.
    const int terminal = OpenTerminal(device, [](termios& settings) { settings.c_oflag &= ~tcflag_t{OPOST}; });
    if (terminal < 0)
        return {};
    return Run(program, arguments, "/dev/null", {}, std::chrono::seconds(60), ErrorStream{terminal, device});
}

ProcessResult RunProgramAtTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& typed)
{
    std::string device;
    // Echo off, so that what was typed does not pile up unread on our side.
    const int terminal = OpenTerminal(device, [](termios& settings) { settings.c_lflag &= ~tcflag_t{ECHO}; });
    if (terminal < 0)
        return {};
    if (write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        close(terminal);
        return {};
    }
    ProcessResult result = Run(program, arguments, device, {}, std::chrono::seconds(60));
    close(terminal);
    return result;
}

// The pipes close on exec, so that a child started later holds no end of them: closing the input
// then ends this child whatever else runs.
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make the pipes for " + program);
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        throw std::runtime_error("cannot make the pipes for " + program);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_ = Spawn(program, arguments, actions);
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (pid_ < 0) {
        CloseInput();
        close(output_);
        throw std::runtime_error("cannot start " + program);
    }
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        Wait();
    }
    CloseInput();
    close(output_);
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds limit)
{
    std::string line;
    char c = 0;
    pollfd readable{output_, POLLIN, 0};
    while (poll(&readable, 1, static_cast<int>(limit.count())) > 0 && read(output_, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

std::string ChildProcess::ReadAll()
{
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(output_, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

void ChildProcess::CloseInput()
{
    if (input_ >= 0)
        close(input_);
    input_ = -1;
}

void ChildProcess::Signal(int signal)
{
    kill(pid_, signal);
}

int ChildProcess::Wait()
{
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace olk::test
