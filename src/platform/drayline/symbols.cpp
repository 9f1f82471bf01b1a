// Date symbols on the lines, their bars and their dependency links.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace platform::drayline {

namespace {

// Callers count symbols in 16-bit numbers.
constexpr size_t kMaxSymbolsPerLine = 32767;

// The slot a fifth (or fourth) argument names, `fallback` when it is left off; 0 when out of range.
int slotOf(const Variant& extra, int fallback, int slots)
{
    // Blank text counts as left off. A number must lie within 1 and `slots` before it is cut to a
    // whole one: with three slots 2.7 names slot 2, while 0.5 and 3.2 both give 0, which callers
    // take as no slot.
    if (extra.isEmpty() || (extra.isText() && common::trim(extra.text()).empty())) return fallback;
    const double n = common::val(extra.toText());
    return (n >= 1 && n <= slots) ? static_cast<int>(n) : 0;
}

// Puts a time on a day, dropping whatever time `day` carried. Hour and minute are clamped, not
// carried over: hour 25 with minute 75 gives 23:59 of the same day, so a symbol cannot slip into
// the next day.
DateTime atTime(DateTime day, int hour, int minute)
{
    return common::addMinutes(common::startOfDay(day),
                              std::clamp(hour, 0, 23) * 60L + std::clamp(minute, 0, 59));
}

// The properties a symbol answers by name; any other name is one of its extra properties.
enum class SymbolProperty {
    Type,
    Tag,
    Text,
    Notes,
    Hyperlink,
    Color,
    TextColor,
    Size,
    TextPosition,
    DatePosition,
    VerticalLevel,
    HorizontalConnectorType,
    HorizontalConnection,
    Connector1Color,
    Connector2Color,
    LinkLine,
    LinkSymbol,
    LinkType,
    Date,
    Hour,
    Minute,
    Highlight,
    Constraint,
    RollUp,
    // The answer for a name not in the table below; its value is kept in the symbol's `extra`
    // under the name the caller gave.
    Other,
};

// A property's key and the property it names.
struct SymbolPropertyKey {
    std::string_view key;
    SymbolProperty property;
};

// These keys are compared with what propertyKey returns for a name, so a new one must be written
// in that same form or it will not be found.
constexpr SymbolPropertyKey kSymbolPropertyKeys[] = {
    {"symboltype", SymbolProperty::Type},
    {"symboltag", SymbolProperty::Tag},
    {"symboltext", SymbolProperty::Text},
    {"symbolnotes", SymbolProperty::Notes},
    {"symbolhyperlink", SymbolProperty::Hyperlink},
    {"symbolcolor", SymbolProperty::Color},
    {"symboltextcolor", SymbolProperty::TextColor},
    {"symbolsize", SymbolProperty::Size},
    {"symboltextposition", SymbolProperty::TextPosition},
    {"symboldateposition", SymbolProperty::DatePosition},
    {"verticallevel", SymbolProperty::VerticalLevel},
    {"horizontalconnectortype", SymbolProperty::HorizontalConnectorType},
    {"horizontalconnection", SymbolProperty::HorizontalConnection},
    {"connector1color", SymbolProperty::Connector1Color},
    {"connector2color", SymbolProperty::Connector2Color},
    {"verticalconnectionlineindex", SymbolProperty::LinkLine},
    {"verticalconnectionsymbolindex", SymbolProperty::LinkSymbol},
    {"verticalconnectortype", SymbolProperty::LinkType},
    {"date", SymbolProperty::Date},
    {"symbolhour", SymbolProperty::Hour},
    {"symbolminute", SymbolProperty::Minute},
    {"highlight", SymbolProperty::Highlight},
    {"constraint", SymbolProperty::Constraint},
    {"rolluptosummarybar", SymbolProperty::RollUp},
};

// The property a name last asked for, in one of two places chosen by the name's length and bytes.
struct NameSeen {
    // Longer names skip this cache and go straight to the map in symbolPropertyOf.
    static constexpr size_t kRoom = 31;
    char text[kRoom];
    unsigned char size = 0; // 0: nothing seen here yet
    SymbolProperty property = SymbolProperty::Other;
};

// With two places, two names that mix to the same entry can both stay; a third overwrites the one
// that was stored earlier.
struct NamesSeen {
    std::array<NameSeen, 2> places;
    unsigned char next = 0; // the place a name not seen takes
};

// A refresh asks every symbol by the same few names: each is found in a few bytes' comparison with
// the name it was seen as last, and only a name not seen so is put in key form and looked up.
SymbolProperty symbolPropertyOf(std::string_view name)
{
    // Both caches are per thread, so lookups need no lock; each thread fills its own.
    thread_local std::array<NamesSeen, 32> seen{};
    NamesSeen* pair = nullptr;
    if (!name.empty() && name.size() <= NameSeen::kRoom) {
        const size_t size = name.size();
        const auto at = [&](size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i]));
        };
        // Mixes the length with the first, last, middle and fourth-last bytes; for the ten bytes
        // of "SymbolHour" these are at 0, 9, 5 and 6. Unsigned overflow simply wraps. Names that
        // mix alike cost only a miss, since the bytes are compared in full afterwards.
        const std::uint32_t mixed = static_cast<std::uint32_t>(size) * 0x9E3779B1u + at(0) * 0x85EBCA77u +
                                    at(size - 1) * 0xC2B2AE3Du + at(size / 2) * 0x27D4EB2Fu +
                                    at(size > 4 ? size - 4 : 0) * 0x165667B1u;
        pair = &seen[(mixed >> 11) % seen.size()];
        for (const NameSeen& place : pair->places)
            if (place.size == size && std::memcmp(place.text, name.data(), size) == 0) return place.property;
    }
    // Keyed by the name exactly as spelled, so two spellings of one property get an entry each,
    // and propertyKey runs once for each spelling on a thread.
    thread_local std::unordered_map<std::string, SymbolProperty, common::NameHash, std::equal_to<>> known;
    auto found = known.find(name);
    if (found == known.end()) {
        const std::string& key = propertyKey(name);
        SymbolProperty property = SymbolProperty::Other;
        for (const SymbolPropertyKey& k : kSymbolPropertyKeys)
            if (k.key == key) property = k.property;
        found = known.emplace(std::string(name), property).first;
    }
    // `pair` is set only for names of 1 to 31 bytes, which keeps the copy inside `text` and the
    // length inside one byte.
    if (pair) {
        NameSeen& place = pair->places[pair->next];
        pair->next ^= 1;
        std::memcpy(place.text, name.data(), name.size());
        place.size = static_cast<unsigned char>(name.size());
        place.property = found->second;
    }
    return found->second;
}

} // namespace

