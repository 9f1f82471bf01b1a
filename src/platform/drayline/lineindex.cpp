#include "platform/drayline/lineindex.h"

#include "platform/drayline/linetext.h"
#include "platform/drayline/replacingfile.h"
#include "platform/files/regularfile.h"

#include "common/errors.h"

#include <xxhash.h>
// The hash's steps that take the widest instructions the processor has (asked once); each answers
// as the plain ones do, bit for bit.
#include <xxh_x86dispatch.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace platform::drayline {

namespace fs = std::filesystem;

namespace {

// The file starts with these, then the header's numbers; another version's index is none. The
// version goes up whenever what the index holds, or how a line is sketched, changes.
constexpr char kMagic[8] = {'D', 'Y', 'A', 'L', 'I', 'N', 'E', 'S'};
constexpr std::uint32_t kVersion = 3;
constexpr std::uint32_t kByteOrder = 0x01020304; // a file of a machine of the other byte order is none

// What the index holds of each line and symbol; a change to the sketch must change the index too.
static_assert(std::is_same_v<decltype(LineSketch{}.outline), int> &&
              std::is_same_v<decltype(LineSketch{}.height), std::optional<double>> &&
              std::is_same_v<decltype(LineSketch{}.rolledUp), bool>);
static_assert(std::is_same_v<decltype(SymbolSketch{}.toolbox), int> &&
              std::is_same_v<decltype(SymbolSketch{}.size), std::optional<double>>);
static_assert(sizeof(LineSketch) == 32 && sizeof(SymbolSketch) == 32,
              "the sketch changed: write and read the new members in the index and raise kVersion");

struct Header {
    char magic[8];
    std::uint32_t version, byteOrder;
    std::uint64_t chartSize, chartLow, chartHigh;
    std::uint64_t lines, symbols, linesEnd;
    std::uint64_t bodyLow, bodyHigh; // the hash of the rest of the header and everything after it
};
static_assert(std::is_trivially_copyable_v<Header> && sizeof(Header) == 80);

// The header as its own hash takes it: without that hash.
Header hashedPart(Header header)
{
    header.bodyLow = header.bodyHigh = 0;
    return header;
}

// The body is a record per line, then a record per symbol, each read in the order it is written: a
// block of records at a time is read, hashed and taken into the sketch while it is in the cache,
// with no column of the whole chart held on the way. The facts of the symbols (SymbolFacts) follow
// them, so that a page that needs no more of the symbols only hashes them.
// A line: its offset, outline, height, roll-up and the end of its symbols.
constexpr std::uint64_t kLineBytes = 8 + 4 + 8 + 1 + 4;
// A symbol: its date, toolbox number and size.
constexpr std::uint64_t kSymbolBytes = 8 + 4 + 8;
// The facts: whether there are any symbols, their earliest and latest dates and the number of
// largest factors, then each of these: its lines' height, the toolbox number and the factor.
constexpr std::uint64_t kFactsBytes = 1 + 8 + 8 + 8;
constexpr std::uint64_t kLargestBytes = 8 + 4 + 8;
// Records per block read.
constexpr size_t kBlockRecords = 2048;
// What stands for "no height" and "no size of its own": the reader takes no number that is not finite.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The dates a chart's reader gives, and so the only ones an index may hold.
const DateTime kEarliest = std::chrono::local_days{std::chrono::year{1} / 1 / 1};
const DateTime kLatest = std::chrono::local_days{std::chrono::year{9999} / 12 / 31};

// The body made at its size at once and filled in place: millions of numbers, each copied in rather
// than appended to a text.
class Body {
  public:
    explicit Body(std::uint64_t size) : bytes_(new char[size]), size_(size) {}
    template <typename T> void put(const T& value)
    {
        if (at_ + sizeof value > size_) throw std::logic_error("the index's body is larger than counted");
        std::memcpy(bytes_.get() + at_, &value, sizeof value);
        at_ += sizeof value;
    }
    // What was put.
    std::string_view text() const { return {bytes_.get(), at_}; }

