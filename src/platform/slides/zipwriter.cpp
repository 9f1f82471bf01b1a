/*
 * Packs parts and lays them out as a zip: each part becomes a PackedBytes with its checksum and
 * unpacked size, add writes a local header and the bytes, and finish writes the directory that
 * points back at them. written_ ties the steps together, since it gives each entry's offset and so
 * must count every byte sent to the file. finish is called once, after the last add. Packing uses
 * no writer state, so several threads can pack while one writes.
 */
#include "platform/slides/zipwriter.h"

#include "common/errors.h"

#include <libdeflate.h>

#include <ctime>
#include <limits>

namespace platform::slides {

namespace {

constexpr std::uint64_t kMost32 = std::numeric_limits<std::uint32_t>::max();

std::uint32_t crcOf(std::string_view bytes)
{
    return libdeflate_crc32(0, bytes.data(), bytes.size());
}

[[noreturn]] void tooLarge(const std::string& path)
{
    throw common::AppError(
        common::err::badFile,
        "The presentation " + path +
            " cannot be written: it would hold more than a zip of 4 GB and 65,535 parts can.",
        "PowerPoint");
}

[[noreturn]] void cannotPack()
{
    throw common::AppError(common::err::badFile, "The presentation cannot be packed.", "PowerPoint");
}

// A compressor of the thread's own at the fastest level, made once: making one costs more than
// deflating a small part.
struct Compressor {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    Compressor() = default;
    ~Compressor() { libdeflate_free_compressor(compressor); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

// Writes the lowest byte first, whatever the machine's own byte order: 0x04034b50 in 4 bytes goes
// out as 50 4b 03 04. A value too wide for the count loses its high bytes, so ranges are checked
// before this is called.
void putLittle(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool ascii(const std::string& name)
{
    // Read as unsigned, because a plain char may be signed and would then never reach 0x80.
    for (const unsigned char c : name)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

PackedBytes storedBytes(std::string bytes)
{
    PackedBytes packed;
    // Checksum and size are taken before the move gives the string away.
    packed.crc = crcOf(bytes);
    packed.size = bytes.size();
    packed.bytes = std::move(bytes);
    return packed;
}

PackedBytes deflatedBytes(std::string_view bytes)
{
    // One compressor per thread, so threads can pack at the same time without a lock.
    thread_local Compressor own;
    if (!own.compressor) cannotPack();
    PackedBytes packed;
    packed.crc = crcOf(bytes);
    packed.size = bytes.size();
    // Room for the worst case, as deflated data can come out longer than its source; the string is
    // cut to the real length below.
    packed.bytes.resize(libdeflate_deflate_compress_bound(own.compressor, bytes.size()));
    const size_t length = libdeflate_deflate_compress(own.compressor, bytes.data(), bytes.size(),
                                                      packed.bytes.data(), packed.bytes.size());
    if (length == 0) cannotPack();
    packed.bytes.resize(length);
    packed.bytes.shrink_to_fit();
    packed.deflated = true;
    return packed;
}

void ZipWriter::put(const std::string& bytes)
{
    file_.write(bytes.data(), bytes.size());
    written_ += bytes.size();
}

void ZipWriter::add(const std::string& name, const PackedBytes& packed, const std::string& path)
{
    // The first entry fixes the time stamp for the whole zip. MS-DOS time counts seconds in twos:
    // 13:45:30 becomes 13 << 11 | 45 << 5 | 15, which is 28079. Years count from 1980, so an
    // earlier clock takes the fallback and time_ stays 0.
    if (entries_.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) && local.tm_year >= 80) {
            time_ = static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
            date_ = static_cast<std::uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 |
                                               local.tm_mday);
        } else {
            date_ = 1 << 5 | 1; // 1 January 1980
        }
    }
    // 30 is the length of a local header without its name. The limits are tested before any of the
    // entry is written, and they keep the 32-bit casts below from losing bits. The unpacked size
    // has its own test, since a small deflated part may unpack to far more.
    const std::uint64_t headerSize = 30 + name.size();
    if (entries_.size() >= 0xFFFF || name.size() > 0xFFFF || packed.size > kMost32 ||
        written_ + headerSize + packed.bytes.size() > kMost32)
        tooLarge(path);
    Entry entry{name,
                packed.deflated,
                packed.crc,
                static_cast<std::uint32_t>(packed.bytes.size()),
                static_cast<std::uint32_t>(packed.size),
                static_cast<std::uint32_t>(written_)};
    std::string header;
    header.reserve(headerSize);
    putLittle(header, 0x04034b50, 4);
    putLittle(header, 20, 2);                        // version 2.0 reads it
    putLittle(header, ascii(name) ? 0 : 1 << 11, 2); // a name not ASCII is UTF-8
    putLittle(header, entry.deflated ? 8 : 0, 2);    // deflated or stored
    putLittle(header, time_, 2);
    putLittle(header, date_, 2);
    putLittle(header, entry.crc, 4);
    putLittle(header, entry.packedSize, 4);
    putLittle(header, entry.size, 4);
    putLittle(header, name.size(), 2);
    putLittle(header, 0, 2); // no extra fields
    header += name;
    put(header);
    file_.write(packed.bytes.data(), packed.bytes.size());
    written_ += packed.bytes.size();
    entries_.push_back(std::move(entry));
}

void ZipWriter::finish(const std::string& path)
{
    // Taken before put moves written_ on, because the end record must say where the directory
    // begins.
    const std::uint64_t start = written_;
    std::string directory;
    for (const Entry& entry : entries_) {
        putLittle(directory, 0x02014b50, 4);
        putLittle(directory, 20, 2); // made by version 2.0 (MS-DOS attributes)
        putLittle(directory, 20, 2);
        putLittle(directory, ascii(entry.name) ? 0 : 1 << 11, 2);
        putLittle(directory, entry.deflated ? 8 : 0, 2);
        putLittle(directory, time_, 2);
        putLittle(directory, date_, 2);
        putLittle(directory, entry.crc, 4);
        putLittle(directory, entry.packedSize, 4);
        putLittle(directory, entry.size, 4);
        putLittle(directory, entry.name.size(), 2);
        putLittle(directory, 0, 2 + 2 + 2 + 2); // extra, comment, disk, internal attributes
        putLittle(directory, 0, 4);             // external attributes
        putLittle(directory, entry.offset, 4);
        directory += entry.name;
    }
    const std::uint64_t directorySize = directory.size();
    // 22 is the length of the end record, which is not in the string yet. Without entries that
    // record is the whole zip.
    if (start + directorySize + 22 > kMost32) tooLarge(path);
    putLittle(directory, 0x06054b50, 4);
    putLittle(directory, 0, 2 + 2); // this disk, the directory's disk
    putLittle(directory, entries_.size(), 2);
    putLittle(directory, entries_.size(), 2);
    putLittle(directory, directorySize, 4);
    putLittle(directory, start, 4);
    putLittle(directory, 0, 2); // no comment
    put(directory);
}

} // namespace platform::slides
