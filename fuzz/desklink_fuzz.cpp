// The desk side of the link: a desk that answers with any bytes at any moment, then hangs up.
// Whatever it sends, the operation ends with its notice and nothing crashes, a desk that falls
// silent is given up within the line's own timeouts, and a backup never leaves a half-written file
// behind. The desk is the in-memory line, and every wait of the operation
// passes on the fuzz build's own clock, so an input costs no more than the work it causes.
#include "fuzz/deskscript.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/scratchfile.h"
#include "link/resultcodes.h"
#include "platform/memory/memoryline.h"
#include "platform/memory/virtualclock.h"
#include "tests/support/linkenvironment.h"
#include "userdata/datafile.h"

#include <cstdio>
#include <filesystem>

namespace {

// The longest chain of the line's timeouts after the desk's last byte is a handshake answer cut
// short, then a block that never comes, read three times: under six seconds at 9600 baud.
constexpr auto kLongestSilence = std::chrono::seconds(10);

const std::string& OperationDirectory()
{
    static const std::string directory = [] {
        olk::fuzz::WriteOperationFiles(olk::fuzz::ScratchDirectory());
        return olk::fuzz::ScratchDirectory();
    }();
    return directory;
}

// What the operation showed and how the line went, for the report of a broken promise.
void PrintSession(const olk::test::RecordingViews& views, const olk::MemoryLine& line,
                  std::chrono::milliseconds lineTime)
{
    for (const auto& entry : views.log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    std::fprintf(stderr, "  the PC wrote %zu bytes in %lld ms of line time; the desk %s\n", line.FromPc().size(),
                 static_cast<long long>(lineTime.count()), line.HungUp() ? "hung up" : "stayed on the line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace olk;
    static test::LinkEnvironment environment; // private settings; no COM name leads to a device
    const fuzz::DeskScript script = fuzz::Decode(data, size);
    MemoryLine line("COM1");
    for (const fuzz::DeskChunk& chunk : script.chunks)
        line.Answer(chunk.after, chunk.bytes);
    test::RecordingViews views;
    const auto start = clock::VirtualTime();
    const std::optional<ResultCode> code = fuzz::RunOperation(script, OperationDirectory(), views);
    const auto silence = clock::VirtualTime() - line.SilentSince();
    if (!code || views.endedNotices != 1 || silence > kLongestSilence)
        PrintSession(views, line, clock::VirtualTime() - start);
    OLK_FUZZ_CHECK(code.has_value());
    OLK_FUZZ_CHECK(views.endedNotices == 1);
    OLK_FUZZ_CHECK(silence <= kLongestSilence);
    if (script.operation == fuzz::Operation::Backup) {
        // A backup is either whole, its length and sum checked, or not there at all.
        const std::string backup = OperationDirectory() + "/backup.wrk";
        OLK_FUZZ_CHECK(std::filesystem::exists(backup) == (*code == result::kBackupDone));
        OLK_FUZZ_CHECK(!std::filesystem::exists(backup) || datafile::ReadWellFormedHeader(backup).has_value());
    }
    return 0;
}
