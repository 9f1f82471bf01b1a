// Date symbols on the lines, their bars and their dependency links.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <utility>

namespace platform::drayline {

namespace {

// Callers count symbols in 16-bit numbers.
constexpr size_t kMaxSymbolsPerLine = 32767;

// The slot a fifth (or fourth) argument names, `fallback` when it is left off; 0 when out of range.
int slotOf(const Variant& extra, int fallback, int slots)
{
    if (extra.isEmpty() || (extra.isText() && common::trim(extra.text()).empty())) return fallback;
    const double n = common::val(extra.toText());
    return (n >= 1 && n <= slots) ? static_cast<int>(n) : 0;
}

DateTime atTime(DateTime day, int hour, int minute)
{
    return common::addMinutes(common::startOfDay(day),
                              std::clamp(hour, 0, 23) * 60L + std::clamp(minute, 0, 59));
}

} // namespace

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

bool ChartEngine::bindBars(Line& line)
{
    bool waits = false;
    for (size_t at = std::min(line.barsBound, line.symbols.size()); at < line.symbols.size(); ++at) {
        Symbol& symbol = line.symbols[at];
        for (auto& bar : symbol.bars) {
            if (bar.target != 0 || bar.pendingIndex < 1) continue;
            if (bar.pendingIndex > static_cast<int>(line.symbols.size())) {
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

bool waiting(const Link& link)
{
    return link.target == 0 && link.pendingIndex >= 1;
}

} // namespace

// Binds one waiting link when its target line has the symbol; true when it still waits.
bool ChartEngine::bindLink(Link& link)
{
    Line* target = lineAt(link.line);
    if (!target || link.pendingIndex > static_cast<int>(target->symbols.size())) return true;
    link.target = target->symbols[static_cast<size_t>(link.pendingIndex - 1)].id;
    link.pendingIndex = 0;
    return false;
}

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
    pendingLinksKnown_ = true;
}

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
    if (!l || l->symbols.size() >= kMaxSymbolsPerLine) return;
    Symbol s;
    s.id = doc().nextSymbolId++;
    s.when = atTime(day, hour, minute);
    s.toolbox = toolboxSymbol;
    s.codes = {c1, c2, c3, c4, c5};
    s.text = {text1, text2, text3};
    s.tag = tag;
    if (c1 > 0 && c2 > 0) {
        s.bars[0].connector = c1;
        s.bars[0].pendingIndex = c2;
    } else if (c1 > 0) {
        s.bars[0].connector = c1; // its end comes later through "HorizontalConnection"
    }
    roomForOneMore(l->symbols);
    l->symbols.push_back(std::move(s));
    lineWritten(line, *l);
    bindBarsOf(line, *l);
}

void ChartEngine::setsymbolproperty(long line, int symbol, const std::string& name, const Variant& value,
                                    const Variant& extra)
{
    Symbol* s = symbolAt(line, symbol);
    if (!s) return;
    Line& l = *lineAt(line);
    const std::string_view key = propertyKey(name);
    if (key == "symboltype") {
        s->toolbox = wholeOf(value.isText() ? Variant(common::val(value.text())) : value, name);
    } else if (key == "symboltag") {
        s->tag = value.toText();
    } else if (key == "symboltext") {
        if (int slot = slotOf(extra, 1, kTextSlots)) s->text[static_cast<size_t>(slot - 1)] = value.toText();
    } else if (key == "symbolnotes") {
        s->notes = value.toText();
    } else if (key == "symbolhyperlink") {
        s->hyperlink = value.toText();
    } else if (key == "symbolcolor") {
        s->color = colourOf(value, name);
    } else if (key == "symboltextcolor") {
        s->textColor = colourOf(value, name);
    } else if (key == "symbolsize") {
        s->size = numberOf(value, name);
    } else if (key == "symboltextposition") {
        s->textPosition = wholeOf(value, name);
    } else if (key == "symboldateposition") {
        s->datePosition = wholeOf(value, name);
    } else if (key == "verticallevel") {
        s->verticalLevel = wholeOf(value, name);
    } else if (key == "horizontalconnectortype") {
        if (int slot = slotOf(extra, 1, kBarSlots))
            s->bars[static_cast<size_t>(slot - 1)].connector = wholeOf(value, name);
    } else if (key == "horizontalconnection") {
        if (int slot = slotOf(extra, 1, kBarSlots)) {
            Bar& bar = s->bars[static_cast<size_t>(slot - 1)];
            bar.target = 0;
            bar.pendingIndex = std::max(0, wholeOf(value, name));
            l.barsBound = std::min(l.barsBound, static_cast<size_t>(symbol - 1));
            bindBarsOf(line, l);
        }
    } else if (key == "connector1color" || key == "connector2color") {
        s->bars[key == "connector1color" ? 0 : 1].color = colourOf(value, name);
    } else if (key == "verticalconnectionlineindex") {
        if (int slot = slotOf(extra, 1, kLinkSlots)) {
            Link& link = s->links[static_cast<size_t>(slot - 1)];
            const int target = wholeOf(value, name);
            link.line = std::max(0, target);
            session_.linksUsed = session_.linksUsed || link.line > 0;
            link.target = 0;
            link.pendingIndex = 0;
        }
    } else if (key == "verticalconnectionsymbolindex") {
        if (int slot = slotOf(extra, 1, kLinkSlots)) {
            Link& link = s->links[static_cast<size_t>(slot - 1)];
            const bool listed = waiting(link);
            link.target = 0;
            link.pendingIndex = std::max(0, wholeOf(value, name));
            if (pendingLinksKnown_ && !listed && waiting(link)) pendingLinks_.push_back({line, s->id, slot});
            bindLinks();
        }
    } else if (key == "verticalconnectortype") {
        if (int slot = slotOf(extra, 1, kLinkSlots))
            s->links[static_cast<size_t>(slot - 1)].type = wholeOf(value, name);
    } else if (key == "date") {
        const DateTime day = dateIn(value);
        s->when = atTime(day, common::hourOf(s->when), common::minuteOf(s->when));
    } else if (key == "symbolhour") {
        s->when = atTime(s->when, wholeOf(value, name), common::minuteOf(s->when));
    } else if (key == "symbolminute") {
        s->when = atTime(s->when, common::hourOf(s->when), wholeOf(value, name));
    } else if (key == "highlight") {
        s->highlight = onOff(value);
    } else if (key == "constraint") {
        s->constraint = value.toText();
        s->constraintType = extra.isEmpty() ? 0 : static_cast<int>(common::val(extra.toText()));
    } else if (key == "rolluptosummarybar") {
        s->rollUp = onOff(value);
    } else {
        s->extra.set(name, value);
    }
}

Variant ChartEngine::getsymbolproperty(long line, int symbol, const std::string& name, const Variant& extra)
{
    const Symbol* s = std::as_const(*this).symbolAt(line, symbol);
    if (!s) return Variant(std::string());
    const Line& l = *std::as_const(*this).lineAt(line);
    const std::string_view key = propertyKey(name);
    if (key == "symboltype") return Variant(s->toolbox);
    if (key == "symboltag") return Variant(s->tag.str());
    if (key == "symboltext") {
        const int slot = slotOf(extra, 1, kTextSlots);
        return Variant(slot ? s->text[static_cast<size_t>(slot - 1)].str() : std::string());
    }
    if (key == "symbolnotes") return Variant(s->notes.str());
    if (key == "symbolhyperlink") return Variant(s->hyperlink.str());
    if (key == "symbolcolor")
        return s->color ? Variant(static_cast<long long>(*s->color)) : Variant(std::string());
    if (key == "symboltextcolor")
        return s->textColor ? Variant(static_cast<long long>(*s->textColor)) : Variant(std::string());
    if (key == "symbolsize") return numberVariant(s->size.value_or(1.0));
    if (key == "symboltextposition")
        return Variant(s->textPosition.value_or(reading().toolboxSymbols.count(s->toolbox)
                                                    ? reading().toolboxSymbols.at(s->toolbox).textPosition
                                                    : ToolboxSymbol{}.textPosition));
    if (key == "symboldateposition")
        return Variant(s->datePosition.value_or(reading().toolboxSymbols.count(s->toolbox)
                                                    ? reading().toolboxSymbols.at(s->toolbox).datePosition
                                                    : ToolboxSymbol{}.datePosition));
    if (key == "verticallevel")
        return Variant(s->verticalLevel.value_or(reading().toolboxSymbols.count(s->toolbox)
                                                     ? reading().toolboxSymbols.at(s->toolbox).verticalLevel
                                                     : ToolboxSymbol{}.verticalLevel));
    if (key == "horizontalconnectortype") {
        const int slot = slotOf(extra, 1, kBarSlots);
        return Variant(slot ? s->bars[static_cast<size_t>(slot - 1)].connector : 0);
    }
    if (key == "horizontalconnection") {
        const int slot = slotOf(extra, 1, kBarSlots);
        if (!slot) return Variant(0);
        const Bar& bar = s->bars[static_cast<size_t>(slot - 1)];
        return Variant(bar.target ? symbolIndex(l, bar.target) : bar.pendingIndex);
    }
    if (key == "connector1color" || key == "connector2color") {
        const Bar& bar = s->bars[key == "connector1color" ? 0 : 1];
        return bar.color ? Variant(static_cast<long long>(*bar.color)) : Variant(std::string());
    }
    if (key == "verticalconnectionlineindex" || key == "verticalconnectionsymbolindex" ||
        key == "verticalconnectortype") {
        const int slot = slotOf(extra, 1, kLinkSlots);
        if (!slot) return Variant(0);
        const Link& link = std::as_const(s->links)[static_cast<size_t>(slot - 1)];
        if (key == "verticalconnectionlineindex") return Variant(link.line);
        if (key == "verticalconnectortype") return Variant(link.type);
        if (!link.target) return Variant(link.pendingIndex);
        const Line* target = std::as_const(*this).lineAt(link.line);
        return Variant(target ? symbolIndex(*target, link.target) : 0);
    }
    if (key == "date") return Variant(dateOut(s->when));
    if (key == "symbolhour") return Variant(common::formatDate(s->when, "hh"));
    if (key == "symbolminute") return Variant(common::formatDate(s->when, "nn"));
    if (key == "highlight") return Variant(s->highlight ? 1 : 0);
    if (key == "constraint") return Variant(s->constraint.str());
    if (key == "rolluptosummarybar") return Variant(s->rollUp ? "On" : "Off");
    if (const Variant* stored = s->extra.find(name)) return *stored;
    return Variant(std::string());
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
    bindLinks();
    std::stable_sort(l->symbols.begin(), l->symbols.end(),
                     [](const Symbol& a, const Symbol& b) { return a.when < b.when; });
    l->barsBound = 0; // a bar that still waits may stand anywhere now
}

void ChartEngine::deletesymbol(long line, int symbol)
{
    Line* l = lineAt(line);
    if (!l || !symbolAt(line, symbol)) return;
    bindBars(*l);
    bindLinks();
    const std::uint32_t id = l->symbols[static_cast<size_t>(symbol - 1)].id;
    l->symbols.erase(l->symbols.begin() + (symbol - 1));
    l->barsBound = std::min(l->barsBound, static_cast<size_t>(symbol - 1));
    lineWritten(line, *l);
    // Bars and links that ended at the deleted symbol go with it.
    for (auto& s : l->symbols)
        for (auto& bar : s.bars)
            if (bar.target == id) bar.target = 0;
    if (!session_.linksUsed) return;
    for (auto& other : doc().lines)
        for (auto& s : other.symbols)
            for (Link& link : s.links.written())
                if (link.target == id) link = Link{};
}

void ChartEngine::setglobalsymbolsize(const Variant& size)
{
    const double value = numberOf(size, "symbol size");
    if (value > 0) doc().globalSymbolSize = value;
}

void ChartEngine::setsymbolfilltostatus(const std::string& onOffText)
{
    doc().symbolFillToStatus = onOff(Variant(onOffText));
}

} // namespace platform::drayline
