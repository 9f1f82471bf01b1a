#include "platform/drayline/render/rundeflate.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>

namespace platform::drayline::render {

namespace {

constexpr std::uint64_t kAdlerBase = 65521;

// The deflate length codes: the first length of each and its extra bits.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kLongestCopy = 258;
// The distance codes of a copy of the byte before (1) and of the pixel before (3).
constexpr int kByteDistance = 0, kPixelDistance = 2;
// Tokens from these on are copies of the byte or of the pixel before, of the length above them.
constexpr int kByteCopy = 256, kPixelCopy = 512;

struct LengthCodes {
    std::array<std::uint8_t, kLongestCopy + 1> code{};
    LengthCodes()
    {
        for (int c = 0; c < 28; ++c)
            for (int length = kLengthBase[c]; length < kLengthBase[c + 1]; ++length)
                code[static_cast<size_t>(length)] = static_cast<std::uint8_t>(c);
        code[kLongestCopy] = 28;
    }
};
const LengthCodes lengthCodes;

// Huffman code lengths of at most `limit` bits for the frequencies; a symbol of frequency 0 gets
// none. Too deep a tree is built again from flatter frequencies, as it is rare.
std::vector<std::uint8_t> codeLengths(std::vector<std::uint32_t> frequencies, int limit)
{
    std::vector<std::uint8_t> lengths(frequencies.size(), 0);
    for (;;) {
        struct Node {
            int left, right; // right is the symbol of a leaf, whose left is -1
        };
        std::vector<Node> nodes;
        using Entry = std::pair<std::uint64_t, int>; // weight, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (size_t i = 0; i < frequencies.size(); ++i) {
            if (frequencies[i] == 0) continue;
            queue.push({frequencies[i], static_cast<int>(nodes.size())});
            nodes.push_back({-1, static_cast<int>(i)});
        }
        while (queue.size() > 1) {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            queue.push({a.first + b.first, static_cast<int>(nodes.size())});
            nodes.push_back({a.second, b.second});
        }
        std::fill(lengths.begin(), lengths.end(), 0);
        int deepest = 0;
        std::vector<std::pair<int, int>> open{{static_cast<int>(nodes.size()) - 1, 0}}; // node, depth
        while (!open.empty() && !nodes.empty()) {
            const auto [node, depth] = open.back();
            open.pop_back();
            if (nodes[static_cast<size_t>(node)].left < 0) {
                lengths[static_cast<size_t>(nodes[static_cast<size_t>(node)].right)] =
                    static_cast<std::uint8_t>(depth);
                deepest = std::max(deepest, depth);
            } else {
                open.push_back({nodes[static_cast<size_t>(node)].left, depth + 1});
                open.push_back({nodes[static_cast<size_t>(node)].right, depth + 1});
            }
        }
        if (deepest <= limit) return lengths;
        for (auto& f : frequencies)
            if (f > 0) f = std::max<std::uint32_t>(1, f >> 1);
    }
}

// The canonical codes of the lengths, their bits reversed: deflate writes codes first bit first.
std::vector<std::uint16_t> codesOf(const std::vector<std::uint8_t>& lengths)
{
    std::array<int, 16> count{}, next{};
    for (const auto length : lengths)
        if (length) ++count[length];
    int code = 0;
    for (size_t bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int length = lengths[i];
        if (!length) continue;
        int c = next[static_cast<size_t>(length)]++, reversed = 0;
        for (int bit = 0; bit < length; ++bit, c >>= 1)
            reversed = reversed << 1 | (c & 1);
        codes[i] = static_cast<std::uint16_t>(reversed);
    }
    return codes;
}

// Only one used code would make an incomplete code, which inflaters refuse: a second is given a
// frequency of its own.
void atLeastTwo(std::vector<std::uint32_t>& frequencies)
{
    auto used = std::count_if(frequencies.begin(), frequencies.end(), [](auto f) { return f > 0; });
    for (size_t i = 0; i < frequencies.size() && used < 2; ++i)
        if (frequencies[i] == 0) {
            frequencies[i] = 1;
            ++used;
        }
}

} // namespace

namespace {

thread_local std::vector<std::uint16_t> spareTokens;

} // namespace

RunDeflate::RunDeflate(std::string& out) : out_(out), tokens_(std::move(spareTokens))
{
    out_ += "\x78\x01"; // deflate with a 32 KB window, fastest
    tokens_.clear();
    tokens_.reserve(kBlockTokens + 2 * (kLongestCopy + 1));
}

