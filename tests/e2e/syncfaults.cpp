// Preloaded into the command-line program by the hostile-caller tests: it records, in the file
// OLK_SYNC_LOG names, each flush of a file or a directory and each rename or link in the order
// the program makes them, and with OLK_SYNC_FAIL set makes every flush of a regular file fail as
// a medium that lost the write (EIO).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Log(const char* event)
{
    if (const char* path = std::getenv("OLK_SYNC_LOG")) {
        if (std::FILE* log = std::fopen(path, "a")) {
            std::fprintf(log, "%s\n", event);
            std::fclose(log);
        }
    }
}

template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int handle)
{
    struct stat status {};
    const bool directory = fstat(handle, &status) == 0 && S_ISDIR(status.st_mode);
    Log(directory ? "sync directory" : "sync file");
    if (!directory && std::getenv("OLK_SYNC_FAIL")) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(int)>("fsync")(handle);
}

extern "C" int rename(const char* from, const char* to)
{
    Log("rename");
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags)
{
    Log("link");
    return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDirectory, from, toDirectory, to,
                                                                            flags);
}
