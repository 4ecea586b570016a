#include "platform/standardstreams.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace olk {

void SecureStandardStreams()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) >= 0)
            continue;
        // open takes the lowest free number, which is this stream's.
        const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != stream)
            ::close(opened);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace olk
