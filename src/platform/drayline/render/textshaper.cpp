#include "platform/drayline/render/textshaper.h"

#include "platform/drayline/render/keptfonts.h"
#include "platform/drayline/render/shapingcontext.h"

#include "common/characters.h"
#include "common/graphemes.h"
#include "common/text.h"
#include "common/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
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

    // A printable ASCII character's glyph as that item shapes it alone, and how two characters
    // side by side shape: as their own two glyphs, the first moved by a kerning of the pair (the
    // second as it stands alone, so that it may kern with the one after it), or otherwise. A
    // text whose every neighbouring pair shapes so is put together from its characters' glyphs
    // and its pairs' kernings, glyph for glyph what shaping it whole gives: dates, numbers, names.
    struct AsciiGlyph {
        int state = 0; // 0: not shaped yet; 1: one glyph of the item's font; -1: anything else
        PangoGlyphInfo info{};
        int top = 0, bottom = 0; // its logical extent, pango units from the baseline
    };
    struct AsciiTable {
        std::array<AsciiGlyph, 95> glyphs;
        struct Pair {
            signed char state = 0;         // 0: not tried; 1: their own glyphs, kerned; -1: not
            int width = 0, dx = 0, dy = 0; // what the pair adds to its first glyph, pango units
        };
        std::array<Pair, 95 * 95> pairs{};
        PangoFont* font = nullptr; // the item's, held by its model
    };
    std::map<std::tuple<int, bool, bool>, AsciiTable> asciiTables;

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

