/*
 * Builds, encodes and decodes the desk-side fuzz scripts, and runs one as the main window would.
 * Decode turns any bytes into a script: the first three bytes, then chunks of a two-byte
 * little-endian count and a length byte. Encode writes that same layout back, so a script whose
 * chunks hold at most 255 bytes decodes back unchanged. WriteOperationFiles writes the files once;
 * RunOperation then queues the dialog answers, builds the operation through Prepared, starts it
 * and waits for its end notice.
 */
#include "fuzz/deskscript.h"

#include "firmware/aggiornafirmware.h"
#include "firmware/hexreader.h"
#include "fixtures/addfixture.h"
#include "fixtures/getfixture.h"
#include "fixtures/removefixture.h"
#include "fixtures/richiedielencofxt.h"
#include "link/getinfo.h"
#include "link/linerates.h"
#include "link/littleendian.h"
#include "tests/support/hexfiles.h"
#include "tests/support/recordingfixtures.h"
#include "tests/support/testimages.h"
#include "tests/support/wirebytes.h"
#include "userdata/backupuserdata.h"
#include "userdata/datafile.h"
#include "userdata/restoreuserdata.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace olk::fuzz {
namespace {

constexpr uint8_t kDeskModel = 0x0C; // the simulator's own

const char* const kPort = "COM1";

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

template <typename Kind, typename... Extra>
OperationPtr<ProtocolloMixer> Make(const DeskScript& script, test::RecordingViews& views, Extra&... extra)
{
    // The extra references, such as the fixtures view, follow the port, rate, targets and views
    // every operation takes.
    return MakeOperation<Kind>(kPort, BaudOf(script.baudIndex), views.Targets(), views.AsViews(), extra...);
}

// The operation and the argument its Prepare takes, with the files it needs in place.
OperationPtr<ProtocolloMixer> Prepared(const DeskScript& script, const std::string& directory,
                                       test::RecordingViews& views, FixturesView& fixtures, std::string* argument)
{
    switch (script.operation) {
    case Operation::Backup:
        *argument = directory + "/backup.wrk";
        // Removing the previous run's backup first means the file exists afterwards only if this
        // run wrote it, which the fuzz target's existence check relies on.
        std::remove(argument->c_str());
        return Make<BackupUserData>(script, views);
    case Operation::Restore: *argument = directory + "/restore.wrk"; return Make<RestoreUserData>(script, views);
    case Operation::Firmware:
        *argument = directory + "/update.hex";
        // Unlike the others, the firmware update is built without a rate, so the script's baud
        // index has no effect on it.
        return MakeOperation<AggiornaFirmware>(kPort, views.Targets(), views.AsViews());
    case Operation::List: return Make<RichiediElencoFXT>(script, views, fixtures);
    case Operation::Get: *argument = "FIX0"; return Make<GetFixture>(script, views, fixtures);
    case Operation::Add: *argument = directory + "/lamp.fxt"; return Make<AddFixture>(script, views, fixtures);
    case Operation::Remove: *argument = "FIX0"; return Make<RemoveFixture>(script, views);
    default: return Make<GetInfo>(script, views);
    }
}

// A firmware file of a few records: the reader fills the rest of the image, so the file reads at
// once while the whole image still goes out and its sum still counts.
std::string FirmwareText()
{
    const std::vector<uint8_t> code{0x02, 0x28, 0x10, 0x75, 0x81, 0x60, 0x12, 0x30, 0x00, 0x80, 0xFE};
    // The image starts as the reader leaves an empty one, so the sum taken here matches the image
    // the reader builds from the records below.
    std::vector<uint8_t> image(firmware::kImageSize, firmware::kFill);
    std::copy(code.begin(), code.end(), image.begin() + firmware::kCheckedFrom);
    std::vector<uint8_t> sum(4);
    WriteDWord(sum.data(), 0, firmware::ImageChecksum(image));
    // The last record, with type 1 and no data, is the Intel HEX end-of-file record.
    return test::HexRecord(firmware::kCheckedFrom, code) + test::HexRecord(firmware::kChecksumOffset, sum) +
        test::HexRecord(0, {}, 1);
}

} // namespace

