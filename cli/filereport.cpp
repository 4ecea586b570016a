/*
 * Reports what the show and diff runs find in files, either as labelled text lines aligned in one
 * column or as a single JSON line on the data stream. For show, each operand is judged by
 * KindOfFile: firmware goes through the firmware inspection and every other kind through the
 * data-file inspection. ShowFile then hands the facts to a Print or Write function, and ShownFile
 * carries the facts both forms share. For diff, two data files are compared; a comparison that
 * fails is reported on the messages stream, with the result code's number as the exit status.
 * CheckDiff admits only two .WRK or two .FXT operands.
 */
#include "cli/filereport.h"

#include "cli/jsonwriter.h"
#include "cli/session.h"
#include "cli/terminaltext.h"
#include "firmware/hexreader.h"
#include "platform/ansitext.h"
#include "userdata/fileinspection.h"

#include <cinttypes>
#include <cstdio>

namespace olk::cli {
namespace {

using inspection::FileKind;

// Labels with their colon are padded to this many columns. "Fixture size:" is the longest at 13,
// so every value starts in the same column, and continuation lines are indented by 14 blanks.
constexpr int kLabelWidth = 14;

// The kind's word in the JSON document; Data, and any value outside the named enumerators, fall
// through to "data".
const char* KindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Work: return "work";
    case FileKind::Fixture: return "fixture";
    case FileKind::Firmware: return "firmware";
    case FileKind::Data: break;
    }
    return "data";
}

// The caption used in the text form, with the same fallthrough for Data as KindName.
const char* KindCaption(FileKind kind)
{
    switch (kind) {
    case FileKind::Work: return "work file (.WRK)";
    case FileKind::Fixture: return "fixture file (.FXT)";
    case FileKind::Firmware: return "firmware file (.hex)";
    case FileKind::Data: break;
    }
    return "data file of no known kind";
}

// One labelled line of terminal text; the text's further lines line up under its first.
void PrintField(Session& session, const char* label, const std::string& shown)
{
    const std::string labelled = std::string(label) + ":";
    if (shown.empty()) {
        std::fprintf(session.data, "%s\n", labelled.c_str()); // no blanks at the end of a line
        return;
    }
    std::fprintf(session.data, "%-*s", kLabelWidth, labelled.c_str());
    // Example: label "Problem" with text "a\nb" prints "Problem:" padded to 14 columns, then "a",
    // a newline, 14 blanks and "b".
    std::size_t start = 0;
    for (std::size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1)
        std::fprintf(session.data, "%s\n%*s", shown.substr(start, end - start).c_str(), kLabelWidth, "");
    std::fprintf(session.data, "%s\n", shown.substr(start).c_str());
}

// A file's or the desk's Windows-1252 text, its stored line breaks shown as lines.
void PrintAnsiField(Session& session, const char* label, const std::string& ansi)
{
    // The stored breaks are turned to terminal breaks first, so that PrintField can split the
    // shown text into lines.
    PrintField(session, label, ForTerminal(WithTerminalBreaks(ansi)));
}

// The facts every shown file has, whatever its kind.
struct ShownFile {
    std::string path;
    FileKind kind;
    ResultCode code;
    // A reference: a ShownFile must not outlive the facts it was built from, which ShowFile
    // ensures by building it inside the lambda that holds them.
    const std::vector<std::string>& problems;
};