// Symbols are numbered from 1. A missing line or a number out of range gives null. The pointer
// leads into the line's vector, so it must not be kept across an insertion, a deletion or a sort.
Symbol* ChartEngine::symbolAt(long line, int symbol)
{
    Line* l = lineAt(line);
    if (!l || symbol < 1 || symbol > static_cast<int>(l->symbols.size())) return nullptr;
    return &l->symbols[static_cast<size_t>(symbol - 1)];
}

const Symbol* ChartEngine::symbolAt(long line, int symbol) const
{
    const Line* l = lineAt(line);
    if (!l || symbol < 1 || symbol > static_cast<int>(l->symbols.size())) return nullptr;
    return &l->symbols[static_cast<size_t>(symbol - 1)];
}

// Turns the end numbers of waiting bars into symbol ids, which stay right when sorting or deleting
// changes the numbers. Symbols before `barsBound` have no waiting bar, so the scan starts there.
// If symbol 2 of two has a bar ending at 3, `barsBound` becomes 1 and the result is true; once a
// third symbol exists, the next call binds the bar and sets `barsBound` to 3.
bool ChartEngine::bindBars(Line& line)
{
    bool waits = false;
    for (size_t at = std::min(line.barsBound, line.symbols.size()); at < line.symbols.size(); ++at) {
        Symbol& symbol = line.symbols[at];
        for (auto& bar : symbol.bars) {
            if (bar.target != 0 || bar.pendingIndex < 1) continue;
            if (bar.pendingIndex > static_cast<int>(line.symbols.size())) {
                // Only the first symbol that waits is recorded; a later one must not move the
                // start of the next scan past it.
                if (!waits) line.barsBound = at;
                waits = true; // its end symbol is still to come
                continue;
            }
            const std::uint32_t target = line.symbols[static_cast<size_t>(bar.pendingIndex - 1)].id;
            bar.pendingIndex = 0;
            // A bar that ends where it starts is no bar.
            bar.target = target == symbol.id ? 0 : target;
        }
    }
    if (!waits) line.barsBound = line.symbols.size();
    return waits;
}

