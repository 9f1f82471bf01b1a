#pragma once
// A zlib stream written without searching: the bytes are given as literals and as copies of the
// byte or the three bytes just before (runs of a colour, or of unchanged pixels), so the caller
// that knows where its runs are pays nothing for a run's length. Each block gets its own Huffman
// codes. Nothing searches back further, so it packs a little larger than zlib at its fastest.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::drayline::render {

class RunDeflate {
  public:
    // Appends the stream to `out`, starting with the zlib header.
    explicit RunDeflate(std::string& out);
    ~RunDeflate();
    RunDeflate(const RunDeflate&) = delete;
    RunDeflate& operator=(const RunDeflate&) = delete;

    void literal(unsigned byte)
    {
        tokens_.push_back(static_cast<std::uint16_t>(byte));
        ++literals_[byte];
        a_ += byte;
        b_ += a_;
        if (++unreduced_ >= kMostUnreduced) reduce();
        if (tokens_.size() >= kBlockTokens) block(false);
    }
    // The three bytes of a pixel, the high byte of `pattern`'s three first.
    void pixel(std::uint32_t pattern)
    {
        const unsigned p0 = (pattern >> 16) & 255, p1 = (pattern >> 8) & 255, p2 = pattern & 255;
        tokens_.push_back(static_cast<std::uint16_t>(p0));
        tokens_.push_back(static_cast<std::uint16_t>(p1));
        tokens_.push_back(static_cast<std::uint16_t>(p2));
        ++literals_[p0];
        ++literals_[p1];
        ++literals_[p2];
        b_ += 3 * a_ + 3 * p0 + 2 * p1 + p2;
        a_ += p0 + p1 + p2;
        if ((unreduced_ += 3) >= kMostUnreduced) reduce();
        if (tokens_.size() >= kBlockTokens) block(false);
    }
    // `count` more times the three bytes just written, the last of them `pattern`'s low byte.
    void repeatPixel(std::uint32_t pattern, std::uint64_t count);
    // `count` zeros after a zero just written.
    void repeatZero(std::uint64_t count);
    // Ends the stream with its check.
    void finish();

  private:
    static constexpr size_t kBlockTokens = 1 << 16;
    static constexpr int kMostUnreduced = 4096;

    void copies(std::uint64_t bytes, bool pixel);
    void block(bool last);
    void put(std::uint32_t value, int count)
    {
        bits_ |= static_cast<std::uint64_t>(value) << count_;
        count_ += count;
        if (count_ >= 32) {
            const char bytes[4] = {static_cast<char>(bits_), static_cast<char>(bits_ >> 8),
                                   static_cast<char>(bits_ >> 16), static_cast<char>(bits_ >> 24)};
            out_.append(bytes, 4);
            bits_ >>= 32;
            count_ -= 32;
        }
    }
    void reduce();

    std::string& out_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    // The stream's Adler-32, its two sums reduced now and then.
    std::uint64_t a_ = 1, b_ = 0;
    int unreduced_ = 0;
    // 0..255 a literal; 256 + length - 3 a copy of the byte before, 512 + length - 3 of the pixel
    // before. Room the thread keeps from one stream to the next.
    std::vector<std::uint16_t> tokens_;
    // How often each literal and length code, and each distance code, stands in the block so far:
    // counted as the tokens are given, where it is known what each one is.
    std::array<std::uint32_t, 286> literals_{};
    std::array<std::uint32_t, 30> distances_{};
};

} // namespace platform::drayline::render