// The text, its size in hundredths of a point and its weight, written into `key`: a thread's one
// buffer, so that looking up a text already shaped allocates nothing.
void keyOf(std::string& key, std::string_view text, double points, bool bold)
{
    key.assign(text);
    key += '\x1f';
    char size[24];
    key.append(size, std::to_chars(size, size + sizeof size, std::lround(points * 100)).ptr);
    key += bold ? 'b' : 'n';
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
    thread_local std::string key;
    keyOf(key, text, points, bold);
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
            shard.newer.emplace(key, found);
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

// Whether every byte is printable ASCII, and whether one is a letter.
bool printableAscii(std::string_view text, bool& letter)
{
    letter = false;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
        letter = letter || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return true;
}

// The item pango_itemize makes of a printable ASCII text with a letter (`letter`) or without.
PangoItem* asciiModel(Pango& p, bool letter)
{
    PangoItem*& model = p.asciiItems[{pango_font_description_get_size(p.font), p.bold, letter}];
    if (!model) {
        GList* items = pango_itemize(p.context, letter ? "a" : "0", 0, 1, p.attributes, nullptr);
        if (!items) return nullptr;
        model = static_cast<PangoItem*>(items->data);
        g_list_free_full(items->next, reinterpret_cast<GDestroyNotify>(pango_item_free));
        items->next = nullptr;
        g_list_free(items);
    }
    return model;
}

// A text of printable ASCII as the one item pango_itemize makes of it; none for any other text.
GList* asciiItem(Pango& p, std::string_view text)
{
    bool letter = false;
    if (text.empty() || !printableAscii(text, letter)) return nullptr;
    PangoItem* model = asciiModel(p, letter);
    if (!model) return nullptr;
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

// A short ASCII text shaped as the model item of its kind shapes it, into `glyphs`.
void shapeAsModel(const PangoItem& model, std::string_view text, PangoGlyphString* glyphs)
{
    PangoAnalysis analysis = model.analysis;
    pango_shape_full(text.data(), static_cast<int>(text.size()), text.data(), static_cast<int>(text.size()),
                     &analysis, glyphs);
}

bool sameGlyph(const PangoGlyphInfo& a, const PangoGlyphInfo& b)
{
    return a.glyph == b.glyph && a.geometry.width == b.geometry.width &&
           a.geometry.x_offset == b.geometry.x_offset && a.geometry.y_offset == b.geometry.y_offset;
}

const Pango::AsciiGlyph& asciiGlyph(Pango::AsciiTable& table, const PangoItem& model, char c,
                                    PangoGlyphString* glyphs)
{
    Pango::AsciiGlyph& entry = table.glyphs[static_cast<size_t>(c - 0x20)];
    if (entry.state != 0) return entry;
    shapeAsModel(model, std::string_view(&c, 1), glyphs);
    entry.state = -1;
    if (glyphs->num_glyphs == 1 && !(glyphs->glyphs[0].glyph & PANGO_GLYPH_UNKNOWN_FLAG)) {
        PangoRectangle logical;
        pango_glyph_string_extents(glyphs, table.font, nullptr, &logical);
        entry = {1, glyphs->glyphs[0], logical.y, logical.y + logical.height};
    }
    return entry;
}

const Pango::AsciiTable::Pair& asciiPair(Pango::AsciiTable& table, const PangoItem& model, char a, char b,
                                         PangoGlyphString* glyphs)
{
    auto& pair = table.pairs[static_cast<size_t>(a - 0x20) * 95 + static_cast<size_t>(b - 0x20)];
    if (pair.state != 0) return pair;
    const char both[2] = {a, b};
    shapeAsModel(model, std::string_view(both, 2), glyphs);
    const PangoGlyphInfo& first = table.glyphs[static_cast<size_t>(a - 0x20)].info;
    pair.state = -1;
    if (glyphs->num_glyphs == 2 && glyphs->glyphs[0].glyph == first.glyph &&
        sameGlyph(glyphs->glyphs[1], table.glyphs[static_cast<size_t>(b - 0x20)].info)) {
        const PangoGlyphGeometry& kerned = glyphs->glyphs[0].geometry;
        pair = {1, kerned.width - first.geometry.width, kerned.x_offset - first.geometry.x_offset,
                kerned.y_offset - first.geometry.y_offset};
    }
    return pair;
}

// A text of printable ASCII put together from its characters' glyphs, when each shapes alone as
// one glyph and each neighbouring pair as those two glyphs, kerned; false (nothing set) otherwise.
bool composeAscii(Pango& p, std::string_view text, ShapedText& result)
{
    bool letter = false;
    if (text.size() < 2 || !printableAscii(text, letter)) return false;
    const PangoItem* model = asciiModel(p, letter);
    if (!model) return false;
    Pango::AsciiTable& table = p.asciiTables[{pango_font_description_get_size(p.font), p.bold, letter}];
    table.font = model->analysis.font;
    PangoGlyphString* glyphs = pango_glyph_string_new();
    bool composes = true;
    for (size_t i = 0; i < text.size() && composes; ++i)
        composes = asciiGlyph(table, *model, text[i], glyphs).state == 1 &&
                   (i == 0 || asciiPair(table, *model, text[i - 1], text[i], glyphs).state == 1);
    pango_glyph_string_free(glyphs);
    if (!composes) return false;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(table.font));
    if (!scaled) return false;
    ShapedRun run{cairo_scaled_font_reference(keptFont(scaled)), {}};
    run.glyphs.reserve(text.size());
    int width = 0, top = 0, bottom = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const Pango::AsciiGlyph& g = table.glyphs[static_cast<size_t>(text[i] - 0x20)];
        PangoGlyphGeometry at = g.info.geometry;
        if (i + 1 < text.size()) { // a kerning of this glyph with the next
            const auto& pair = table.pairs[static_cast<size_t>(text[i] - 0x20) * 95 +
                                           static_cast<size_t>(text[i + 1] - 0x20)];
            at.width += pair.width;
            at.x_offset += pair.dx;
            at.y_offset += pair.dy;
        }
        width += at.width;
        top = i == 0 ? g.top : std::min(top, g.top);
        bottom = i == 0 ? g.bottom : std::max(bottom, g.bottom);
        run.glyphs.push_back(ShapedGlyph{g.info.glyph, static_cast<double>(at.width) / PANGO_SCALE,
                                         static_cast<double>(at.x_offset) / PANGO_SCALE,
                                         static_cast<double>(at.y_offset) / PANGO_SCALE,
                                         static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
    }
    result.runs.push_back(std::move(run));
    result.width = static_cast<double>(width) / PANGO_SCALE;
    result.height = static_cast<double>(bottom - top) / PANGO_SCALE;
    result.baseline = static_cast<double>(-top) / PANGO_SCALE;
    return true;
}

} // namespace

std::shared_ptr<const ShapedText> TextShaper::shapeNew(std::string_view text, double points, bool bold)
{
    Pango& p = pango();
    p.setFont(points, bold);
    auto result = std::make_shared<ShapedText>();
    result->text = text;
    if (!composeAscii(p, text, *result) && !shapeItems(p, text, *result)) shapeAsLayout(p, text, *result);
    return result;
}

} // namespace platform::drayline::render