void PrintDataFacts(Session& session, const inspection::DataFileFacts& facts)
{
    const uint8_t* header = facts.header.data();
    // Without a readable header only the size is shown, and a negative length prints no size line
    // at all.
    if (facts.headerRead) {
        char model[64];
        // The suffix is 27 characters, such as " (code 0x1A, sub-code 0x02)", well within the
        // buffer.
        std::snprintf(model, sizeof model, " (code 0x%02X, sub-code 0x%02X)",
                      static_cast<unsigned>(header[datafile::kModelCodeOffset]),
                      static_cast<unsigned>(header[datafile::kSubCodeOffset]));
        PrintField(session, "Model", ForTerminal(Trim(datafile::ModelName(header))) + model);
        PrintAnsiField(session, "Release", datafile::Release(header));
        PrintAnsiField(session, "Description", datafile::Description(header));
        PrintField(session, "Records", std::to_string(datafile::RecordCount(header)));
        // The real length sits beside the length the header's rule expects, so a mismatch shows in
        // the text form; JSON also carries lengthRuleHolds.
        PrintField(session, "Size",
                   std::to_string(facts.length) + " bytes (the length rule asks " +
                       std::to_string(datafile::ExpectedLength(header)) + ")");
        // The header's checksum is followed by the records' sum when they were summed, and the
        // reader compares the two by eye.
        PrintField(session, "Checksum",
                   inspection::ChecksumText(datafile::HeaderChecksum(header)) +
                       (facts.recordSum ? " (the records sum to " + inspection::ChecksumText(*facts.recordSum) + ")"
                                        : " (the records were not summed)"));
    } else if (facts.length >= 0) {
        PrintField(session, "Size", std::to_string(facts.length) + " bytes");
    }
    // Fixture lines appear only when the inspection filled them: a missing size prints "-", and a
    // missing name is "none" when its place lies inside the records, else "outside the records".
    if (const auto& fixture = facts.fixture) {
        PrintField(session, "Fixture size", fixture->size ? std::to_string(*fixture->size) + " bytes" : "-");
        if (fixture->name)
            PrintAnsiField(session, "Fixture name", *fixture->name);
        else
            PrintField(session, "Fixture name", fixture->nameInside ? "none" : "outside the records");
        if (fixture->text)
            PrintAnsiField(session, "Fixture text", *fixture->text);
        else
            PrintField(session, "Fixture text", "outside the records");
    }
}

void PrintFirmwareFacts(Session& session, const inspection::FirmwareFacts& facts)
{
    // A negative text length prints no size line.
    if (facts.textLength >= 0)
        PrintField(session, "Size", std::to_string(facts.textLength) + " bytes of text");
    // The image lines need an image sum; storedSum is dereferenced here too, so it must be set
    // whenever imageSum is.
    if (facts.imageSum) {
        PrintField(session, "Image", std::to_string(firmware::kImageSize) + " bytes");
        PrintField(session, "Checksum",
                   inspection::ChecksumText(*facts.storedSum) + " (the image sums to " +
                       inspection::ChecksumText(*facts.imageSum) + ")");
    }
}

void PrintVerdict(Session& session, const ShownFile& file)
{
    // Soundness is judged by an empty problem list alone; each problem then gets its own labelled
    // line with control characters escaped.
    PrintField(session, "Sound", file.problems.empty() ? "yes" : "no");
    for (const auto& problem : file.problems)
        PrintField(session, "Problem", EscapeControls(problem));
}

void WriteCommon(JsonWriter& json, const ShownFile& file)
{
    // Every file object begins with these keys whatever its kind, so a reader finds file, kind,
    // sound, code and problems in one place.
    json.Key("file").String(file.path).Key("kind").String(KindName(file.kind));
    json.Key("sound").Bool(file.problems.empty()).Key("code").Number(CodeNumber(file.code));
    json.Key("problems").BeginArray();
    for (const auto& problem : file.problems)
        json.String(problem);
    json.EndArray();
}

// An absent value writes null, so the key is always present.
void WriteOptional(JsonWriter& json, const char* key, const std::optional<uint32_t>& value)
{
    json.Key(key);
    if (value)
        json.Number(*value);
    else
        json.Null();
}

void WriteOptionalAnsi(JsonWriter& json, const char* key, const std::optional<std::string>& value)
{
    json.Key(key);
    if (value)
        json.AnsiString(*value);
    else
        json.Null();
}

