/*
 * Reads the fixed fields of the header through the offset constants, derives the length a file
 * must have from its record count, turns an edited description into the field's bytes and writes
 * them in place, and reads and checks headers from a handle or a path. Every check shares one
 * length rule: 256 header bytes plus 256 bytes per record, compared in 64 bits. ReadCheckedHeader
 * and ReadRecords work on one handle in that order, the first leaving the position at the first
 * record.
 */
#include "userdata/datafile.h"

#include "link/elencomixer.h"
#include "link/littleendian.h"
#include "platform/filehandle.h"

namespace olk::datafile {

// Stops at the first NUL or at size, whichever comes first, so a field the desk filled to its last
// byte still gives at most size characters.
std::string FieldText(const uint8_t* field, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

uint32_t HeaderChecksum(const uint8_t* header)
{
    return ReadDWord(header, kChecksumOffset);
}

uint32_t RecordCount(const uint8_t* header)
{
    return ReadDWord(header, kRecordCountOffset);
}

std::string Release(const uint8_t* header)
{
    return FieldText(header + kReleaseOffset, kReleaseSize);
}

std::string Description(const uint8_t* header)
{
    return FieldText(header + kDescriptionOffset, kDescriptionSize);
}

// Widens before multiplying: a count of 16,777,216 gives 4,294,967,552 bytes, where 32-bit
// arithmetic would wrap to 256 and let a 256-byte file pass.
uint64_t ExpectedLength(const uint8_t* header)
{
    return static_cast<uint64_t>(RecordCount(header)) * kRecordSize + kHeaderSize;
}

bool LengthRuleHolds(const uint8_t* header, int64_t fileLength)
{
    // A negative length never holds, so the cast cannot turn it into a huge unsigned value.
    return fileLength >= 0 && static_cast<uint64_t>(fileLength) == ExpectedLength(header);
}

std::string ModelName(const uint8_t* header)
{
    // The lookup key is the table's file key followed by the model byte and the sub-code byte, in
    // that order.
    const uint8_t key[3] = {ElencoMixer::kFileKey, header[kModelCodeOffset], header[kSubCodeOffset]};
    return ElencoMixer().ModelName(key);
}

std::string ModelAndReleaseLine(const uint8_t* header)
{
    return ModelName(header) + "   Rel. " + Release(header);
}

std::string PreviewText(const std::string& description)
{
    return description.empty() ? "<NO DESCRIPTION>" : "File Description: " + description;
}

std::string StoredText(const std::string& editedText)
{
    std::string text = editedText;
    // Strips whole CR LF pairs from the end only: "ab\r\n\r\n" becomes "ab", a lone trailing "\n"
    // stays, and the size check keeps text[size - 2] in range.
    while (text.size() > 1 && text.back() == '\n' && text[text.size() - 2] == '\r')
        text.resize(text.size() - 2);
    return text;
}

bool DescriptionFits(const std::string& editedText)
{
    return StoredText(editedText).size() <= kDescriptionLimit;
}

std::vector<uint8_t> DescriptionBytes(const std::string& editedText)
{
    // A single NUL is enough for FieldText to read an empty text; the field's other 127 bytes are
    // not rewritten.
    if (editedText.empty())
        return {0};
    std::string text = StoredText(editedText);
    // Cutting to 127 leaves at least one zero in the 128-byte field, so the text always ends in a
    // NUL.
    if (text.size() > kDescriptionLimit)
        text.resize(kDescriptionLimit);
    std::vector<uint8_t> field(kDescriptionSize, 0);
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

bool StoreDescription(int fileHandle, const std::string& editedText)
{
    const std::vector<uint8_t> bytes = DescriptionBytes(editedText);
    // The chain stops at the first failing step: no write after a failed seek, no sync after a
    // short write.
    return file::Seek(fileHandle, kDescriptionOffset) &&
        file::Write(fileHandle, bytes.data(), bytes.size()) == static_cast<long long>(bytes.size()) &&
        file::Sync(fileHandle);
}

ResultCode ReadCheckedHeader(int fileHandle, Header& header)
{
    // Only a read of zero or fewer bytes is a read error; a short positive read reaches the length
    // rule, which refuses any file under 256 bytes because the expected length is never less.
    if (file::Read(fileHandle, header.data(), header.size()) <= 0)
        return result::kReadError;
    if (!LengthRuleHolds(header.data(), file::Length(fileHandle)) || RecordCount(header.data()) > kMostRecords)
        return result::kFileUnusable;
    return result::kQuietEnd;
}

ResultCode ReadRecords(int fileHandle, uint8_t* buffer, std::size_t count)
{
    const std::size_t wanted = count * kRecordSize;
    const long long got = file::Read(fileHandle, buffer, wanted);
    if (got < 0)
        return result::kReadError;
    // A short read means the file ends too soon, not that reading failed.
    return static_cast<std::size_t>(got) < wanted ? result::kFileUnusable : result::kQuietEnd;
}

std::optional<Header> ReadWellFormedHeader(const std::string& path)
{
    const int handle = file::Open(path, file::OpenMode::ReadOnly);
    if (handle == file::kNoHandle)
        return std::nullopt;
    Header header{};
    // Unlike ReadCheckedHeader, a partial header counts as unreadable here, and the handle is
    // closed before the checks so that no return leaves it open.
    const bool complete = file::Read(handle, header.data(), header.size()) == static_cast<long long>(header.size());
    const int64_t length = file::Length(handle);
    file::Close(handle);
    if (!complete || !LengthRuleHolds(header.data(), length))
        return std::nullopt;
    return header;
}

} // namespace olk::datafile