  private:
    std::unique_ptr<char[]> bytes_;
    size_t size_, at_ = 0;
};

// Takes the body's records in order from the file, a block at a time, hashing each byte as it is
// read in. A body that ends early leaves it failed.
class Reader {
  public:
    // Its hash starts from `header`'s hashed part, which no damage to the header's numbers gets past.
    Reader(std::istream& in, const Header& header) : in_(in)
    {
        const Header hashed = hashedPart(header);
        hasher_.add(reinterpret_cast<const char*>(&hashed), sizeof hashed);
    }
    // The next `count` records of `size` bytes each, handed to `take(bytes)` one by one; false when
    // `take` refuses one or the body ends first.
    template <typename Take> bool records(size_t count, size_t size, Take&& take)
    {
        block_.resize(kBlockRecords * size);
        while (count > 0 && !failed_) {
            const size_t now = std::min(count, kBlockRecords);
            const size_t want = now * size;
            in_.read(block_.data(), static_cast<std::streamsize>(want));
            const auto read = static_cast<size_t>(in_.gcount());
            hasher_.add(block_.data(), read);
            if (read < want) {
                failed_ = true;
                return false;
            }
            for (size_t i = 0; i < now; ++i)
                if (!take(block_.data() + i * size)) return false;
            count -= now;
        }
        return !failed_;
    }
    // The next `count` records of `size` bytes each, only hashed.
    bool skip(size_t count, size_t size)
    {
        return records(count, size, [](const char*) { return true; });
    }
    bool failed() const { return failed_; }
    ChartHash hash() const { return hasher_.hash(); }

  private:
    std::istream& in_;
    bool failed_ = false;
    ChartHasher hasher_;
    std::vector<char> block_;
};

// The number of type T at `bytes`, as the writer put it.
template <typename T> T numberAt(const char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The facts of the symbols of a chart's lines, gathered a symbol at a time in the chart's order.
class FactsOf {
  public:
    void add(const LineSketch& line, const SymbolSketch& symbol)
    {
        earliest_ = std::min(earliest_, symbol.when);
        latest_ = std::max(latest_, symbol.when);
        any_ = true;
        if (line.rolledUp) return;
        const double factor = symbol.size && *symbol.size > 0 ? *symbol.size : 1.0;
        const Key key{line.height ? std::bit_cast<std::uint64_t>(*line.height) : kNoHeight, symbol.toolbox};
        // The few kinds of line and symbol of a chart come again and again: the last entry of a slot
        // of its kinds is tried before the look-up.
        const std::uint64_t mixed =
            (key.height ^ (key.height >> 29)) * 31 + static_cast<unsigned>(key.toolbox);
        Seen& seen = seen_[mixed % std::size(seen_)];
        if (!seen.used || !(seen.key == key)) {
            const auto [at, added] = entries_.try_emplace(key, facts_.largest.size());
            if (added) facts_.largest.push_back(SymbolFacts::Largest{line.height, symbol.toolbox, factor});
            seen = Seen{key, at->second, true};
        }
        double& largest = facts_.largest[seen.entry].factor;
        largest = std::max(largest, factor);
    }
    SymbolFacts take()
    {
        if (any_) {
            facts_.earliest = earliest_;
            facts_.latest = latest_;
        }
        return std::move(facts_);
    }

  private:
    // A height's bits (a height is finite), or none.
    static constexpr std::uint64_t kNoHeight = ~std::uint64_t{0};
    struct Key {
        std::uint64_t height;
        int toolbox;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            return std::hash<std::uint64_t>()(k.height * 31 + static_cast<std::uint64_t>(k.toolbox));
        }
    };
    struct Seen {
        Key key{};
        size_t entry = 0;
        bool used = false;
    };
    SymbolFacts facts_;
    DateTime earliest_ = DateTime::max(), latest_ = DateTime::min();
    bool any_ = false;
    std::unordered_map<Key, size_t, KeyHash> entries_;
    Seen seen_[64];
};

double stored(const std::optional<double>& value)
{
    return value ? *value : kNone;
}

// A number of the index back as the sketch holds it: none, or a finite number no larger than `most`
// (what the chart's reader holds it to); false for anything else.
bool restored(double value, double most, std::optional<double>& into)
{
    if (std::isnan(value)) return true;
    if (!std::isfinite(value) || value > most) return false;
    into = value;
    return true;
}

} // namespace

