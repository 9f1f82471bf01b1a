#include "platform/drayline/render/textshaper.h"

#include "platform/drayline/render/keptfonts.h"
#include "platform/drayline/render/shapingcontext.h"

#include "common/characters.h"
#include "common/graphemes.h"
#include "common/text.h"
#include "common/utf8.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace platform::drayline::render {

namespace {

// pango's objects for shaping, one set per thread: pages laid out at once shape at once.
struct Pango : ShapingContext {
    // The item pango makes of a text of printable ASCII, by size, weight and whether the text has a
    // letter (its script is then Latin, else Common): such a text is one item in the typeface,
    // whatever its letters, so it is itemized once.
    std::map<std::tuple<int, bool, bool>, PangoItem*> asciiItems;

    Pango() = default;
    ~Pango()
    {
        for (auto& [key, item] : asciiItems)
            pango_item_free(item);
    }
};

Pango& pango()
{
    thread_local Pango instance;
    return instance;
}

std::string keyOf(std::string_view text, double points, bool bold)
{
    std::string key(text);
    key += '\x1f';
    key += std::to_string(std::lround(points * 100));
    key += bold ? 'b' : 'n';
    return key;
}

} // namespace

std::string_view headOf(std::string_view text, size_t characters)
{
    return common::headChars(text, characters);
}

std::string_view showableHead(std::string_view text, double inches, double points)
{
    if (!(inches > 0) || !(points > 0)) return text.substr(0, 0);
    const double most = inches * 72 / (points * kNarrowestGlyph);
    const size_t characters =
        most >= static_cast<double>(kLongestShapedText) ? kLongestShapedText : static_cast<size_t>(most) + 1;
    return headOf(text, characters);
}

ShapedText::~ShapedText()
{
    for (auto& run : runs)
        cairo_scaled_font_destroy(run.font);
}

TextShaper& TextShaper::shared()
{
    static TextShaper instance;
    return instance;
}

std::shared_ptr<const ShapedText> TextShaper::shape(std::string_view text, double points, bool bold)
{
    text = headOf(text, kLongestShapedText);
    // pango aborts on a NUL and takes no broken UTF-8: a chart's texts come from plans, files and
    // typing, so what no text library takes is put right here, on the one way into pango.
    std::string putRight;
    if (!common::isXmlChars(text)) text = putRight = common::toXmlChars(text);
    std::string key = keyOf(text, points, bold);
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::shared_ptr<const ShapedText> found;
    {
        std::lock_guard lock(shard.mutex);
        if (auto it = shard.newer.find(key); it != shard.newer.end())
            found = it->second;
        else if (auto old = shard.older.find(key); old != shard.older.end())
            found = old->second;
    }
    if (!found) {
        found = shapeNew(text, points, bold); // outside the lock: threads shape side by side
        std::unordered_map<std::string, std::shared_ptr<const ShapedText>> dropped;
        std::lock_guard lock(shard.mutex);
        if (auto it = shard.newer.find(key); it != shard.newer.end()) {
            found = it->second; // another thread was quicker
        } else {
            if (shard.newer.size() >= kGeneration) {
                dropped = std::move(shard.older); // freed once the lock is let go
                shard.older = std::move(shard.newer);
                shard.newer.clear();
            }
            shard.newer.emplace(std::move(key), found);
        }
    }
    return found;
}

double TextShaper::width(std::string_view text, double points, bool bold)
{
    if (text.empty()) return 0;
    return shape(text, points, bold)->width / 72;
}