std::vector<uint8_t> Encode(const DeskScript& script)
{
    std::vector<uint8_t> bytes{static_cast<uint8_t>(script.operation), script.answers, script.baudIndex};
    for (const DeskChunk& chunk : script.chunks) {
        bytes.push_back(static_cast<uint8_t>(chunk.after));
        bytes.push_back(static_cast<uint8_t>(chunk.after >> 8));
        bytes.push_back(static_cast<uint8_t>(chunk.bytes.size()));
        bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    }
    return bytes;
}

DeskScript Decode(const uint8_t* data, std::size_t size)
{
    DeskScript script;
    // Reading past the end yields 0, so an input of fewer than three bytes still decodes:
    // operation Info, all answers No, baud index 0.
    const auto at = [&](std::size_t i) -> uint8_t { return i < size ? data[i] : 0; };
    script.operation = static_cast<Operation>(at(0) % static_cast<uint8_t>(Operation::Count));
    script.answers = at(1);
    script.baudIndex = at(2);
    // Each chunk needs its three header bytes, so one or two trailing bytes are dropped.
    for (std::size_t i = 3; i + 2 < size;) {
        DeskChunk chunk;
        chunk.after = static_cast<uint16_t>(data[i] | data[i + 1] << 8);
        // The length byte is cut to what remains: with size 10 and a length byte of 200 at i = 3,
        // only 4 bytes are taken, i becomes 10 and the loop ends.
        const std::size_t length = std::min<std::size_t>(data[i + 2], size - i - 3);
        chunk.bytes.assign(data + i + 3, data + i + 3 + length);
        script.chunks.push_back(std::move(chunk));
        i += 3 + length;
    }
    return script;
}

uint32_t BaudOf(uint8_t index)
{
    // The index wraps around the table, so any byte picks a rate.
    return kLineRates[index % kLineRates.size()].rate;
}

const char* NameOf(Operation operation)
{
    static const char* const names[] = {"info", "backup", "restore", "firmware", "list", "get", "add", "remove"};
    // The modulo maps Count, which is 8, to "info" instead of reading past the table.
    return names[static_cast<std::size_t>(operation) % std::size(names)];
}

std::vector<uint8_t> WorkImage()
{
    std::vector<uint8_t> image = desk::test::WorkFile(2, 9);
    image[datafile::kModelCodeOffset] = kDeskModel;
    image[datafile::kSubCodeOffset] = 0;
    // Seal runs after both header edits, so it works on the image's final bytes.
    desk::test::Seal(image);
    return image;
}

std::vector<uint8_t> FixtureImage()
{
    return desk::test::FixtureFile("LAMP", 300);
}

void WriteOperationFiles(const std::string& directory)
{
    test::WriteFile(directory + "/restore.wrk", WorkImage());
    WriteText(directory + "/update.hex", FirmwareText());
    test::WriteFile(directory + "/lamp.fxt", FixtureImage());
}

std::optional<ResultCode> RunOperation(const DeskScript& script, const std::string& directory,
                                       test::RecordingViews& views)
{
    // Bit i of answers decides the i-th of eight queued answers; bit 0 answers the first question.
    for (int i = 0; i < 8; ++i)
        views.dialogs.answers.push_back(script.answers & (1 << i) ? kAnswerYes : kAnswerNo);
    test::RecordingFixtures fixtures(views);
    if (script.operation == Operation::Add)
        fixtures.SetDeskFreeMemory(200000);
    std::string argument;
    auto operation = Prepared(script, directory, views, fixtures, &argument);
    // The info and list requests are started without Prepare; a get or a removal starts whatever
    // Prepare says; the others start only when Prepare agrees.
    const Operation kind = script.operation;
    const bool startsRegardless = kind == Operation::Get || kind == Operation::Remove;
    // Because || short-circuits, Prepare is never called for Info or List; for Get and Remove it
    // is still called, and they start whatever it returns.
    if (kind == Operation::Info || kind == Operation::List || operation->Prepare(argument) != 0 || startsRegardless)
        operation->StartOperation(true);
    if (!views.RunUntilEnded(std::chrono::seconds(60)))
        return std::nullopt;
    return operation->ReportedCode();
}

} // namespace olk::fuzz
