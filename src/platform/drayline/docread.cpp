// Reading a chart file: the lines taken one by one, straight from the text a block at a time
// (linetext.h), so that a chart of many lines never stands in memory as a JSON tree, nor as text;
// the value sets straight from the text too; the other members read into the model by docmembers.h.
#include "platform/drayline/docfile.h"
#include "platform/drayline/docjson.h"
#include "platform/drayline/docmarks.h"
#include "platform/drayline/docmembers.h"
#include "platform/drayline/lineindex.h"
#include "platform/drayline/linesketch.h"
#include "platform/drayline/linetext.h"
#include "platform/drayline/onepage.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/files/regularfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::drayline {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

using docmembers::badFile;
using docmembers::BadMember;
using docmembers::checkFormat;
using docmembers::lineFrom;
using docmembers::readDocument;
using docmembers::shown;
using docmembers::within;

// Parses the file's text and takes each line of "document"."lines" into the model as soon as its
// JSON is complete, dropping the JSON: the tree left over holds the rest of the chart only.
class LineStream {
  public:
    template <typename Input> json parse(Input&& in)
    {
        return json::parse(
            std::forward<Input>(in),
            [this](int depth, json::parse_event_t event, json& parsed) { return seen(depth, event, parsed); },
            false);
    }
    LineList lines;
    std::optional<std::string> refused; // why a line cannot be taken, named as the reader names it

  private:
    bool seen(int depth, json::parse_event_t event, json& parsed)
    {
        using Event = json::parse_event_t;
        if (event == Event::key && depth <= 2)
            (depth == 1 ? documentKey_ : memberKey_) = parsed.get<std::string>();
        if (depth == 2 && documentKey_ == "document" && memberKey_ == "lines") {
            if (event == Event::array_start) inLines_ = ++listsSeen_ == 1;
            if (event == Event::array_end) inLines_ = false;
            return true;
        }
        if (!inLines_ || depth != 3) return true;
        if (event != Event::object_end && event != Event::value && event != Event::array_end) return true;
        ++count_;
        if (!refused) take(lines, refused, count_, parsed);
        return false;
    }

    std::string documentKey_, memberKey_;
    bool inLines_ = false;
    int listsSeen_ = 0;
    size_t count_ = 0;

  public:
    // Line `n` of the file, parsed, into `lines`, or why it cannot be taken into `refused`.
    static void take(LineList& lines, std::optional<std::string>& refused, size_t n, const json& parsed)
    {
        const std::string part = "line " + std::to_string(n);
        if (!parsed.is_object()) {
            refused = part + " is not an object: " + shown(parsed);
            return;
        }
        try {
            within(part, [&] { lines.push_back(lineFrom(parsed)); });
        } catch (const BadMember& e) {
            refused = e.what();
        }
    }
};