RunDeflate::~RunDeflate()
{
    if (tokens_.capacity() > spareTokens.capacity()) spareTokens = std::move(tokens_);
}

void RunDeflate::reduce()
{
    a_ %= kAdlerBase;
    b_ %= kAdlerBase;
    unreduced_ = 0;
}

void RunDeflate::repeatPixel(std::uint32_t pattern, std::uint64_t count)
{
    // Each repeat of bytes p0 p1 p2 adds s = p0 + p1 + p2 to a, and 3a + 3p0 + 2p1 + p2 to b.
    reduce();
    const std::uint64_t p0 = (pattern >> 16) & 255, p1 = (pattern >> 8) & 255, p2 = pattern & 255;
    const std::uint64_t s = p0 + p1 + p2, c = 3 * p0 + 2 * p1 + p2;
    if (count == 0) return;
    const std::uint64_t r = count % kAdlerBase;
    // count (count - 1) / 2, reduced: the even one of the two is halved first.
    const std::uint64_t half = count % 2 == 0 ? (count / 2) % kAdlerBase * ((count - 1) % kAdlerBase)
                                              : r * (((count - 1) / 2) % kAdlerBase);
    b_ = (b_ + 3 * r % kAdlerBase * a_ + r * c + 3 * s * (half % kAdlerBase)) % kAdlerBase;
    a_ = (a_ + r * s) % kAdlerBase;
    copies(3 * count, true);
}

void RunDeflate::repeatZero(std::uint64_t count)
{
    reduce();
    b_ = (b_ + count % kAdlerBase * a_) % kAdlerBase;
    copies(count, false);
}

void RunDeflate::copies(std::uint64_t bytes, bool pixel)
{
    // Copies of three bytes or more, the last of them not shorter than three.
    while (bytes > 0) {
        std::uint64_t take = std::min<std::uint64_t>(bytes, kLongestCopy);
        if (bytes > take && bytes - take < 3) take = bytes - 3;
        if (take < 3) {
            // Too short to copy: the zeros as literals (a pixel copy is never shorter than three).
            for (; take > 0; --take) {
                tokens_.push_back(0);
                ++literals_[0];
            }
            break;
        }
        tokens_.push_back(static_cast<std::uint16_t>((pixel ? kPixelCopy : kByteCopy) + take - 3));
        ++literals_[static_cast<size_t>(257 + lengthCodes.code[take])];
        ++distances_[pixel ? kPixelDistance : kByteDistance];
        bytes -= take;
    }
    if (tokens_.size() >= kBlockTokens) block(false);
}