ChartHasher::ChartHasher() : state_(XXH3_createState())
{
    // Without memory for its few hundred bytes, nothing else would go on either.
    if (!state_ || XXH3_128bits_reset(state_) != XXH_OK) throw std::bad_alloc();
}

ChartHasher::~ChartHasher()
{
    XXH3_freeState(state_);
}

void ChartHasher::add(const char* bytes, size_t length)
{
    XXH3_128bits_update_dispatch(state_, bytes, length);
    size_ += length;
}

ChartHash ChartHasher::hash() const
{
    const XXH128_hash_t digest = XXH3_128bits_digest(state_);
    return ChartHash{digest.low64, digest.high64, size_};
}

std::string ChartHash::text() const
{
    char out[64];
    std::snprintf(out, sizeof out, "%016llx%016llx-%llu", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low), static_cast<unsigned long long>(size));
    return out;
}

std::optional<ChartHash> hashOfChart(std::istream& in)
{
    ChartHasher hasher;
    std::vector<char> block(1 << 20);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        hasher.add(block.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad() || !in.eof()) return std::nullopt;
    return hasher.hash();
}

std::string lineIndexPath(const std::string& chart)
{
    // Beside the chart itself: a chart reached through a link has one index, wherever it is named.
    return platform::files::writtenPath(chart) + ".index";
}

bool lineIndexMayBeOf(const std::string& chart, std::uint64_t size)
{
    platform::files::RegularFile in(lineIndexPath(chart));
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.version == kVersion &&
           header.byteOrder == kByteOrder && header.chartSize == size;
}

