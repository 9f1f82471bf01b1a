#pragma once
// The framing of a PNG file, shared by its writers: the signature, the header chunk, and chunks
// with their length and check.
#include "common/errors.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace platform::drayline::render::pngchunks {

[[noreturn]] inline void cannotPack()
{
    throw common::AppError(common::err::badFile, "The picture cannot be written: it cannot be packed as PNG.",
                           "drayline");
}

inline void putNumber(std::string& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

// A chunk of its type and data (`typed`: the type's four letters, then the data).
inline void putChunk(std::string& png, const std::string& typed)
{
    putNumber(png, static_cast<std::uint32_t>(typed.size() - 4));
    png += typed;
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    putNumber(png, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(typed.size()))));
}

// The signature and the header of an 8-bit RGB picture, deflated, filtered per row, not
// interlaced, in place of what `png` held. The size is checked by the caller.
inline void putStart(std::string& png, int width, int height)
{
    std::string header = "IHDR";
    putNumber(header, static_cast<std::uint32_t>(width));
    putNumber(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    png.assign("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, header);
}

} // namespace platform::drayline::render::pngchunks