void RunDeflate::block(bool last)
{
    std::vector<std::uint32_t> literals(literals_.begin(), literals_.end()),
        distances(distances_.begin(), distances_.end());
    literals_.fill(0);
    distances_.fill(0);
    literals[256] = 1; // the block's end
    atLeastTwo(literals);
    atLeastTwo(distances);
    const auto literalLengths = codeLengths(literals, 15), distanceLengths = codeLengths(distances, 15);
    const auto literalCodes = codesOf(literalLengths), distanceCodes = codesOf(distanceLengths);
    int literalCount = 286, distanceCount = 30;
    while (literalCount > 257 && literalLengths[static_cast<size_t>(literalCount - 1)] == 0)
        --literalCount;
    while (distanceCount > 1 && distanceLengths[static_cast<size_t>(distanceCount - 1)] == 0)
        --distanceCount;

    // Both codes' lengths in one sequence, run-length coded: 16 repeats the length before 3 to 6
    // times, 17 and 18 give 3 to 10 and 11 to 138 zeros.
    std::vector<std::uint8_t> all(literalLengths.begin(), literalLengths.begin() + literalCount);
    all.insert(all.end(), distanceLengths.begin(), distanceLengths.begin() + distanceCount);
    struct Coded {
        std::uint8_t symbol, extra;
    };
    std::vector<Coded> coded;
    for (size_t i = 0; i < all.size();) {
        size_t run = 1;
        while (i + run < all.size() && all[i + run] == all[i])
            ++run;
        if (all[i] == 0 && run >= 3) {
            const size_t take = std::min<size_t>(run, 138);
            coded.push_back(take >= 11 ? Coded{18, static_cast<std::uint8_t>(take - 11)}
                                       : Coded{17, static_cast<std::uint8_t>(take - 3)});
            i += take;
        } else if (all[i] != 0 && run >= 4) {
            const size_t take = std::min<size_t>(run - 1, 6);
            coded.push_back({all[i], 0});
            coded.push_back({16, static_cast<std::uint8_t>(take - 3)});
            i += 1 + take;
        } else {
            coded.push_back({all[i], 0});
            ++i;
        }
    }
    std::vector<std::uint32_t> lengthFrequencies(19, 0);
    for (const Coded& c : coded)
        ++lengthFrequencies[c.symbol];
    atLeastTwo(lengthFrequencies);
    const auto lengthLengths = codeLengths(lengthFrequencies, 7);
    const auto lengthCodesOfBlock = codesOf(lengthLengths);
    static constexpr int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int orderCount = 19;
    while (orderCount > 4 && lengthLengths[static_cast<size_t>(order[orderCount - 1])] == 0)
        --orderCount;

    put(last ? 1 : 0, 1);
    put(2, 2); // dynamic Huffman codes
    put(static_cast<std::uint32_t>(literalCount - 257), 5);
    put(static_cast<std::uint32_t>(distanceCount - 1), 5);
    put(static_cast<std::uint32_t>(orderCount - 4), 4);
    for (int i = 0; i < orderCount; ++i)
        put(lengthLengths[static_cast<size_t>(order[i])], 3);
    static constexpr int extraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    for (const Coded& c : coded) {
        put(lengthCodesOfBlock[c.symbol], lengthLengths[c.symbol]);
        if (extraBits[c.symbol]) put(c.extra, extraBits[c.symbol]);
    }
    // Every token's code looked up once, a copy's with its extra bits and its distance's code
    // (at most 15 + 5 bits of length, and 2 of distance, as no more than three distances are
    // coded), then written with the bits kept in registers.
    struct Code {
        std::uint32_t bits;
        std::uint8_t length;
    };
    std::array<Code, 3 * 256> table{};
    for (size_t t = 0; t < 256; ++t)
        table[t] = {literalCodes[t], literalLengths[t]};
    for (int length = 3; length <= kLongestCopy; ++length) {
        const int code = lengthCodes.code[static_cast<size_t>(length)];
        const size_t symbol = static_cast<size_t>(257 + code);
        const std::uint32_t bits =
            literalCodes[symbol] | static_cast<std::uint32_t>(length - kLengthBase[code])
                                       << literalLengths[symbol];
        const int bitCount = literalLengths[symbol] + kLengthExtra[code];
        for (const auto& [first, distance] :
             {std::pair{kByteCopy, kByteDistance}, std::pair{kPixelCopy, kPixelDistance}})
            table[static_cast<size_t>(first - 3 + length)] = {
                bits | static_cast<std::uint32_t>(distanceCodes[distance]) << bitCount,
                static_cast<std::uint8_t>(bitCount + distanceLengths[distance])};
    }
    // Written into room the thread keeps, as growing the stream by the most a block may take
    // would clear that much memory for every block.
    thread_local std::vector<char> room;
    room.resize(std::max(room.size(), 8 * tokens_.size() + 8));
    char* at = room.data();
    std::uint64_t bits = bits_;
    int count = count_;
    auto add = [&](const Code& c) {
        bits |= static_cast<std::uint64_t>(c.bits) << count;
        count += c.length;
        if (count >= 32) {
            const std::uint32_t word = static_cast<std::uint32_t>(bits);
            at[0] = static_cast<char>(word);
            at[1] = static_cast<char>(word >> 8);
            at[2] = static_cast<char>(word >> 16);
            at[3] = static_cast<char>(word >> 24);
            at += 4;
            bits >>= 32;
            count -= 32;
        }
    };
    for (const auto t : tokens_)
        add(table[t]);
    out_.append(room.data(), static_cast<size_t>(at - room.data()));
    bits_ = bits;
    count_ = count;
    put(literalCodes[256], literalLengths[256]);
    tokens_.clear();
}

void RunDeflate::finish()
{
    block(true);
    while (count_ > 0) {
        out_.push_back(static_cast<char>(bits_));
        bits_ >>= 8;
        count_ -= 8;
    }
    bits_ = 0;
    count_ = 0;
    reduce();
    const std::uint32_t check = static_cast<std::uint32_t>(b_ << 16 | a_);
    const char bytes[4] = {static_cast<char>(check >> 24), static_cast<char>(check >> 16),
                           static_cast<char>(check >> 8), static_cast<char>(check)};
    out_.append(bytes, 4);
}

} // namespace platform::drayline::render