// The file's text a block at a time: a reader looks at [at(), end()) and moves on with moveTo.
class FileText {
  public:
    // `size`, what the file held when it was measured, makes the first block no larger than it;
    // `block`, the most a read takes, makes it no larger than the text it is made for.
    FileText(std::istream& in, size_t size, size_t block = 1 << 20)
        : in_(in), buffer_(std::min<size_t>({size + 1, block, 1 << 20})), measured_(size)
    {
    }
    const char* at() const { return buffer_.data() + at_; }
    const char* end() const { return buffer_.data() + size_; }
    void moveTo(const char* at) { at_ = static_cast<size_t>(at - buffer_.data()); }
    // Where at() is in the file.
    size_t offset() const { return dropped_ + at_; }
    // How much of the file, as it was measured, follows at().
    size_t left() const { return measured_ > offset() ? measured_ - offset() : 0; }
    // Whether the whole file has been read in.
    bool ended() const { return ended_; }
    // Every byte read from here on goes to `hasher` as well, in the file's order.
    void hashInto(ChartHasher& hasher) { hasher_ = &hasher; }
    // Reads on so that at least `want` bytes follow at(), unless the file ends first.
    void ahead(size_t want)
    {
        if (size_ - at_ >= want || ended_) return;
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(at_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(size_), buffer_.begin());
        size_ -= at_;
        dropped_ += at_;
        at_ = 0;
        while (size_ < want) {
            // A block larger than the buffer only for a value that is (a line longer than 1 MB).
            if (size_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
            in_.read(buffer_.data() + size_, static_cast<std::streamsize>(buffer_.size() - size_));
            if (hasher_) hasher_->add(buffer_.data() + size_, static_cast<size_t>(in_.gcount()));
            size_ += static_cast<size_t>(in_.gcount());
            // The end of the file (or a failure to read, which the caller asks the stream about).
            if (!in_) {
                ended_ = true;
                return;
            }
        }
    }

  private:
    std::istream& in_;
    std::vector<char> buffer_;
    size_t at_ = 0, size_ = 0;
    size_t measured_;
    size_t dropped_ = 0; // bytes of the file before the buffer's start
    bool ended_ = false;
    ChartHasher* hasher_ = nullptr;
};

using linetext::Scan;

// Runs `scan` over the text ahead, with more of it for as long as it runs short; Short when the
// file ends first.
template <typename F> Scan scanAhead(FileText& text, F&& scan)
{
    size_t want = 1 << 16;
    for (;;) {
        text.ahead(want);
        const char* at = text.at();
        const Scan got = scan(at, text.end());
        if (got == Scan::Done) text.moveTo(at);
        if (got != Scan::Short || text.ended()) return got;
        want = 2 * static_cast<size_t>(text.end() - text.at());
    }
}

// Finds the first list of lines of the chart (the list that LineStream takes), copying the text
// up to its "[" into `head`: false when the file is not plainly an object whose "document"
// objects and their keys can be read without the JSON reader (which then reads the whole file).
bool findLines(FileText& text, std::string& head)
{
    const auto step = [&](auto&& scan) {
        return scanAhead(text, [&](const char*& at, const char* end) {
                   const char* from = at;
                   const Scan got = scan(at, end);
                   if (got == Scan::Done) head.append(from, at);
                   return got;
               }) == Scan::Done;
    };
    bool closed = false; // the object ended
    const auto open = [&](const char*& at, const char* end) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p != '{') return Scan::Left;
        p = linetext::blanks(p + 1, end);
        if (p == end) return Scan::Short;
        closed = *p == '}';
        at = closed ? p + 1 : p;
        return Scan::Done;
    };
    std::string key;
    char first = 0; // of the member's value
    const auto member = [&](const char*& at, const char* end) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p != '"') return Scan::Left;
        const char* q = ++p;
        while (q < end && *q != '"' && *q != '\\')
            ++q;
        if (q == end) return Scan::Short;
        if (*q == '\\') return Scan::Left;
        key.assign(p, q);
        p = linetext::blanks(q + 1, end);
        if (p == end) return Scan::Short;
        if (*p != ':') return Scan::Left;
        p = linetext::blanks(p + 1, end);
        if (p == end) return Scan::Short;
        first = *p;
        at = p;
        return Scan::Done;
    };
    const auto value = [](const char*& at, const char* end) { return linetext::skipValue(at, end); };
    const auto next = [&](const char*& at, const char* end) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p != ',' && *p != '}') return Scan::Left;
        closed = *p == '}';
        at = p + 1;
        return Scan::Done;
    };
    const auto bracket = [](const char*& at, const char*) {
        ++at; // the "[" the member's value starts with
        return Scan::Done;
    };
    if (!step(open)) return false;
    while (!closed) {
        if (!step(member)) return false;
        if (key == "document") {
            if (first != '{' || !step(open)) return false;
            while (!closed) {
                if (!step(member)) return false;
                if (key == "lines" && first == '[') return step(bracket);
                if (!step(value) || !step(next)) return false;
            }
        } else if (!step(value)) {
            return false;
        }
        if (!step(next)) return false;
    }
    return false;
}