std::optional<LineIndex> readLineIndex(const std::string& chart, const ChartHash& hash, bool symbols)
{
    // Only a regular file is an index: a pipe or a device under its name is never waited on.
    platform::files::RegularFile in(lineIndexPath(chart));
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        header.byteOrder != kByteOrder)
        return std::nullopt;
    if (header.chartSize != hash.size || header.chartLow != hash.low || header.chartHigh != hash.high)
        return std::nullopt;
    // Every line and symbol takes bytes of the chart: counts beyond its size are no index's.
    if (header.lines > hash.size || header.symbols > hash.size || header.linesEnd > hash.size)
        return std::nullopt;
    const std::uint64_t recordsSize = header.lines * kLineBytes + header.symbols * kSymbolBytes;
    // Nothing is allocated for counts the file does not hold (a header damaged in its counts).
    if (in.size() < sizeof header + recordsSize + kFactsBytes) return std::nullopt;
    const auto n = static_cast<size_t>(header.lines), m = static_cast<size_t>(header.symbols);
    LineIndex index;
    index.linesEnd = header.linesEnd;
    index.offsets.reserve(n);
    std::vector<LineSketch> lines;
    lines.reserve(n);
    Reader read(in, header);
    std::uint32_t before = 0;
    const bool linesRead = read.records(n, kLineBytes, [&](const char* at) {
        const auto offset = numberAt<std::uint64_t>(at);
        // Each line starts after the one before it and before the list ends.
        if ((!index.offsets.empty() && offset <= index.offsets.back()) || offset >= header.linesEnd)
            return false;
        std::optional<double> height;
        if (!restored(numberAt<double>(at + 12), linetext::kLongestInches, height)) return false;
        const auto end = numberAt<std::uint32_t>(at + 21);
        if (end < before || end > m) return false;
        before = end;
        index.offsets.push_back(offset);
        lines.push_back(LineSketch{numberAt<std::int32_t>(at + 8), height, at[20] != 0, end});
        return true;
    });
    if (!linesRead || before != m) return std::nullopt;
    const auto earliest = kEarliest.time_since_epoch().count(), latest = kLatest.time_since_epoch().count();
    const auto valid = [&](std::int64_t when) { return when >= earliest && when <= latest; };
    std::vector<SymbolSketch> sketched;
    if (symbols) sketched.reserve(m);
    const bool symbolsRead =
        symbols ? read.records(m, kSymbolBytes,
                               [&](const char* at) {
                                   const auto when = numberAt<std::int64_t>(at);
                                   std::optional<double> size;
                                   if (!valid(when) ||
                                       !restored(numberAt<double>(at + 12), linetext::kLargestFactor, size))
                                       return false;
                                   sketched.push_back(SymbolSketch{DateTime(std::chrono::minutes(when)),
                                                                   numberAt<std::int32_t>(at + 8), size});
                                   return true;
                               })
                : read.skip(m, kSymbolBytes);
    if (!symbolsRead) return std::nullopt;
    // The facts, read whole (and checked) whether or not the symbols were.
    SymbolFacts facts;
    std::uint64_t largest = 0;
    const bool factsRead = read.records(1, kFactsBytes, [&](const char* at) {
        largest = numberAt<std::uint64_t>(at + 17);
        if (at[0] == 0) return true;
        const auto first = numberAt<std::int64_t>(at + 1), last = numberAt<std::int64_t>(at + 9);
        if (!valid(first) || !valid(last) || first > last) return false;
        facts.earliest = DateTime(std::chrono::minutes(first));
        facts.latest = DateTime(std::chrono::minutes(last));
        return true;
    });
    if (!factsRead || largest > m ||
        in.size() != sizeof header + recordsSize + kFactsBytes + largest * kLargestBytes)
        return std::nullopt;
    facts.largest.reserve(static_cast<size_t>(largest));
    const bool largestRead = read.records(static_cast<size_t>(largest), kLargestBytes, [&](const char* at) {
        std::optional<double> height;
        const double factor = numberAt<double>(at + 12);
        if (!restored(numberAt<double>(at), linetext::kLongestInches, height) || !std::isfinite(factor) ||
            factor <= 0 || factor > linetext::kLargestFactor)
            return false;
        facts.largest.push_back(SymbolFacts::Largest{height, numberAt<std::int32_t>(at + 8), factor});
        return true;
    });
    if (!largestRead) return std::nullopt;
    // The body is the index's as its own hash says, every byte of it and no more.
    const ChartHash body = read.hash();
    if (read.failed() || body.size != in.size() || body.low != header.bodyLow ||
        body.high != header.bodyHigh || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    if (!symbols) {
        // The sketch's lines hold no symbols of it.
        for (LineSketch& each : lines)
            each.symbolsEnd = 0;
        index.facts = std::move(facts);
    }
    index.sketch = ChartSketch(std::move(lines), std::move(sketched));
    return index;
}

