#pragma once
// A zip written straight into a file, entry after entry, from bytes that are packed already: a
// picture drawn on a thread of its own is packed there, and nothing is packed twice or held whole
// in memory as a zip.
#include "platform/files/replacingfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::slides {

// A part's bytes as a zip holds them: stored, or deflated (raw deflate), with the check and the
// size of what they unpack to.
struct PackedBytes {
    std::string bytes;
    bool deflated = false;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

// The bytes stored as they are.
PackedBytes storedBytes(std::string bytes);
// The bytes deflated at the fastest level.
PackedBytes deflatedBytes(std::string_view bytes);

class ZipWriter {
  public:
    explicit ZipWriter(files::ReplacingFile& file) : file_(file) {}

    // Appends an entry; throws common::AppError naming `path` when the zip would pass what a zip
    // without its 64-bit extension holds (4 GB, 65,535 entries).
    void add(const std::string& name, const PackedBytes& packed, const std::string& path);
    // The central directory and its end, after the last entry.
    void finish(const std::string& path);

  private:
    struct Entry {
        std::string name;
        bool deflated;
        std::uint32_t crc, packedSize, size, offset;
    };

    void put(const std::string& bytes);

    files::ReplacingFile& file_;
    std::vector<Entry> entries_;
    std::uint64_t written_ = 0;
    std::uint16_t time_ = 0, date_ = 0; // MS-DOS form, the same for every entry
};

} // namespace platform::slides