// Steps through the list of lines from just after its "[" to just after its "]", handing each
// line to `read(n, offset)` (n from 1, at the offset in the file where its text starts), which reads
// it from the text and answers Done, or answers what else the text is, leaving it to the JSON
// reader: the line's tree then goes to `parsed(n, tree)`. False when the list is not JSON. From
// the start of line `first` on, it stops after `most` lines.
template <typename Read, typename Parsed>
bool walkLines(FileText& text, Read&& read, Parsed&& parsed, size_t first = 1, size_t most = SIZE_MAX)
{
    bool closed = false; // the list ended
    const auto close = [&](const char*& at, const char* end, bool first) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p == ']') {
            closed = true;
        } else if (first) {
            return Scan::Done;
        } else if (*p != ',') {
            return Scan::Left;
        }
        at = p + 1;
        return Scan::Done;
    };
    if (scanAhead(text, [&](const char*& at, const char* end) { return close(at, end, true); }) != Scan::Done)
        return false;
    for (size_t n = first; !closed && n - first < most; ++n) {
        if (read(n, text.offset()) != Scan::Done) {
            json tree;
            const Scan span = scanAhead(text, [&](const char*& at, const char* end) {
                const char* from = linetext::blanks(at, end);
                const char* to = from;
                const Scan skipped = linetext::skipValue(to, end);
                if (skipped == Scan::Done) {
                    tree = json::parse(from, to, nullptr, false);
                    if (tree.is_discarded())
                        if (const auto mended = linetext::withLoneSurrogatesMended(
                                std::string_view(from, static_cast<size_t>(to - from))))
                            tree = json::parse(*mended, nullptr, false);
                    at = to;
                }
                return skipped;
            });
            if (span != Scan::Done || tree.is_discarded()) return false;
            parsed(n, tree);
        }
        if (scanAhead(text, [&](const char*& at, const char* end) { return close(at, end, false); }) !=
            Scan::Done)
            return false;
    }
    return true;
}

// Reads the elements of the list of lines: each line into `lines`, or (the first that cannot be)
// why into `refused`, as LineStream takes them. False when the list is not JSON. From the start of
// line `first` on, it stops after `most` lines.
bool readLines(FileText& text, LineList& lines, std::optional<std::string>& refused, size_t first = 1,
               size_t most = SIZE_MAX)
{
    Line spare; // a line read after one was refused, only to see the text through
    return walkLines(
        text,
        [&](size_t, size_t) {
            Line& line = refused ? (spare = Line{}) : lines.emplace_back();
            bool fresh = true;
            const Scan got = scanAhead(text, [&](const char*& at, const char* end) {
                if (!std::exchange(fresh, false)) line = Line{};
                return linetext::readLine(at, end, line);
            });
            if (got != Scan::Done && !refused) lines.pop_back();
            return got;
        },
        [&](size_t n, const json& tree) {
            if (!refused) LineStream::take(lines, refused, n, tree);
        },
        first, most);
}

// How many lines are sketched before the room for the rest of them is made.
constexpr size_t kLinesMeasured = 2048;

