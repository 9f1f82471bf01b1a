#pragma once
// A text in 16 bytes: up to 15 bytes held in place, a longer one on the heap. A chart of 100,000
// lines holds two million cell texts and tags and half a million symbol texts, nearly all short
// ("17", "Task 17", "04/10/2025") or empty; a std::string is 32 bytes each however short.
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace common {

class ShortText {
  public:
    ShortText() noexcept { setSmall(0); }
    ShortText(std::string_view text) { put(text); }
    ShortText(const std::string& text) { put(text); }
    ShortText(const char* text) { put(text); }
    ShortText(const ShortText& other) { put(other.view()); }
    ShortText(ShortText&& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setSmall(0);
    }
    ~ShortText() { release(); }

    ShortText& operator=(const ShortText& other)
    {
        if (this != &other) assign(other.view());
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept
    {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.setSmall(0);
        }
        return *this;
    }
    ShortText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    ShortText& operator=(const std::string& text) { return *this = std::string_view(text); }
    ShortText& operator=(const char* text) { return *this = std::string_view(text); }

    const char* data() const noexcept { return large() ? heap() : bytes_; }
    std::size_t size() const noexcept { return large() ? heapSize() : mark(); }
    bool empty() const noexcept { return size() == 0; }
    void clear() noexcept
    {
        release();
        setSmall(0);
    }
    std::string_view view() const noexcept { return {data(), size()}; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    std::size_t find(std::string_view what, std::size_t from = 0) const noexcept
    {
        return view().find(what, from);
    }
    std::size_t find(char what, std::size_t from = 0) const noexcept { return view().find(what, from); }
    std::string substr(std::size_t from, std::size_t count = std::string::npos) const
    {
        return std::string(view().substr(from, count));
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }

    friend bool operator==(const ShortText& a, std::string_view b) noexcept { return a.view() == b; }
    friend auto operator<=>(const ShortText& a, std::string_view b) noexcept { return a.view() <=> b; }
    friend std::string operator+(const ShortText& a, std::string_view b) { return a.str().append(b); }
    friend std::string operator+(std::string_view a, const ShortText& b)
    {
        return std::string(a).append(b.view());
    }
    friend std::ostream& operator<<(std::ostream& out, const ShortText& text) { return out << text.view(); }

  private:
    static constexpr std::size_t kInPlace = 15;
    static constexpr unsigned char kOnHeap = 0xFF; // the last byte, when the text is on the heap

    unsigned char mark() const noexcept { return static_cast<unsigned char>(bytes_[kInPlace]); }
    bool large() const noexcept { return mark() == kOnHeap; }
    char* heap() const noexcept
    {
        char* at;
        std::memcpy(&at, bytes_, sizeof at);
        return at;
    }
    // The length of a text on the heap, in the seven bytes after its address (the low bytes first).
    std::size_t heapSize() const noexcept
    {
        std::size_t size = 0;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size - 1);
        return size;
    }
    void setSmall(std::size_t size) noexcept { bytes_[kInPlace] = static_cast<char>(size); }
    void release() noexcept
    {
        if (large()) delete[] heap();
    }
    // Into a ShortText that holds nothing of its own yet.
    void put(std::string_view text)
    {
        if (text.size() <= kInPlace) {
            if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
            setSmall(text.size());
            return;
        }
        char* at = new char[text.size()];
        std::memcpy(at, text.data(), text.size());
        std::memcpy(bytes_, &at, sizeof at);
        const std::size_t size = text.size();
        std::memcpy(bytes_ + sizeof(char*), &size, sizeof size - 1);
        bytes_[kInPlace] = static_cast<char>(kOnHeap);
    }
    void assign(std::string_view text)
    {
        // `text` may lie within this text: it is copied before the old one goes.
        ShortText made(text);
        *this = std::move(made);
    }

    alignas(8) char bytes_[16];
};
static_assert(sizeof(ShortText) == 16 && sizeof(char*) == 8 && std::endian::native == std::endian::little);

} // namespace common