void ChartEngine::bindBarsOf(long line, Line& l)
{
    if (bindBars(l) && (waitingBars_.empty() || waitingBars_.back() != line)) waitingBars_.push_back(line);
}

namespace {

// A link is either bound, with an id and no number, or waiting, with a number and no id; with
// neither it has no end symbol.
bool waiting(const Link& link)
{
    return link.target == 0 && link.pendingIndex >= 1;
}

} // namespace

// Binds one waiting link when its target line has the symbol; true when it still waits.
bool ChartEngine::bindLink(Link& link)
{
    // The caller must have checked waiting() first: a `pendingIndex` of 0 would index before the
    // first symbol. Unlike a bar, a link may end at its own symbol.
    Line* target = lineAt(link.line);
    if (!target || link.pendingIndex > static_cast<int>(target->symbols.size())) return true;
    link.target = target->symbols[static_cast<size_t>(link.pendingIndex - 1)].id;
    link.pendingIndex = 0;
    return false;
}

// Rebuilds the list of waiting links from the whole document, binding on the way those whose
// target exists. Each entry holds the line number, the symbol's id and the slot, both numbers
// counted from 1.
void ChartEngine::bindAllLinks()
{
    pendingLinks_.clear();
    for (size_t n = 0; n < doc().lines.size(); ++n)
        for (auto& symbol : doc().lines[n].symbols)
            // Only the slots of a symbol that has links: asking for one would make them.
            for (size_t slot = 0; slot < symbol.links.written().size(); ++slot) {
                Link& link = symbol.links.written()[slot];
                if (waiting(link) && bindLink(link))
                    pendingLinks_.push_back(
                        {static_cast<long>(n + 1), symbol.id, static_cast<int>(slot + 1)});
            }
    // From here on bindLinks looks only at the listed links, so code that makes a link wait must
    // add it to the list or clear this flag.
    pendingLinksKnown_ = true;
}

// Tries only the links known to wait, which spares a walk over the chart on each call. An early
// return into bindAllLinks loses nothing: links bound so far stay bound, and the list is built
// anew.
void ChartEngine::bindLinks()
{
    if (!pendingLinksKnown_) return bindAllLinks();
    std::vector<PendingLink> still;
    for (const PendingLink& pending : pendingLinks_) {
        Line* line = lineAt(pending.line);
        auto found = line ? std::find_if(line->symbols.begin(), line->symbols.end(),
                                         [&](const Symbol& s) { return s.id == pending.symbol; })
                          : std::vector<Symbol>::iterator{};
        // A symbol that is gone, or lines that moved: look at the whole chart once.
        if (!line || found == line->symbols.end()) return bindAllLinks();
        Link& link = found->links[static_cast<size_t>(pending.slot - 1)];
        // An entry whose link was cleared or bound in the meantime is no longer waiting and drops
        // out here, so code that clears a link need not touch the list.
        if (waiting(link) && bindLink(link)) still.push_back(pending);
    }
    pendingLinks_ = std::move(still);
}