// Sketches every line of the list into `sketch`, with the offset where its text starts into
// `offsets`; why the first line that cannot be read cannot into `refused`.
bool sketchLines(FileText& text, ChartSketch& sketch, std::vector<std::uint64_t>& offsets,
                 std::optional<std::string>& refused)
{
    LineSketch line;
    std::vector<SymbolSketch> symbols; // of the line being read
    const size_t first = text.offset();
    return walkLines(
        text,
        [&](size_t n, size_t offset) {
            // Room for the whole sketch once its first lines tell how many bytes a line and a symbol
            // take: grown a doubling at a time, a sketch of 100,000 lines is copied again and again
            // into memory new to the program. The file after the lines (a few kilobytes, or the
            // value sets) makes the guess a little large, which takes no memory that is not written;
            // a guess past 256 times the lines measured (some 500,000) is held there, and a chart of
            // more lines grows from that.
            if (n == kLinesMeasured && offset > first) {
                const double scale =
                    std::min(256.0, 1.05 * static_cast<double>(offset - first + text.left()) /
                                        static_cast<double>(offset - first));
                const auto room = [&](size_t count) {
                    return static_cast<size_t>(scale * static_cast<double>(count)) + 1;
                };
                sketch.reserve(room(sketch.size()), room(sketch.symbols().size()));
                offsets.reserve(room(offsets.size()));
            }
            offsets.push_back(offset);
            const Scan got = scanAhead(text, [&](const char*& at, const char* end) {
                line = LineSketch{};
                symbols.clear();
                return linetext::sketchLine(at, end, line, symbols);
            });
            if (got == Scan::Done) sketch.add(line, symbols);
            return got;
        },
        [&](size_t n, const json& tree) {
            LineList taken;
            if (!refused) LineStream::take(taken, refused, n, tree);
            sketch.add(taken.empty() ? Line{} : taken.front());
        });
}

void cannotBeRead(const std::string& path)
{
    throw common::AppError(common::err::badFile, "File: " + path + " cannot be read.", "drayline");
}

// What follows a chart's lines, and what comes before them: its tree, and its value sets when they
// are read straight from the text once the rest is (the tree's list of them is empty then), with
// the text the tree was parsed from.
struct NotLines {
    json file;
    std::optional<linetext::CutValueSets> valueSets;
    std::string text;
};

// Which value sets a reading takes: every one, or those a drawn graph includes (all a page shows).
enum class Sets { All, Drawn };

// The rest of the chart from its tree, with the lines taken on the way.
ChartDocument withLines(json& file, const std::string& path, LineList& lines)
{
    // "lines" in the tree is empty now; a "lines" that was no list (or came twice) is still there to
    // be refused.
    if (auto document = file.find("document"); document != file.end() && document->is_object())
        if (auto found = document->find("lines");
            found != document->end() && found->is_array() && found->empty())
            document->erase("lines");
    return readDocument(file, path, &lines);
}

// Whether a set of that name is one a graph of `doc` draws: as the graphs find their sets by name.
bool drawnSet(const ChartDocument& doc, std::string_view name)
{
    const std::string trimmed = common::trim(name);
    if (trimmed.empty()) return false;
    for (const DataGraph& graph : doc.graphs)
        if (graph.drawn())
            for (const std::string& included : graph.sets)
                if (common::iequals(trimmed, common::trim(included))) return true;
    return false;
}

ChartDocument withLines(NotLines& rest, const std::string& path, LineList& lines, Sets sets = Sets::All)
{
    ChartDocument doc = withLines(rest.file, path, lines);
    if (!rest.valueSets) return doc;
    const auto keep = [&](std::string_view name) { return sets == Sets::All || drawnSet(doc, name); };
    if (linetext::readValueSets(*rest.valueSets, keep, doc.valueSets)) return doc;
    // Sets not as the writer writes them: the JSON reader reads (or refuses) the chart with them.
    lines = std::move(doc.lines);
    linetext::putBack(rest.text, *rest.valueSets);
    rest.valueSets.reset();
    LineStream stream;
    rest.file = stream.parse(rest.text);
    if (rest.file.is_discarded()) badFile(path, "not valid JSON");
    return withLines(rest.file, path, lines);
}

// The whole text through the JSON reader, each line a tree as it is parsed.
ChartDocument readThroughJson(std::istream& in, const std::string& path)
{
    LineStream stream;
    json file = stream.parse(in);
    if (in.bad()) cannotBeRead(path);
    if (file.is_discarded()) {
        // Read again whole, when a text that stands alone of a surrogate pair is what broke it.
        in.clear();
        in.seekg(0, std::ios::beg);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) cannotBeRead(path);
        if (const auto mended = linetext::withLoneSurrogatesMended(text)) {
            stream = LineStream();
            file = stream.parse(*mended);
        }
    }
    if (file.is_discarded()) badFile(path, "not valid JSON");
    checkFormat(file, path);
    if (stream.refused) badFile(path, *stream.refused);
    return withLines(file, path, stream.lines);
}

