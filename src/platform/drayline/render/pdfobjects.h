#pragma once
// The bytes of a PDF file: numbered objects, their streams, the cross-reference table that finds
// them, and the number and string forms the format reads. The writer of a chart's pages and the
// writer of its fonts both speak through it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::drayline::render {

// `value` in the PDF's number form: at most three decimals, no exponent, no trailing zeros.
void appendNumber(std::string& out, double value);
// The same written at `at`, which has room for kNumberRoom characters; answers the end.
inline constexpr std::size_t kNumberRoom = 32;
char* writeNumber(char* at, double value);

// `value`'s low 16 bits as four hexadecimal digits, as strings of two-byte codes hold them.
void appendHex16(std::string& out, unsigned value);
// A character as UTF-16 in hexadecimal digits (two codes beyond 16 bits).
void appendUtf16Hex(std::string& out, char32_t point);

// `text` (UTF-8) as a PDF text string: literal when it is printable ASCII, else UTF-16 with its
// byte order mark, as readers expect of titles.
std::string pdfTextString(std::string_view text);
// `bytes` as a literal PDF string, every byte kept (an address, say), with the delimiters and
// the bytes outside printable ASCII escaped.
std::string pdfByteString(std::string_view bytes);

// `data` compressed for a stream of /Filter /FlateDecode.
std::string deflated(std::string_view data);

class PdfObjects {
  public:
    // Every byte of the file goes to `sink`, in order, starting with the file's header.
    explicit PdfObjects(std::function<void(std::string_view)> sink);

    // The number of an object written later (references to it may be written before it).
    int reserve();
    // Object `number` with `body` (a dictionary, an array, ...).
    void write(int number, std::string_view body);
    // Object `number` as a stream: `dictionary` holds the entries beside /Length, and
    // /Filter /FlateDecode when `data` is deflated.
    void writeStream(int number, std::string_view dictionary, std::string_view data, bool isDeflated);
    // The cross-reference table and the trailer; every reserved object must have been written.
    void finish(int root, int info);

  private:
    void put(std::string_view bytes);

    std::function<void(std::string_view)> sink_;
    std::vector<size_t> offsets_; // by object number - 1; 0 until written
    size_t written_ = 0;
};

} // namespace platform::drayline::render