namespace {

// Writes the index of `lines` lines and `symbols` symbols, which `eachLine` and `eachSymbol` hand
// to the function they are given one by one, as LineSketch and (with its line) SymbolSketch, in the
// chart's order.
template <typename EachLine, typename EachSymbol>
bool writeIndex(const std::string& chart, const ChartHash& hash, const std::vector<std::uint64_t>& offsets,
                std::uint64_t linesEnd, std::uint64_t lines, std::uint64_t symbols, EachLine&& eachLine,
                EachSymbol&& eachSymbol)
{
    if (offsets.size() != lines) return false;
    Body body(lines * kLineBytes + symbols * kSymbolBytes);
    size_t line = 0;
    eachLine([&](const LineSketch& sketch) {
        body.put(offsets[line++]);
        body.put(static_cast<std::int32_t>(sketch.outline));
        body.put(stored(sketch.height));
        body.put(static_cast<std::uint8_t>(sketch.rolledUp ? 1 : 0));
        body.put(sketch.symbolsEnd);
    });
    FactsOf facts;
    eachSymbol([&](const LineSketch& line, const SymbolSketch& symbol) {
        body.put(static_cast<std::int64_t>(symbol.when.time_since_epoch().count()));
        body.put(static_cast<std::int32_t>(symbol.toolbox));
        body.put(stored(symbol.size));
        facts.add(line, symbol);
    });
    const SymbolFacts told = facts.take();
    Body tail(kFactsBytes + told.largest.size() * kLargestBytes);
    tail.put(static_cast<std::uint8_t>(told.earliest ? 1 : 0));
    tail.put(static_cast<std::int64_t>(told.earliest ? told.earliest->time_since_epoch().count() : 0));
    tail.put(static_cast<std::int64_t>(told.latest ? told.latest->time_since_epoch().count() : 0));
    tail.put(static_cast<std::uint64_t>(told.largest.size()));
    for (const SymbolFacts::Largest& largest : told.largest) {
        tail.put(stored(largest.height));
        tail.put(static_cast<std::int32_t>(largest.toolbox));
        tail.put(largest.factor);
    }

    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.byteOrder = kByteOrder;
    header.chartSize = hash.size;
    header.chartLow = hash.low;
    header.chartHigh = hash.high;
    header.lines = lines;
    header.symbols = symbols;
    header.linesEnd = linesEnd;
    ChartHasher hasher;
    const Header hashed = hashedPart(header);
    hasher.add(reinterpret_cast<const char*>(&hashed), sizeof hashed);
    hasher.add(body.text().data(), body.text().size());
    hasher.add(tail.text().data(), tail.text().size());
    const ChartHash bodyHash = hasher.hash();
    header.bodyLow = bodyHash.low;
    header.bodyHigh = bodyHash.high;

    const std::string target = lineIndexPath(chart);
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(target, ec);
    if (fs::exists(there) && !fs::is_regular_file(there)) return false;
    try {
        // A private chart's index is as private as the chart.
        ReplacingFile file(target, {}, platform::files::Replaces::ownCopy);
        file.takeModeOf(chart);
        file.write(&header, sizeof header);
        file.write(body.text().data(), body.text().size());
        file.write(tail.text().data(), tail.text().size());
        file.commit();
        return true;
    } catch (const common::AppError&) {
        return false; // the chart is sketched again next time
    }
}

} // namespace

bool writeLineIndex(const std::string& chart, const ChartHash& hash, const LineIndex& index)
{
    if (index.facts) return false; // its sketch holds none of the symbols
    return writeLineIndex(chart, hash, index.offsets, index.linesEnd, index.sketch);
}

bool writeLineIndex(const std::string& chart, const ChartHash& hash,
                    const std::vector<std::uint64_t>& offsets, std::uint64_t linesEnd,
                    const ChartSketch& sketch)
{
    return writeIndex(
        chart, hash, offsets, linesEnd, sketch.size(), sketch.symbols().size(),
        [&](auto&& put) {
            for (const LineSketch& line : sketch.lines())
                put(line);
        },
        [&](auto&& put) {
            for (size_t i = 0; i < sketch.size(); ++i)
                for (auto s = sketch.symbolsBegin(i); s != sketch.symbolsEnd(i); ++s)
                    put(sketch.line(i), *s);
        });
}

bool writeLineIndex(const std::string& chart, const ChartHash& hash, const LineIndex& index,
                    const LineList& lines)
{
    std::uint64_t symbols = 0;
    for (const Line& line : lines)
        symbols += line.symbols.size();
    return writeIndex(
        chart, hash, index.offsets, index.linesEnd, lines.size(), symbols,
        [&](auto&& put) {
            std::uint32_t end = 0;
            for (const Line& line : lines) {
                end += static_cast<std::uint32_t>(line.symbols.size());
                put(sketchOf(line, end));
            }
        },
        [&](auto&& put) {
            for (const Line& line : lines) {
                const LineSketch sketch = sketchOf(line, 0);
                for (const Symbol& symbol : line.symbols)
                    put(sketch, sketchOf(symbol));
            }
        });
}

} // namespace platform::drayline