// The lines straight from the text, and the rest of it (a few kilobytes) through the JSON reader
// with the list of lines left empty: what readThroughJson gives, at a fraction of its cost.
// Nothing when the file is not plainly a chart with lines (readThroughJson then reads it).
// The members after the lines: what follows them read to the end and parsed with what came
// before, once the lines' own pass said whether they were valid and what it refused. The value
// sets, the graphs' values by date, are most of it on a large chart: they are read straight from
// the text when they can be, as the lines are.
NotLines readAfterLines(FileText& text, std::istream& in, const std::string& path, std::string& rest,
                        bool valid, const std::optional<std::string>& refused)
{
    if (valid) {
        // Made to size at once: the value sets of a large chart are megabytes.
        rest.reserve(rest.size() + 1 + text.left());
        rest += ']';
        for (;; text.ahead(1)) {
            rest.append(text.at(), text.end());
            text.moveTo(text.end());
            if (text.ended()) break;
        }
    }
    if (in.bad()) cannotBeRead(path);
    if (!valid) badFile(path, "not valid JSON");
    NotLines read;
    read.valueSets = linetext::cutValueSets(rest);
    LineStream stream;
    read.file = stream.parse(rest);
    if (read.file.is_discarded())
        if (const auto mended = linetext::withLoneSurrogatesMended(rest))
            read.file = LineStream().parse(*mended);
    if (read.file.is_discarded()) badFile(path, "not valid JSON");
    checkFormat(read.file, path);
    if (refused) badFile(path, *refused);
    if (read.valueSets) read.text = std::move(rest);
    return read;
}

std::optional<ChartDocument> readLinesFirst(std::istream& in, const std::string& path, size_t size)
{
    FileText text(in, size);
    std::string rest;
    if (!findLines(text, rest)) return std::nullopt;
    LineList lines;
    std::optional<std::string> refused;
    const bool valid = readLines(text, lines, refused);
    NotLines file = readAfterLines(text, in, path, rest, valid, refused);
    return withLines(file, path, lines);
}

// The length of the file read by `in`, read a block at a time (a file that cannot be read fails it),
// each block into `hasher` when there is one.
size_t sizeOf(std::istream& in, ChartHasher* hasher)
{
    std::vector<char> block(1 << 16);
    size_t size = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        if (hasher) hasher->add(block.data(), static_cast<size_t>(in.gcount()));
        size += static_cast<size_t>(in.gcount());
    }
    // The end of the file ends the reading (eof and fail); anything else is a failure to read.
    if (in.eof() && !in.bad()) in.clear(std::ios::eofbit);
    return size;
}

// Whether a chart is read through once before `read` reads it: to hash it, or to take its size from
// the bytes read rather than from the file system.
enum class Measure { First, No };

// Opens the chart at `path` and reads it with `read` from its start, given its size; every byte of it
// goes to `hasher` first, when there is one.
template <typename F>
auto readChart(const std::string& path, F&& read, ChartHasher* hasher = nullptr,
               Measure measure = Measure::First)
{
    if (path.empty())
        throw common::AppError(common::err::fileNotFound, "File: (no name) does not exist.", "drayline");
    // The text is read a block at a time, never held whole: a chart of many lines is tens of
    // megabytes. Only a regular file is opened (a template or a chart, never a pipe waited on).
    platform::files::RegularFile in(path, 1 << 16);
    if (!in.isOpen())
        throw common::AppError(common::err::fileNotFound, "File: " + path + " does not exist.", "drayline");
    size_t size = static_cast<size_t>(in.size());
    if (measure == Measure::First) {
        size = sizeOf(in, hasher);
        if (!in) cannotBeRead(path);
        in.clear();
        in.seekg(0, std::ios::beg);
    }
    if (size == 0) badFile(path, "the file is empty");
    return read(in, size);
}

} // namespace

