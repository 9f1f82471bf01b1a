#include "platform/drayline/writtenends.h"

#include "platform/drayline/document.h"

#include <string>

namespace platform::drayline {

namespace {

// White space as the C locale has it, the one the document's ends were always told by.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads `text` from its front; every step false once something else stands there.
class Forward {
  public:
    explicit Forward(std::string_view text) : text_(text) {}
    Forward& space()
    {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
        return *this;
    }
    Forward& word(std::string_view word)
    {
        ok_ = ok_ && text_.substr(at_, word.size()) == word;
        if (ok_) at_ += word.size();
        return space();
    }
    bool ok() const { return ok_; }

  private:
    std::string_view text_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Reads `text` from its end back.
class Backward {
  public:
    explicit Backward(std::string_view text) : text_(text) {}
    Backward& space()
    {
        while (!text_.empty() && isSpace(text_.back()))
            text_.remove_suffix(1);
        return *this;
    }
    Backward& word(std::string_view word)
    {
        ok_ = ok_ && text_.size() >= word.size() && text_.substr(text_.size() - word.size()) == word;
        if (ok_) text_.remove_suffix(word.size());
        return space();
    }
    // The digits that end the text; what stands before them is no digit.
    std::string_view digits()
    {
        size_t n = 0;
        while (n < text_.size() && text_[text_.size() - 1 - n] >= '0' && text_[text_.size() - 1 - n] <= '9')
            ++n;
        const std::string_view found = text_.substr(text_.size() - n);
        text_.remove_suffix(n);
        space();
        return found;
    }
    bool ok() const { return ok_; }

  private:
    std::string_view text_;
    bool ok_ = true;
};

} // namespace

bool opensOnDocument(std::string_view head)
{
    return Forward(head).space().word("{").word("\"document\"").word(":").word("{").ok();
}

std::optional<int> closingVersion(std::string_view tail)
{
    Backward end(tail);
    const std::string_view digits = end.space().word("}").digits();
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    const std::string format = "\"" + std::string(kFormatName) + "\"";
    end.word(":").word("\"version\"").word(",").word(format).word(":").word("\"format\"").word(",").word("}");
    if (!end.ok()) return std::nullopt;
    int version = 0;
    for (const char c : digits)
        version = version * 10 + (c - '0');
    return version;
}

} // namespace platform::drayline
