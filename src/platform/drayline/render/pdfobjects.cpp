#include "platform/drayline/render/pdfobjects.h"

#include "common/errors.h"
#include "common/utf8.h"

#include <libdeflate.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::drayline::render {

namespace {

// The thousandths 1..999 as a number's fraction is written: ".5", ".25", ".125", ".001".
struct Fraction {
    char text[4];
    unsigned char length;
};
const std::array<Fraction, 1000>& fractions()
{
    static const std::array<Fraction, 1000> table = [] {
        std::array<Fraction, 1000> t{};
        for (unsigned f = 1; f < 1000; ++f) {
            unsigned digits = f, places = 3;
            while (digits % 10 == 0) {
                digits /= 10;
                --places;
            }
            t[f].text[0] = '.';
            for (unsigned i = places; i >= 1; --i, digits /= 10)
                t[f].text[i] = static_cast<char>('0' + digits % 10);
            t[f].length = static_cast<unsigned char>(places + 1);
        }
        return t;
    }();
    return table;
}

} // namespace

char* writeNumber(char* at, double value)
{
    if (!std::isfinite(value)) value = 0;
    if (std::abs(value) < 1e12) {
        // Thousandths as a whole number, rounded half away from zero as std::round rounds: below
        // 2^52 the whole part and what is left of it are both exact, so the halves are told apart
        // exactly. No double below 1e12 lies half a thousandth from the thousandth it stands for,
        // so this is what printing the value to three places gives.
        const double scaled = value * 1000;
        long long thousandths = static_cast<long long>(scaled);
        const double rest = scaled - static_cast<double>(thousandths);
        if (rest >= 0.5)
            ++thousandths;
        else if (rest <= -0.5)
            --thousandths;
        if (thousandths == 0) {
            *at++ = '0';
            return at;
        }
        unsigned long long magnitude = static_cast<unsigned long long>(thousandths);
        if (thousandths < 0) {
            *at++ = '-';
            magnitude = 0ULL - magnitude;
        }
        // Every number of every path and text of a page comes here: the digits go straight into
        // the caller's buffer, two at a time from the back, the fraction from a table.
        static constexpr char kPairs[] =
            "0001020304050607080910111213141516171819202122232425262728293031323334"
            "3536373839404142434445464748495051525354555657585960616263646566676869"
            "707172737475767778798081828384858687888990919293949596979899";
        static_assert(sizeof kPairs == 201);
        unsigned long long whole = magnitude / 1000;
        size_t length = 1;
        for (unsigned long long bound = 10; length < 20 && whole >= bound; bound *= 10)
            ++length;
        at += length;
        char* digit = at;
        while (whole >= 100) {
            const unsigned pair = static_cast<unsigned>(whole % 100) * 2;
            whole /= 100;
            *--digit = kPairs[pair + 1];
            *--digit = kPairs[pair];
        }
        if (whole >= 10) {
            *--digit = kPairs[whole * 2 + 1];
            *--digit = kPairs[whole * 2];
        } else {
            *--digit = static_cast<char>('0' + whole);
        }
        if (const unsigned fraction = static_cast<unsigned>(magnitude % 1000); fraction != 0) {
            const Fraction& f = fractions()[fraction];
            std::memcpy(at, f.text, sizeof f.text);
            at += f.length;
        }
        return at;
    }
    // Beyond a million million points no page has a use for thousandths; scaling them would lose digits.
    char buffer[kNumberRoom];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::round(value), std::chars_format::fixed, 0);
    if (error != std::errc{}) {
        *at++ = '0';
        return at;
    }
    for (const char* c = buffer; c != end; ++c)
        *at++ = *c;
    return at;
}

void appendNumber(std::string& out, double value)
{
    char buffer[kNumberRoom];
    out.append(buffer, writeNumber(buffer, value));
}