namespace {

// A character that no installed font has comes from pango as an "unknown" glyph, which no surface
// draws: a name would lose it without a mark. It is drawn as the replacement character of the
// font pango chose for it (a question mark where that font has none either).
struct Replacement {
    unsigned long glyph;
    int width; // in pango units
};
std::optional<Replacement> replacementOf(PangoFont* font)
{
    hb_font_t* hb = pango_font_get_hb_font(font);
    hb_codepoint_t glyph = 0;
    if (!hb || !(hb_font_get_nominal_glyph(hb, 0xFFFD, &glyph) || hb_font_get_nominal_glyph(hb, '?', &glyph)))
        return std::nullopt;
    PangoRectangle logical;
    pango_font_get_glyph_extents(font, glyph, nullptr, &logical);
    return Replacement{glyph, logical.width};
}

// The text each glyph of an item's string stands for: its cluster, from where the cluster starts
// to where the next one of the item starts (glyphs run right to left in a right-to-left item, so
// the next is found among all of the item's starts), widened to whole letters within the item: the
// shaper gives a mark a cluster of its own, and a reader orders glyphs by their places, which for
// marks stacked over their letter is not the text's order.
void spanClusters(const PangoGlyphString* string, std::string_view text, int itemOffset, int itemLength,
                  ShapedRun& run)
{
    const int* clusters = string->log_clusters;
    const int glyphs = string->num_glyphs;
    // Left to right the clusters run in glyph order and the next start is found going on; a
    // right-to-left item's are looked up among them all, in order.
    const bool inOrder = std::is_sorted(clusters, clusters + glyphs);
    std::vector<int> starts;
    if (!inOrder) {
        starts.assign(clusters, clusters + glyphs);
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    }
    const auto nextStart = [&](int i) {
        if (inOrder) {
            int j = i + 1;
            while (j < glyphs && clusters[j] == clusters[i])
                ++j;
            return j < glyphs ? clusters[j] : itemLength;
        }
        const auto next = std::upper_bound(starts.begin(), starts.end(), clusters[i]);
        return next == starts.end() ? itemLength : *next;
    };
    const auto low = static_cast<size_t>(itemOffset), high = static_cast<size_t>(itemOffset + itemLength);
    const bool ascii = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(low),
                                   text.begin() + static_cast<std::ptrdiff_t>(high),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const auto isContinuation = [&](size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    for (int i = 0; i < glyphs && static_cast<size_t>(i) < run.glyphs.size(); ++i) {
        size_t from = low + static_cast<size_t>(clusters[i]);
        size_t to = low + static_cast<size_t>(nextStart(i));
        if (!ascii) {
            while (from > low && !common::endsLetter(text, from))
                do
                    --from;
                while (from > low && isContinuation(from));
            while (to < high && !common::endsLetter(text, to))
                do
                    ++to;
                while (to < high && isContinuation(to));
        }
        run.glyphs[static_cast<size_t>(i)].from = static_cast<std::uint32_t>(from);
        run.glyphs[static_cast<size_t>(i)].to = static_cast<std::uint32_t>(to);
    }
}

// The run's glyphs; `widened` gains what the replacements of unknown glyphs add to its width.
ShapedRun runOf(PangoFont* font, const PangoGlyphString* string, std::string_view text, int itemOffset,
                int itemLength, int& widened)
{
    ShapedRun run{nullptr, {}};
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled) return run;
    run.font = cairo_scaled_font_reference(keptFont(scaled));
    run.glyphs.reserve(static_cast<size_t>(string->num_glyphs));
    std::optional<Replacement> replacement;
    for (int i = 0; i < string->num_glyphs; ++i) {
        const PangoGlyphInfo& info = string->glyphs[i];
        unsigned long glyph = info.glyph;
        int width = info.geometry.width;
        if (glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
            if (!replacement) replacement = replacementOf(font);
            if (replacement) {
                glyph = replacement->glyph;
                widened += replacement->width - width;
                width = replacement->width;
            }
        }
        run.glyphs.push_back(ShapedGlyph{glyph, static_cast<double>(width) / PANGO_SCALE,
                                         static_cast<double>(info.geometry.x_offset) / PANGO_SCALE,
                                         static_cast<double>(info.geometry.y_offset) / PANGO_SCALE});
    }
    spanClusters(string, text, itemOffset, itemLength, run);
    return run;
}

// The text as a layout of one line sets it: its runs in the order they show.
void shapeAsLayout(Pango& p, std::string_view text, ShapedText& result)
{
    pango_layout_set_text(p.layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(p.layout, nullptr, &logical);
    result.width = static_cast<double>(logical.width) / PANGO_SCALE;
    result.height = static_cast<double>(logical.height) / PANGO_SCALE;
    result.left = static_cast<double>(logical.x) / PANGO_SCALE;
    result.baseline = static_cast<double>(pango_layout_get_baseline(p.layout)) / PANGO_SCALE;
    int widened = 0;
    if (PangoLayoutLine* line = pango_layout_get_line_readonly(p.layout, 0)) {
        for (GSList* run = line->runs; run; run = run->next) {
            auto* item = static_cast<PangoGlyphItem*>(run->data);
            ShapedRun shaped = runOf(item->item->analysis.font, item->glyphs, text, item->item->offset,
                                     item->item->length, widened);
            if (shaped.font) result.runs.push_back(std::move(shaped));
        }
    }
    result.width += static_cast<double>(widened) / PANGO_SCALE;
}

// A text of printable ASCII as the one item pango_itemize makes of it; none for any other text.
GList* asciiItem(Pango& p, std::string_view text)
{
    bool letter = false;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return nullptr;
        letter = letter || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    if (text.empty()) return nullptr;
    PangoItem*& model = p.asciiItems[{pango_font_description_get_size(p.font), p.bold, letter}];
    if (!model) {
        GList* items = pango_itemize(p.context, letter ? "a" : "0", 0, 1, p.attributes, nullptr);
        if (!items) return nullptr;
        model = static_cast<PangoItem*>(items->data);
        g_list_free_full(items->next, reinterpret_cast<GDestroyNotify>(pango_item_free));
        items->next = nullptr;
        g_list_free(items);
    }
    PangoItem* item = pango_item_copy(model);
    item->offset = 0;
    item->length = static_cast<int>(text.size());
    item->num_chars = static_cast<int>(text.size());
    return g_list_append(nullptr, item);
}

// The same text shaped item by item, without the layout's line breaking, which a text of one line
// does not need and which costs as much as the shaping. It gives what the layout gives where the
// text runs left to right; false (nothing shaped) where a part of it runs right to left, whose
// order the layout alone knows.
bool shapeItems(Pango& p, std::string_view text, ShapedText& result)
{
    const int length = static_cast<int>(text.size());
    GList* items = asciiItem(p, text);
    if (!items) items = pango_itemize(p.context, text.data(), 0, length, p.attributes, nullptr);
    bool leftToRight = items != nullptr;
    for (GList* at = items; at && leftToRight; at = at->next)
        leftToRight = static_cast<PangoItem*>(at->data)->analysis.level % 2 == 0;
    if (leftToRight) {
        PangoGlyphString* glyphs = pango_glyph_string_new();
        int width = 0, top = 0, bottom = 0, widened = 0;
        for (GList* at = items; at; at = at->next) {
            auto* item = static_cast<PangoItem*>(at->data);
            pango_shape_full(text.data() + item->offset, item->length, text.data(), length, &item->analysis,
                             glyphs);
            PangoRectangle logical;
            pango_glyph_string_extents(glyphs, item->analysis.font, nullptr, &logical);
            width += logical.width;
            top = at == items ? logical.y : std::min(top, logical.y);
            bottom = at == items ? logical.y + logical.height : std::max(bottom, logical.y + logical.height);
            ShapedRun shaped = runOf(item->analysis.font, glyphs, text, item->offset, item->length, widened);
            if (shaped.font) result.runs.push_back(std::move(shaped));
        }
        pango_glyph_string_free(glyphs);
        result.width = static_cast<double>(width + widened) / PANGO_SCALE;
        result.height = static_cast<double>(bottom - top) / PANGO_SCALE;
        result.baseline = static_cast<double>(-top) / PANGO_SCALE;
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
    return leftToRight;
}

} // namespace

std::shared_ptr<const ShapedText> TextShaper::shapeNew(std::string_view text, double points, bool bold)
{
    Pango& p = pango();
    p.setFont(points, bold);
    auto result = std::make_shared<ShapedText>();
    result->text = text;
    if (!shapeItems(p, text, *result)) shapeAsLayout(p, text, *result);
    return result;
}

} // namespace platform::drayline::render