void ChartEngine::AddSymbol(long line, const Variant& date, int toolboxSymbol, int c1, int c2, int c3, int c4,
                            int c5, int hour, int minute, const std::string& text1, const std::string& text2,
                            const std::string& text3, const std::string& tag)
{
    const DateTime day = dateIn(date); // a date the chart cannot read fails before anything changes
    Line* l = lineForWrite(line);
    // A line that is missing or full takes no symbol, and no error is raised.
    if (!l || l->symbols.size() >= kMaxSymbolsPerLine) return;
    Symbol s;
    // Ids are counted across the document, because a link on one line can end at a symbol of
    // another.
    s.id = doc().nextSymbolId++;
    s.when = atTime(day, hour, minute);
    s.toolbox = toolboxSymbol;
    s.codes = {c1, c2, c3, c4, c5};
    s.text = {text1, text2, text3};
    s.tag = tag;
    // The first two codes describe the first bar: its connector and the number of its end symbol.
    // Codes 2 and 5 draw connector 2 to symbol 5, even if that symbol is added later. Without a
    // connector the end number makes no bar, though `codes` still keeps it.
    if (c1 > 0 && c2 > 0) {
        s.bars[0].connector = c1;
        s.bars[0].pendingIndex = c2;
    } else if (c1 > 0) {
        s.bars[0].connector = c1; // its end comes later through "HorizontalConnection"
    }
    roomForOneMore(l->symbols);
    l->symbols.push_back(std::move(s));
    lineWritten(line, *l);
    // Must follow the insertion: the new symbol may be the end that earlier bars wait for, and its
    // own bar may end at a symbol already there.
    bindBarsOf(line, *l);
}