namespace {

bool printableAscii(std::string_view text)
{
    for (const unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The code points of UTF-8 text; a byte that belongs to no whole character is U+FFFD, as the
// texts of the pages have it.
std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const common::Character c = common::characterOf(text, i);
        points.push_back(c.whole ? c.point : 0xFFFD);
        i += c.length;
    }
    return points;
}

} // namespace

void appendHex16(std::string& out, unsigned value)
{
    // A glyph of every text drawn comes here: its four digits are appended at once.
    static constexpr char hex[] = "0123456789ABCDEF";
    const char digits[4] = {hex[(value >> 12) & 0xF], hex[(value >> 8) & 0xF], hex[(value >> 4) & 0xF],
                            hex[value & 0xF]};
    out.append(digits, sizeof digits);
}

void appendUtf16Hex(std::string& out, char32_t point)
{
    if (point > 0x10FFFF) point = 0xFFFD;
    if (point < 0x10000) {
        appendHex16(out, point);
        return;
    }
    point -= 0x10000;
    appendHex16(out, 0xD800 + (point >> 10));
    appendHex16(out, 0xDC00 + (point & 0x3FF));
}

std::string pdfTextString(std::string_view text)
{
    if (printableAscii(text)) return pdfByteString(text);
    std::string out = "<FEFF";
    for (const char32_t point : codePoints(text))
        appendUtf16Hex(out, point);
    return out + ">";
}

std::string pdfByteString(std::string_view bytes)
{
    std::string out = "(";
    for (const unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

namespace {

// One compressor per thread, made once: making one costs more than deflating a small page.
struct Deflater {
    // The fastest level: a tenth fewer bytes than zlib's fastest, in half its instructions.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    Deflater() = default;
    ~Deflater() { libdeflate_free_compressor(compressor); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

[[noreturn]] void failCompressing()
{
    throw common::AppError(common::err::badFile, "The pages cannot be compressed: out of memory.",
                           "drayline");
}

} // namespace

std::string deflated(std::string_view data)
{
    thread_local Deflater deflater;
    if (!deflater.compressor) failCompressing();
    std::string out(libdeflate_zlib_compress_bound(deflater.compressor, data.size()), '\0');
    const size_t length =
        libdeflate_zlib_compress(deflater.compressor, data.data(), data.size(), out.data(), out.size());
    // The bound is room enough for any data: nothing written means the compressor failed.
    if (length == 0) failCompressing();
    out.resize(length);
    return out;
}

PdfObjects::PdfObjects(std::function<void(std::string_view)> sink) : sink_(std::move(sink))
{
    // The comment of bytes above 127 tells transfer programs that the file is binary.
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

int PdfObjects::reserve()
{
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfObjects::put(std::string_view bytes)
{
    sink_(bytes);
    written_ += bytes.size();
}

void PdfObjects::write(int number, std::string_view body)
{
    offsets_.at(static_cast<size_t>(number) - 1) = written_;
    std::string head = std::to_string(number);
    head += " 0 obj\n";
    put(head);
    put(body);
    put("\nendobj\n");
}

void PdfObjects::writeStream(int number, std::string_view dictionary, std::string_view data, bool isDeflated)
{
    std::string head = "<< /Length " + std::to_string(data.size());
    if (isDeflated) head += " /Filter /FlateDecode";
    if (!dictionary.empty()) {
        head += ' ';
        head += dictionary;
    }
    head += " >>\nstream\n";
    offsets_.at(static_cast<size_t>(number) - 1) = written_;
    put(std::to_string(number) + " 0 obj\n");
    put(head);
    put(data);
    put("\nendstream\nendobj\n");
}

void PdfObjects::finish(int root, int info)
{
    for (size_t i = 0; i < offsets_.size(); ++i)
        if (offsets_[i] == 0)
            throw common::AppError(
                common::err::badFile,
                "The pages cannot be written: object " + std::to_string(i + 1) + " is missing.", "drayline");
    const size_t table = written_;
    std::string out = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (const size_t offset : offsets_) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
           " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(table) +
           "\n%%EOF\n";
    put(out);
}

} // namespace platform::drayline::render