ChartDocument loadDocument(const std::string& path, std::string& digest)
{
    // The digest is made as the file is measured, in the pass every read of a chart makes.
    ChartHasher measured;
    ChartDocument doc = readChart(
        path,
        [&](std::istream& in, size_t size) {
            if (auto doc = readLinesFirst(in, path, size)) return std::move(*doc);
            in.clear();
            in.seekg(0, std::ios::beg);
            return readThroughJson(in, path);
        },
        &measured);
    digest = measured.hash().text();
    return doc;
}

ChartDocument loadDocument(const std::string& path)
{
    std::string digest;
    return loadDocument(path, digest);
}

void checkChartFile(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        throw common::AppError(
            common::err::fileNotFound,
            "File: " + (path.empty() ? std::string("(no name)") : path) + " does not exist.", "drayline");
    platform::files::RegularFile in(path);
    if (!in.isOpen()) cannotBeRead(path);
    if (in.size() == 0) badFile(path, "the file is empty");
    json marks;
    try {
        marks = chartMarks(in);
    } catch (const std::ios_base::failure&) {
        cannotBeRead(path);
    }
    if (marks.is_discarded()) badFile(path, "not valid JSON");
    checkFormat(marks, path);
}

ChartDocument loadDocumentThroughJson(const std::string& path)
{
    return readChart(path, [&](std::istream& in, size_t) { return readThroughJson(in, path); });
}

namespace {

// The lines of page `page` of `chart` (whose head and sketch are read) and the line either side of
// them, whose looks the page draws by, read whole from where `offsets` say they start.
void readPageLines(std::istream& in, const std::string& path, size_t size, int page,
                   const std::vector<std::uint64_t>& offsets, std::uint64_t linesEnd, PartialChart& chart)
{
    chart.pageStarts = pageStarts(chart.doc, chart.sketch);
    const std::vector<int>& starts = chart.pageStarts;
    if (page < 1 || static_cast<size_t>(page) > starts.size()) return;
    const auto [first, end] = drayline::pageLines(starts, static_cast<int>(offsets.size()), page);
    const int from = std::max(1, first - 1), to = std::min(static_cast<int>(offsets.size()), end);
    in.clear();
    const std::uint64_t start = offsets[static_cast<size_t>(from - 1)];
    in.seekg(static_cast<std::streamoff>(start), std::ios::beg);
    // Blocks no larger than the lines' text and what closes it: a page is some kilobytes of a chart.
    const std::uint64_t stop =
        static_cast<size_t>(to) < offsets.size() ? offsets[static_cast<size_t>(to)] : linesEnd;
    FileText lines(in, size, static_cast<size_t>(stop > start ? stop - start : 0) + 64);
    std::optional<std::string> refused;
    const bool read = readLines(lines, chart.doc.lines, refused, static_cast<size_t>(from),
                                static_cast<size_t>(to - from + 1));
    if (in.bad()) cannotBeRead(path);
    if (!read) badFile(path, "not valid JSON");
    if (refused) badFile(path, *refused);
    chart.firstLine = from;
}

// The chart's head and what follows its lines read from the file, and its lines' sketch taken from
// `index`, which is the chart's. Nothing when the file is not plainly a chart with lines after all.
std::optional<PartialChart> readByIndex(std::istream& in, const std::string& path, size_t size,
                                        LineIndex& index)
{
    // The head is read in blocks of its length as the index has it, what follows the lines in
    // blocks a cache holds: the value sets of a large chart are megabytes.
    FileText text(in, size, index.offsets.empty() ? size : static_cast<size_t>(index.offsets.front()) + 64);
    std::string rest;
    if (!findLines(text, rest)) return std::nullopt;
    if (!index.offsets.empty() && index.offsets.front() != text.offset()) return std::nullopt;
    in.clear();
    in.seekg(static_cast<std::streamoff>(index.linesEnd), std::ios::beg);
    FileText after(in, size, 1 << 16);
    NotLines file = readAfterLines(after, in, path, rest, true, std::nullopt);
    PartialChart chart;
    LineList none;
    chart.doc = withLines(file, path, none, Sets::Drawn);
    chart.sketch = std::move(index.sketch);
    return chart;
}

} // namespace