void ChartEngine::setsymbolproperty(long line, int symbol, const std::string& name, const Variant& value,
                                    const Variant& extra)
{
    // A symbol that does not exist is skipped without an error.
    Symbol* s = symbolAt(line, symbol);
    if (!s) return;
    Line& l = *lineAt(line);
    switch (symbolPropertyOf(name)) {
    case SymbolProperty::Type:
        s->toolbox = wholeOf(value.isText() ? Variant(common::val(value.text())) : value, name);
        break;
    case SymbolProperty::Tag:
        s->tag = value.toText();
        break;
    case SymbolProperty::Text:
        // Slot 0 means that `extra` was out of range; then nothing is stored. The other properties
        // with slots do the same, and leave the value unconverted.
        if (int slot = slotOf(extra, 1, kTextSlots)) s->text[static_cast<size_t>(slot - 1)] = value.toText();
        break;
    case SymbolProperty::Notes:
        s->notes = value.toText();
        break;
    case SymbolProperty::Hyperlink:
        s->hyperlink = value.toText();
        break;
    case SymbolProperty::Color:
        s->color = colourOf(value, name);
        break;
    case SymbolProperty::TextColor:
        s->textColor = colourOf(value, name);
        break;
    case SymbolProperty::Size:
        s->size = numberOf(value, name);
        break;
    case SymbolProperty::TextPosition:
        s->textPosition = wholeOf(value, name);
        break;
    case SymbolProperty::DatePosition:
        s->datePosition = wholeOf(value, name);
        break;
    case SymbolProperty::VerticalLevel:
        s->verticalLevel = wholeOf(value, name);
        break;
    case SymbolProperty::HorizontalConnectorType:
        if (int slot = slotOf(extra, 1, kBarSlots))
            s->bars[static_cast<size_t>(slot - 1)].connector = wholeOf(value, name);
        break;
    case SymbolProperty::HorizontalConnection:
        // A new end replaces the old one, and 0 or less leaves the bar without an end. `barsBound`
        // has to go back to this symbol or the scan would pass it by: with five bound symbols it
        // is 5, and a new end on symbol 2 lowers it to 1.
        if (int slot = slotOf(extra, 1, kBarSlots)) {
            Bar& bar = s->bars[static_cast<size_t>(slot - 1)];
            bar.target = 0;
            bar.pendingIndex = std::max(0, wholeOf(value, name));
            l.barsBound = std::min(l.barsBound, static_cast<size_t>(symbol - 1));
            bindBarsOf(line, l);
        }
        break;
    // Here the bar is chosen by the property's name, so `extra` plays no part.
    case SymbolProperty::Connector1Color:
        s->bars[0].color = colourOf(value, name);
        break;
    case SymbolProperty::Connector2Color:
        s->bars[1].color = colourOf(value, name);
        break;
    case SymbolProperty::LinkLine:
        // Choosing a line clears the link's end symbol, whose number belonged to the line chosen
        // before. Callers must therefore set the line first and the symbol second; the other way
        // round the symbol is lost.
        if (int slot = slotOf(extra, 1, kLinkSlots)) {
            Link& link = s->links[static_cast<size_t>(slot - 1)];
            const int target = wholeOf(value, name);
            link.line = std::max(0, target);
            // Once set by a link it stays set here, even if the link is later cleared;
            // deletesymbol relies on it to know whether links need searching.
            session_.linksUsed = session_.linksUsed || link.line > 0;
            link.target = 0;
            link.pendingIndex = 0;
        }
        break;
    case SymbolProperty::LinkSymbol:
        if (int slot = slotOf(extra, 1, kLinkSlots)) {
            Link& link = s->links[static_cast<size_t>(slot - 1)];
            // Read before the link changes, because a link that already waits has its entry and
            // needs no second one.
            const bool listed = waiting(link);
            link.target = 0;
            link.pendingIndex = std::max(0, wholeOf(value, name));
            // While the list is not known yet no entry is needed: the bindLinks call below then
            // walks the whole chart and finds this link itself.
            if (pendingLinksKnown_ && !listed && waiting(link)) pendingLinks_.push_back({line, s->id, slot});
            bindLinks();
        }
        break;
    case SymbolProperty::LinkType:
        if (int slot = slotOf(extra, 1, kLinkSlots))
            s->links[static_cast<size_t>(slot - 1)].type = wholeOf(value, name);
        break;
    case SymbolProperty::Date: {
        const DateTime day = dateIn(value);
        // Moving a symbol to another day keeps its time: one at 14:30 stays at 14:30.
        s->when = atTime(day, common::hourOf(s->when), common::minuteOf(s->when));
        break;
    }
    case SymbolProperty::Hour:
        // The day and the minute stay; an hour of 24 becomes 23 through the clamp in atTime.
        s->when = atTime(s->when, wholeOf(value, name), common::minuteOf(s->when));
        break;
    case SymbolProperty::Minute:
        s->when = atTime(s->when, common::hourOf(s->when), wholeOf(value, name));
        break;
    case SymbolProperty::Highlight:
        s->highlight = onOff(value);
        break;
    case SymbolProperty::Constraint:
        s->constraint = value.toText();
        // For a constraint `extra` is its type rather than a slot, and leaving it off resets the
        // type to 0.
        s->constraintType = extra.isEmpty() ? 0 : static_cast<int>(common::val(extra.toText()));
        break;
    case SymbolProperty::RollUp:
        s->rollUp = onOff(value);
        break;
    case SymbolProperty::Other:
        s->extra.set(name, value);
        break;
    }
}

