#include "platform/drayline/render/textfit.h"

#include "platform/drayline/render/textshaper.h"

#include "common/graphemes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace platform::drayline::render {

namespace {

constexpr std::string_view kEllipsis = "\u2026";
constexpr double kSlack = 1e-6; // inches: measuring noise

// The text shaped, when it fits; none when it does not.
std::shared_ptr<const ShapedText> fitting(std::string_view text, double inches, double points, bool bold)
{
    auto shaped = TextShaper::shared().shape(text, points, bold);
    if (shaped->width / 72 <= inches + kSlack) return shaped;
    return nullptr;
}

std::string withEllipsis(std::string_view text, size_t length)
{
    std::string_view head = text.substr(0, length);
    while (!head.empty() && head.back() == ' ')
        head.remove_suffix(1);
    return std::string(head) + std::string(kEllipsis);
}

} // namespace

bool isValueText(std::string_view text)
{
    bool digit = false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isdigit(u)) {
            digit = true;
            continue;
        }
        if (u >= 0x80) continue; // currency signs and other symbols
        if (std::string_view("/.,:-+%$() '").find(c) == std::string_view::npos && !std::isspace(u))
            return false;
    }
    return digit;
}

Fitted fitText(std::string_view text, double inches, double points, bool bold)
{
    return fitText(text, inches, points, bold, isValueText(text) ? Fit::Value : Fit::Name);
}

Fitted fitText(std::string_view text, double inches, double points, bool bold, Fit fit)
{
    if (text.empty() || inches <= 0 || points <= 0) return {};
    // Only what can show is measured: a text longer than its box can hold even at the smallest
    // size does not fit whole, however long it is.
    const double floor = std::min(points, kLegibleFloor);
    const std::string_view whole = text;
    text = showableHead(text, inches, fit == Fit::Value ? floor : points);
    const bool cut = text.size() < whole.size();
    if (!cut)
        if (auto shaped = fitting(text, inches, points, bold))
            return {std::string(text), points, std::move(shaped)};
    if (fit == Fit::Value) {
        // The size at which the text just fits, when that is still legible.
        if (!cut) {
            const double width = TextShaper::shared().width(text, points, bold);
            double smaller = std::max(floor, std::floor(points * inches / width * 10) / 10);
            for (; smaller >= floor; smaller -= 0.1)
                if (auto shaped = fitting(text, inches, smaller, bold))
                    return {std::string(text), smaller, std::move(shaped)};
        }
        for (std::string_view hashes : {"###", "##", "#"})
            if (auto shaped = fitting(hashes, inches, points, bold))
                return {std::string(hashes), points, std::move(shaped)};
        return {};
    }
    // The longest head of the text, cut after a whole letter (its marks with it), that fits with
    // the ellipsis.
    std::vector<size_t> ends; // where each letter ends
    for (size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() ||
            ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && common::endsLetter(text, i)))
            ends.push_back(i);
    size_t low = 0, high = ends.size(); // heads of `low` characters fit, of `high` do not
    std::shared_ptr<const ShapedText> longest;
    while (high - low > 1) {
        const size_t mid = (low + high) / 2;
        if (auto shaped = fitting(withEllipsis(text, ends[mid - 1]), inches, points, bold)) {
            low = mid;
            longest = std::move(shaped);
        } else {
            high = mid;
        }
    }
    if (low > 0) return {withEllipsis(text, ends[low - 1]), points, std::move(longest)};
    if (auto shaped = fitting(kEllipsis, inches, points, bold))
        return {std::string(kEllipsis), points, std::move(shaped)};
    return {};
}

} // namespace platform::drayline::render