// Writes data and fixture, each as an object or null, and image always as null, so a data file's
// object has the same keys as a firmware file's.
void WriteDataFacts(JsonWriter& json, const inspection::DataFileFacts& facts)
{
    const uint8_t* header = facts.header.data();
    json.Key("data");
    if (facts.headerRead) {
        json.BeginObject();
        json.Key("model").AnsiString(Trim(datafile::ModelName(header)));
        json.Key("modelCode").Number(int{header[datafile::kModelCodeOffset]});
        json.Key("subCode").Number(int{header[datafile::kSubCodeOffset]});
        json.Key("release").AnsiString(datafile::Release(header));
        json.Key("description").AnsiString(datafile::Description(header));
        json.Key("records").Number(datafile::RecordCount(header));
        json.Key("size").Number(facts.length);
        json.Key("expectedSize").Number(datafile::ExpectedLength(header));
        json.Key("lengthRuleHolds").Bool(facts.lengthRuleHolds);
        json.Key("checksum").Number(datafile::HeaderChecksum(header));
        WriteOptional(json, "recordSum", facts.recordSum);
        // An absent recordSum compares unequal to the checksum, so checksumHolds is false when the
        // records were not summed.
        json.Key("checksumHolds").Bool(facts.recordSum == datafile::HeaderChecksum(header));
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("fixture");
    if (const auto& fixture = facts.fixture) {
        json.BeginObject();
        WriteOptional(json, "size", fixture->size);
        WriteOptionalAnsi(json, "name", fixture->name);
        json.Key("nameInside").Bool(fixture->nameInside);
        WriteOptionalAnsi(json, "text", fixture->text);
        json.Key("textInside").Bool(fixture->textInside);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("image").Null();
}

void WriteFirmwareFacts(JsonWriter& json, const inspection::FirmwareFacts& facts)
{
    // For firmware, data and fixture are always null; image is null when the text length is
    // negative.
    json.Key("data").Null().Key("fixture").Null().Key("image");
    if (facts.textLength < 0) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("textSize").Number(facts.textLength);
    json.Key("imageSize").Number(firmware::kImageSize);
    WriteOptional(json, "checksum", facts.storedSum);
    WriteOptional(json, "imageSum", facts.imageSum);
    // The first test matters because two absent sums would compare equal and report a checksum
    // that was never checked.
    json.Key("checksumHolds").Bool(facts.imageSum && facts.imageSum == facts.storedSum);
    json.EndObject();
}

// Shows one file as text or into the document; true when it is sound.
bool ShowFile(Session& session, JsonWriter* json, const std::string& path)
{
    // The kind chooses the inspection: firmware goes to InspectFirmwareFile, and every other kind,
    // unknown data included, goes to InspectDataFile, told whether it is a fixture.
    const FileKind kind = inspection::KindOfFile(path);
    // A generic lambda lets both fact types share one path; the print and write functions passed
    // in must take the same facts type.
    const auto show = [&](const auto& facts, auto print, auto write) {
        const ShownFile file{path, kind, facts.code, facts.problems};
        if (json) {
            json->BeginObject();
            WriteCommon(*json, file);
            write(*json, facts);
            json->EndObject();
        } else {
            PrintField(session, "File", EscapeOnOneLine(path));
            PrintField(session, "Kind", KindCaption(kind));
            print(session, facts);
            PrintVerdict(session, file);
        }
        return facts.Sound();
    };
    if (kind == FileKind::Firmware)
        return show(inspection::InspectFirmwareFile(path), PrintFirmwareFacts, WriteFirmwareFacts);
    return show(inspection::InspectDataFile(path, kind == FileKind::Fixture), PrintDataFacts, WriteDataFacts);
}

void WriteSide(JsonWriter& json, const char* key, const std::string& path, uint32_t records)
{
    // Writes one side as an object under key with its path and record count.
    json.Key(key).BeginObject().Key("file").String(path).Key("records").Number(records).EndObject();
}

void WriteComparison(Session& session, const inspection::Comparison& comparison)
{
    // Sides "a" and "b" are operands 0 and 1 in the order given; CompareDataFiles reports its
    // records in the same order.
    const auto& operands = session.invocation.operands;
    JsonWriter json;
    json.BeginObject();
    WriteSide(json, "a", operands[0], comparison.recordsA);
    WriteSide(json, "b", operands[1], comparison.recordsB);
    json.Key("same").Bool(comparison.Same());
    json.Key("fields").BeginArray();
    for (const auto& field : comparison.fields)
        json.BeginObject()
            .Key("field")
            .String(field.field)
            .Key("a")
            .AnsiString(field.a)
            .Key("b")
            .AnsiString(field.b)
            .EndObject();
    json.EndArray();
    json.Key("records").BeginArray();
    // Differing records go as ranges with first and last, and their total follows separately under
    // differingRecords.
    for (const auto& range : comparison.records.Ranges())
        json.BeginObject().Key("first").Number(range.first).Key("last").Number(range.last).EndObject();
    json.EndArray();
    json.Key("differingRecords").Number(comparison.records.Count());
    json.EndObject();
    // The whole comparison is a single JSON line on the data stream.
    std::fputs(json.Line().c_str(), session.data);
}

void PrintComparison(Session& session, const inspection::Comparison& comparison)
{
    // Identical files print one sentence and nothing else; otherwise each differing field gets a
    // heading with its two values indented under "a" and "b".
    if (comparison.Same()) {
        std::fputs("The files are the same.\n", session.data);
        return;
    }
    for (const auto& field : comparison.fields) {
        std::fprintf(session.data, "%s:\n", field.field.c_str());
        PrintAnsiField(session, "  a", field.a);
        PrintAnsiField(session, "  b", field.b);
    }
    // The record line appears only when some record differs, so files that differ only in header
    // fields print no count.
    if (!comparison.records.Empty())
        std::fprintf(session.data, "Differing %s (%" PRIu64 " in all)\n", comparison.records.Text().c_str(),
                     comparison.records.Count());
}

} // namespace

int RunShow(Session& session, const std::string&)
{
    // The port argument is ignored; only the operand files are read.
    const bool asJson = session.invocation.Has("--json");
    JsonWriter json;
    if (asJson)
        json.BeginObject().Key("files").BeginArray();
    bool allSound = true;
    bool first = true;
    for (const auto& path : session.invocation.operands) {
        // In text form a blank line separates files, with none before the first.
        if (!asJson && !first)
            std::fputc('\n', session.data);
        first = false;
        // ShowFile comes first in the && so every file is shown even after an unsound one.
        allSound = ShowFile(session, asJson ? &json : nullptr, path) && allSound;
    }
    if (asJson) {
        json.EndArray().EndObject();
        std::fputs(json.Line().c_str(), session.data);
    }
    // A single unsound file makes the status kExitFilesUnsound, whatever the others were.
    return allSound ? kExitDone : kExitFilesUnsound;
}

int RunDiff(Session& session, const std::string&)
{
    const auto& operands = session.invocation.operands;
    const inspection::Comparison comparison = inspection::CompareDataFiles(operands[0], operands[1]);
    // Any code other than kQuietEnd means the comparison could not be made; failedFile indexes the
    // operand it concerns.
    if (comparison.code != result::kQuietEnd) {
        // The problem of a file that does not open names it already, in the system's words.
        const std::string& path = operands[comparison.failedFile];
        const std::string named =
            comparison.code == result::kCannotOpenFile ? comparison.problem : path + ": " + comparison.problem;
        std::fprintf(session.messages, "olkmixer-cli: %s\n", EscapeOnOneLine(named).c_str());
        // The exit status is then the result code's own number.
        return CodeNumber(comparison.code);
    }
    if (session.invocation.Has("--json"))
        WriteComparison(session, comparison);
    else
        PrintComparison(session, comparison);
    // Equal files give kExitDone and differing ones kExitFilesDiffer, once the differences are
    // printed.
    return comparison.Same() ? kExitDone : kExitFilesDiffer;
}

std::string CheckDiff(const Invocation& invocation)
{
    // Two .WRK or two .FXT operands pass; a mix, or any other kind, is refused with the usage
    // text.
    const FileKind a = inspection::KindOfFile(invocation.operands[0]);
    const FileKind b = inspection::KindOfFile(invocation.operands[1]);
    if (a != b || (a != FileKind::Work && a != FileKind::Fixture))
        return "diff compares two .WRK files or two .FXT files";
    return {};
}

} // namespace olk::cli