Variant ChartEngine::getsymbolproperty(long line, int symbol, const std::string& name, const Variant& extra)
{
    // Reads go through the const lineAt. A missing line or symbol answers with empty text, the
    // same as a property that was not set.
    const Line* l = std::as_const(*this).lineAt(line);
    if (!l || symbol < 1 || symbol > static_cast<int>(l->symbols.size())) return Variant(std::string());
    const Symbol* s = &l->symbols[static_cast<size_t>(symbol - 1)];
    // The toolbox symbol's own setting, where the symbol has none.
    const auto toolboxOr = [&](const std::optional<int>& own, int ToolboxSymbol::*setting) {
        // The symbol's own value wins, then that of its toolbox symbol, then the default of a
        // fresh ToolboxSymbol when the toolbox has no such number.
        if (own) return Variant(*own);
        const auto found = reading().toolboxSymbols.find(s->toolbox);
        return Variant(found != reading().toolboxSymbols.end() ? found->second.*setting
                                                               : ToolboxSymbol{}.*setting);
    };
    switch (symbolPropertyOf(name)) {
    case SymbolProperty::Type:
        return Variant(s->toolbox);
    case SymbolProperty::Tag:
        return Variant(s->tag.str());
    case SymbolProperty::Text: {
        const int slot = slotOf(extra, 1, kTextSlots);
        return Variant(slot ? s->text[static_cast<size_t>(slot - 1)].str() : std::string());
    }
    case SymbolProperty::Notes:
        return Variant(s->notes.str());
    case SymbolProperty::Hyperlink:
        return Variant(s->hyperlink.str());
    case SymbolProperty::Color:
        // A colour that is not set reads as empty text, which keeps it apart from black, whose
        // value is 0.
        return s->color ? Variant(static_cast<long long>(*s->color)) : Variant(std::string());
    case SymbolProperty::TextColor:
        return s->textColor ? Variant(static_cast<long long>(*s->textColor)) : Variant(std::string());
    case SymbolProperty::Size:
        return numberVariant(s->size.value_or(1.0));
    case SymbolProperty::TextPosition:
        return toolboxOr(s->textPosition, &ToolboxSymbol::textPosition);
    case SymbolProperty::DatePosition:
        return toolboxOr(s->datePosition, &ToolboxSymbol::datePosition);
    case SymbolProperty::VerticalLevel:
        return toolboxOr(s->verticalLevel, &ToolboxSymbol::verticalLevel);
    case SymbolProperty::HorizontalConnectorType: {
        const int slot = slotOf(extra, 1, kBarSlots);
        return Variant(slot ? s->bars[static_cast<size_t>(slot - 1)].connector : 0);
    }
    case SymbolProperty::HorizontalConnection: {
        const int slot = slotOf(extra, 1, kBarSlots);
        if (!slot) return Variant(0);
        const Bar& bar = s->bars[static_cast<size_t>(slot - 1)];
        // A bound bar answers with the present number of its end symbol, looked up by id: if
        // symbol 3 sorts to second place, the answer changes from 3 to 2. A waiting bar gives back
        // the number it was set with.
        return Variant(bar.target ? symbolIndex(*l, bar.target) : bar.pendingIndex);
    }
    case SymbolProperty::Connector1Color:
    case SymbolProperty::Connector2Color: {
        const Bar& bar = s->bars[symbolPropertyOf(name) == SymbolProperty::Connector1Color ? 0 : 1];
        return bar.color ? Variant(static_cast<long long>(*bar.color)) : Variant(std::string());
    }
    case SymbolProperty::LinkLine:
    case SymbolProperty::LinkSymbol:
    case SymbolProperty::LinkType: {
        const int slot = slotOf(extra, 1, kLinkSlots);
        if (!slot) return Variant(0);
        // The const view matters: asking the changeable `links` for a slot would create it, and a
        // mere read would alter the document.
        const Link& link = std::as_const(s->links)[static_cast<size_t>(slot - 1)];
        const SymbolProperty which = symbolPropertyOf(name);
        if (which == SymbolProperty::LinkLine) return Variant(link.line);
        if (which == SymbolProperty::LinkType) return Variant(link.type);
        if (!link.target) return Variant(link.pendingIndex);
        const Line* target = std::as_const(*this).lineAt(link.line);
        // A bound link whose line no longer exists answers 0, as if it had no end symbol.
        return Variant(target ? symbolIndex(*target, link.target) : 0);
    }
    case SymbolProperty::Date:
        return Variant(dateOut(s->when));
    case SymbolProperty::Hour:
        // Hour and minute come back as formatted text, not as numbers.
        return Variant(common::formatDate(s->when, "hh"));
    case SymbolProperty::Minute:
        return Variant(common::formatDate(s->when, "nn"));
    case SymbolProperty::Highlight:
        return Variant(s->highlight ? 1 : 0);
    case SymbolProperty::Constraint:
        return Variant(s->constraint.str());
    case SymbolProperty::RollUp:
        return Variant(s->rollUp ? "On" : "Off");
    case SymbolProperty::Other:
        // Only names outside the table go on to the lookup in `extra` below.
        break;
    }
    if (const Variant* stored = s->extra.find(name)) return *stored;
    return Variant(std::string());
}

