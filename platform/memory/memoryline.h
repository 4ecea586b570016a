#pragma once
// The far end of the fuzz build's serial line: a desk held in memory, which the in-memory
// PortaSeriale opens in place of a device. The desk sends each run of its bytes once the PC has
// written enough since the run before, keeps every byte the PC writes, and hangs up when the PC
// writes again after its last run; a hung-up line, like a pulled cable, takes and gives nothing.
// A COM name with no line plugged in is a device that is not there.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace olk {

class MemoryLine {
public:
    // Plugs the line in under the COM name for as long as it lives.
    explicit MemoryLine(std::string portName);
    ~MemoryLine();
    MemoryLine(const MemoryLine&) = delete;
    MemoryLine& operator=(const MemoryLine&) = delete;

    // The desk's side. Queues bytes sent once the PC has written afterPcBytes more bytes since
    // the previous run went out; bytes beyond what one run waited for count towards the next.
    void Answer(std::size_t afterPcBytes, std::vector<uint8_t> bytes);
    // Every byte the PC wrote, in order.
    const std::vector<uint8_t>& FromPc() const { return fromPc_; }
    bool HungUp() const { return hungUp_; }
    // When, on the fuzz build's clock, the desk last sent a run: from then on it has said nothing.
    std::chrono::milliseconds SilentSince() const { return silentSince_; }

    // The PC's side. Open gives the line plugged in under the name, or null when there is none,
    // it is open already or it has hung up; one opener at a time, as with a locked device.
    static MemoryLine* Open(const std::string& portName);
    static bool CanOpen(const std::string& portName);
    void Close();
    // Moves what has arrived, at most count bytes, without waiting.
    uint32_t Read(uint8_t* buffer, uint32_t count);
    // Takes every byte, or none once the desk has hung up.
    uint32_t Write(const uint8_t* bytes, uint32_t count);

private:
    struct Run {
        std::size_t afterPcBytes;
        std::vector<uint8_t> bytes;
    };

    // Sends the runs whose turn has come, then hangs up when the PC wrote past the last one.
    void Play();

    std::string portName_;
    std::deque<Run> runs_;
    std::vector<uint8_t> arrived_;
    std::size_t readOffset_ = 0;
    std::vector<uint8_t> fromPc_;
    std::size_t pcBytesSinceRun_ = 0;
    std::chrono::milliseconds silentSince_;
    bool open_ = false;
    bool hungUp_ = false;
};

} // namespace olk