PartialChart loadPage(const std::string& path, int page, std::uintmax_t indexedFrom, bool indexLater)
{
    // The index is taken only for the chart it was made of: the hash of the whole file says so. The
    // file is hashed before it is read only when an index beside it may be its own; else the one
    // pass that sketches its lines hashes it for the index it leaves.
    ChartHasher measured;
    bool hashedFirst = false;
    return readChart(
        path,
        [&](std::istream& in, size_t size) {
            const auto rewind = [&] {
                in.clear();
                in.seekg(0, std::ios::beg);
            };
            const bool indexed = size >= indexedFrom;
            if (indexed && lineIndexMayBeOf(path, size)) {
                hashedFirst = true;
                const size_t read = sizeOf(in, &measured);
                if (!in) cannotBeRead(path);
                rewind();
                // The lines' symbols are sketched only for a chart that draws its own summary bars (from
                // the symbols of the lines below each); for any other, what they tell is enough.
                if (read == size)
                    if (std::optional<LineIndex> index = readLineIndex(path, measured.hash(), false)) {
                        std::optional<SymbolFacts> facts = std::move(index->facts);
                        if (std::optional<PartialChart> chart = readByIndex(in, path, size, *index)) {
                            bool sketched = true;
                            if (chart->doc.summaryBarDisplay != 2)
                                chart->symbolFacts = std::move(facts);
                            else if (std::optional<LineIndex> whole = readLineIndex(path, measured.hash()))
                                chart->sketch = std::move(whole->sketch);
                            else
                                sketched = false; // the index is no longer the chart's: it is sketched
                            if (sketched) {
                                readPageLines(in, path, size, page, index->offsets, index->linesEnd, *chart);
                                return std::move(*chart);
                            }
                        }
                        rewind();
                    }
            }
            PartialChart chart;
            FileText text(in, size);
            ChartHasher sketched;
            if (indexed) text.hashInto(sketched);
            std::string rest;
            if (!findLines(text, rest)) {
                // Not plainly a chart with lines: read whole, the way loadDocument reads it.
                rewind();
                chart.doc = readThroughJson(in, path);
                chart.sketch = ChartSketch::of(chart.doc);
                return chart;
            }
            LineIndex index;
            std::optional<std::string> refused;
            const bool valid = sketchLines(text, index.sketch, index.offsets, refused);
            index.linesEnd = text.offset();
            NotLines file = readAfterLines(text, in, path, rest, valid, refused);
            LineList none;
            chart.doc = withLines(file, path, none, Sets::Drawn);
            // The index of the bytes just sketched, every one of them, up to the end of the file; when
            // the file was hashed before, only if they are the bytes hashed then (a file changed in
            // between is left without one).
            const ChartHash hash = sketched.hash();
            const bool keep = indexed && (hashedFirst ? hash == measured.hash() : text.ended());
            if (keep && !indexLater) writeLineIndex(path, hash, index);
            chart.sketch = std::move(index.sketch);
            readPageLines(in, path, size, page, index.offsets, index.linesEnd, chart);
            if (keep && indexLater)
                chart.keepIndex = [path, hash, offsets = std::move(index.offsets),
                                   linesEnd = index.linesEnd](const ChartSketch& sketch) {
                    return writeLineIndex(path, hash, offsets, linesEnd, sketch);
                };
            return chart;
        },
        nullptr, Measure::No);
}

} // namespace platform::drayline