// Fetches in one call what would otherwise take several lookups by property name. On false `into`
// is left untouched, so a caller that reuses it must check the result.
bool ChartEngine::getsymbolsummary(long line, int symbol, SymbolSummary& into)
{
    const Symbol* s = std::as_const(*this).symbolAt(line, symbol);
    if (!s) return false;
    into.tag.assign(s->tag.view());
    into.toolbox = s->toolbox;
    // The same order of fallbacks as in getsymbolproperty; the two must change together or they
    // will report different positions.
    if (s->textPosition) {
        into.textPosition = *s->textPosition;
    } else {
        const auto found = reading().toolboxSymbols.find(s->toolbox);
        into.textPosition = found != reading().toolboxSymbols.end() ? found->second.textPosition
                                                                    : ToolboxSymbol{}.textPosition;
    }
    // Tells the caller whether asking for names outside the table can find anything on this
    // symbol.
    into.keepsOthers = !s->extra.empty();
    return true;
}

std::optional<DateTime> ChartEngine::getsymboldate(long line, int symbol)
{
    const Symbol* s = std::as_const(*this).symbolAt(line, symbol);
    if (!s) return std::nullopt;
    // Carries the time of day as well as the date.
    return s->when;
}

Variant ChartEngine::getnumberofsymbolsinline(long line)
{
    const Line* l = std::as_const(*this).lineAt(line);
    return Variant(l ? static_cast<long>(l->symbols.size()) : 0L);
}

void ChartEngine::sortsymbols(long line)
{
    Line* l = lineAt(line);
    if (!l) return;
    // Ends given by number refer to the numbering before the sort: bind them first.
    bindBars(*l);
    // Links from other lines may name symbols here by number too. One that still waits afterwards
    // names a number past the end of its target line, which sorting does not alter.
    bindLinks();
    // Symbols at the same moment keep their order, so sorting twice changes nothing more. Bars and
    // links need no repair, since they hold ids.
    std::stable_sort(l->symbols.begin(), l->symbols.end(),
                     [](const Symbol& a, const Symbol& b) { return a.when < b.when; });
    l->barsBound = 0; // a bar that still waits may stand anywhere now
}

void ChartEngine::deletesymbol(long line, int symbol)
{
    Line* l = lineAt(line);
    if (!l || !symbolAt(line, symbol)) return;
    // Numbers still waiting were given before the deletion, so they are bound while they fit: with
    // symbol 2 gone, a link meant for symbol 4 would otherwise bind to the former symbol 5.
    bindBars(*l);
    bindLinks();
    // Taken before the erase, which destroys the symbol; the clean-up below needs it.
    const std::uint32_t id = l->symbols[static_cast<size_t>(symbol - 1)].id;
    l->symbols.erase(l->symbols.begin() + (symbol - 1));
    // Later symbols move down by one, so the next scan must start no later than the gap.
    l->barsBound = std::min(l->barsBound, static_cast<size_t>(symbol - 1));
    lineWritten(line, *l);
    // Bars and links that ended at the deleted symbol go with it.
    for (auto& s : l->symbols)
        for (auto& bar : s.bars)
            if (bar.target == id) bar.target = 0;
    // Bars end on their own line, but a link can come from any line, so the whole document is
    // searched unless no link was ever used. A link is reset completely, with line and type, while
    // a bar above keeps its connector and colour.
    if (!session_.linksUsed) return;
    for (auto& other : doc().lines)
        for (auto& s : other.symbols)
            for (Link& link : s.links.written())
                if (link.target == id) link = Link{};
}

void ChartEngine::setglobalsymbolsize(const Variant& size)
{
    const double value = numberOf(size, "symbol size");
    // Zero or a negative size leaves the present one in force.
    if (value > 0) doc().globalSymbolSize = value;
}

void ChartEngine::setsymbolfilltostatus(const std::string& onOffText)
{
    doc().symbolFillToStatus = onOff(Variant(onOffText));
}

} // namespace platform::drayline
