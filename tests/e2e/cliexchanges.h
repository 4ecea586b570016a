#pragma once
// What crosses the line when olkmixer-cli talks to the desk simulator at the automatic rate, and
// the texts the command line prints around it: the end-to-end tests of the command line hold the
// wire and standard error against these.
#include "desk/desksimulator.h"
#include "link/commands.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/datafile.h"

#include <span>
#include <string>

namespace olk::test {

inline const Bytes k57600 = {0x00, 0xE1, 0x00, 0x00};
inline constexpr uint8_t kAck = 0xE6;

inline const std::string kFourRecordProgress = "20 %\n50 %\n70 %\n100 %\n";
inline const std::string kOneBlockProgress = "100 %\n";
inline const std::string kBackupDone = "The Backup process is done !\n";
inline const std::string kUpdated = "The mixer is updated well right !\n";

inline Bytes NameBytes(const std::string& name)
{
    const auto bytes = command::FixtureNameBytes(name);
    return Bytes(bytes.begin(), bytes.end());
}

// What the PC sends when it receives a transfer: the command, the rate, one ACK a block.
inline Bytes ReceivingExchange(const Bytes& command, std::size_t blocks)
{
    return Concat({command, k57600, Repeat(kAck, blocks)});
}

// What the PC sends when it sends a file: the command, the rate, every 256 bytes as a block.
inline Bytes SendingExchange(const Bytes& command, const Bytes& file)
{
    Bytes all = Concat({command, k57600});
    for (std::size_t offset = 0; offset < file.size(); offset += datafile::kRecordSize) {
        const Bytes block = desk::test::BlockOf(std::span(file).subspan(offset, datafile::kRecordSize));
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

// The list request of a library that fits one block, and the free-memory question after it.
inline Bytes ListExchange()
{
    return Concat({ReceivingExchange(AsBytes(command::kFixtureList), 2), AsBytes(command::kFreeMemory)});
}

// The download of a fixture: the command, the rate, the name, one ACK a block.
inline Bytes GetFixtureExchange(const std::string& name, std::size_t blocks)
{
    return Concat({AsBytes(command::kGetFixture), k57600, NameBytes(name), Repeat(kAck, blocks)});
}

} // namespace olk::test
