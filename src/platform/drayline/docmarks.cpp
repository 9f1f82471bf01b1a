#include "platform/drayline/docmarks.h"

#include "platform/drayline/document.h"
#include "platform/drayline/writtenends.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace platform::drayline {

using nlohmann::json;

namespace {

// The text a block at a time; get() and peek() give -1 at its end.
class Text {
  public:
    explicit Text(std::istream& in) : in_(in), block_(1 << 16) {}

    int peek()
    {
        if (at_ == end_ && !fill()) return -1;
        return static_cast<unsigned char>(block_[at_]);
    }
    int get()
    {
        const int c = peek();
        if (c >= 0) ++at_;
        return c;
    }
    void skipSpace()
    {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek())
            ++at_;
    }

    // Past the closing quote of a string whose opening quote was read; its text onto `kept` while
    // that is no longer than `most`. False at the end of the text.
    bool string(std::string* kept = nullptr, size_t most = 0)
    {
        for (;;) {
            if (at_ == end_ && !fill()) return false;
            const char* from = block_.data() + at_;
            const size_t left = end_ - at_;
            size_t n = 0;
            while (n < left && from[n] != '"' && from[n] != '\\')
                ++n;
            keep(kept, most, from, n);
            at_ += n;
            if (n == left) continue;
            const char stop = block_[at_++];
            keep(kept, most, &stop, 1);
            if (stop == '"') return true;
            // The escaped character, whatever it is, ends nothing.
            const int escaped = get();
            if (escaped < 0) return false;
            const char c = static_cast<char>(escaped);
            keep(kept, most, &c, 1);
        }
    }

    // Past the bracket that closes one whose opening bracket was read: only quotes and brackets
    // are looked at, so this runs at the speed of reading.
    bool nested()
    {
        size_t depth = 1;
        for (;;) {
            if (at_ == end_ && !fill()) return false;
            const char* from = block_.data() + at_;
            const size_t left = end_ - at_;
            size_t n = 0;
            for (; n < left; ++n) {
                const char c = from[n];
                if (c == '"' || c == '{' || c == '[' || c == '}' || c == ']') break;
            }
            at_ += n;
            if (n == left) continue;
            const char c = block_[at_++];
            if (c == '"') {
                if (!string()) return false;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (--depth == 0) {
                return true;
            }
        }
    }

    // One value: its text when it is a plain value of at most `most` bytes, an empty object for
    // an object, an empty list for a list, nothing at the end of the text.
    std::optional<std::string> value(size_t most)
    {
        std::string text;
        const int first = get();
        if (first < 0) return std::nullopt;
        if (first == '{' || first == '[') {
            if (!nested()) return std::nullopt;
            return first == '{' ? "{}" : "[]";
        }
        text += static_cast<char>(first);
        if (first == '"') {
            if (!string(&text, most)) return std::nullopt;
            return text;
        }
        for (int c = peek(); c >= 0 && !std::strchr(",}] \t\r\n", c); c = peek()) {
            if (text.size() <= most) text += static_cast<char>(c);
            ++at_;
        }
        return text;
    }

  private:
    bool fill()
    {
        in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
        if (in_.bad()) throw std::ios_base::failure("the file cannot be read");
        at_ = 0;
        end_ = static_cast<size_t>(in_.gcount());
        return end_ > 0;
    }
    static void keep(std::string* kept, size_t most, const char* from, size_t n)
    {
        if (kept && kept->size() <= most) kept->append(from, std::min(n, most + 1 - kept->size()));
    }

    std::istream& in_;
    std::vector<char> block_;
    size_t at_ = 0;
    size_t end_ = 0;
};

// The marks of a chart as the program writes it, the document first and the marks after it, read
// from the file's two ends alone; nothing for any other text, which is then read through.
std::optional<json> writtenMarks(std::istream& in)
{
    constexpr std::streamoff kEnds = 512;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size < 2 * kEnds) return std::nullopt;
    std::string head(kEnds, '\0'), tail(kEnds, '\0');
    in.seekg(0);
    in.read(head.data(), kEnds);
    in.seekg(size - kEnds);
    in.read(tail.data(), kEnds);
    if (in.bad()) throw std::ios_base::failure("the file cannot be read");
    if (!in) return std::nullopt;
    const std::optional<int> version = closingVersion(tail);
    if (!opensOnDocument(head) || !version) return std::nullopt;
    return json{{"format", std::string(kFormatName)}, {"version", *version}, {"document", json::object()}};
}

} // namespace

json chartMarks(std::istream& in)
{
    if (const auto written = writtenMarks(in)) return *written;
    in.clear();
    in.seekg(0);
    // Longer marks than these are no marks of ours, and are not kept whole.
    constexpr size_t kLongestMark = 256;
    const json broken(json::value_t::discarded);
    Text text(in);
    text.skipSpace();
    if (text.get() != '{') return broken;
    json marks = json::object();
    text.skipSpace();
    if (text.peek() == '}') {
        text.get();
    } else {
        for (;;) {
            text.skipSpace();
            std::string key = "\"";
            if (text.get() != '"' || !text.string(&key, kLongestMark)) return broken;
            text.skipSpace();
            if (text.get() != ':') return broken;
            text.skipSpace();
            const std::optional<std::string> value = text.value(kLongestMark);
            if (!value) return broken;
            const json name = json::parse(key, nullptr, false);
            const json parsed = json::parse(*value, nullptr, false);
            if (parsed.is_discarded() && value->size() <= kLongestMark) return broken;
            if (name.is_string() && (name == "format" || name == "version" || name == "document"))
                marks[name.get<std::string>()] = parsed.is_discarded() ? json() : parsed;
            text.skipSpace();
            const int next = text.get();
            if (next == '}') break;
            if (next != ',') return broken;
        }
    }
    text.skipSpace();
    if (text.peek() >= 0) return broken;
    return marks;
}

} // namespace platform::drayline
