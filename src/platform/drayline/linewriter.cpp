// Writing a chart file as it goes: the lines straight from the model, the rest through its JSON.
#include "platform/drayline/docfile.h"
#include "platform/drayline/docjson.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::drayline {

using docjson::bagJson;
using docjson::dateKey;
using docjson::jsonText;
using docjson::optionalJson;
using nlohmann::json;

namespace {

// The text of the lines as it is written: each piece copied into room made beforehand. A chart
// file is some thirty pieces a symbol (a comma, a quote, a key, a number), and each appended to a
// string was a call into the library.
class TextBuffer {
  public:
    void operator+=(char c)
    {
        room(1);
        *end_++ = c;
    }
    void operator+=(std::string_view text)
    {
        room(text.size());
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return static_cast<std::size_t>(end_ - bytes_.data()); }
    void clear() { end_ = bytes_.data(); }

  private:
    void room(std::size_t more)
    {
        if (static_cast<std::size_t>(bytes_.data() + bytes_.size() - end_) < more) grow(more);
    }
    void grow(std::size_t more)
    {
        const std::size_t used = size();
        bytes_.resize(std::max(2 * bytes_.size(), used + more + 4096));
        end_ = bytes_.data() + used;
    }

    std::vector<char> bytes_;
    char* end_ = nullptr;
};

// A date as jsonText(json(dateKey(when))) writes it, into the lines' buffer or a value set's text,
// without a string made for it: every symbol and every value has one.
template <typename Text> void appendDate(Text& out, DateTime when)
{
    char key[docjson::dateKeyLength];
    if (!docjson::dateKeyInto(when, key)) {
        out += std::string_view(jsonText(json(dateKey(when))));
        return;
    }
    out += '"';
    out += std::string_view(key, sizeof key);
    out += '"';
}

// The lines are written as JSON text straight from the model, one chart line per text line: a chart
// of many lines is saved without building a tree of it first. The text is the JSON of lineJson.
class LineWriter {
  public:
    // `at`: where in the file the list of lines starts, for `spots` (when given) to take where each
    // line's text starts, just after the "[" or the "," before it, and just after the "]" that ends
    // them, as the reader finds them.
    explicit LineWriter(std::ostream& out, LineIndex* spots = nullptr, std::uint64_t at = 0)
        : out_(out), spots_(spots), flushed_(at)
    {
    }

    void lines(const LineList& lines)
    {
        text_ += '[';
        for (size_t n = 0; n < lines.size(); ++n) {
            if (n) text_ += ',';
            if (spots_) spots_->offsets.push_back(here());
            text_ += "\n   ";
            line(lines[n]);
            if (text_.size() > (1u << 20)) flush();
        }
        text_ += lines.empty() ? "]" : "\n  ]";
        if (spots_) spots_->linesEnd = here();
        flush();
    }

  private:
    std::uint64_t here() const { return flushed_ + text_.size(); }
    void flush()
    {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        flushed_ += text_.size();
        text_.clear();
    }

    void key(const char* name)
    {
        text_ += '"';
        text_ += name;
        text_ += "\":";
    }
    // Plain text as it is; anything to escape the way the JSON library does (see jsonText).
    void string(std::string_view value)
    {
        const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
        });
        if (!plain) {
            text_ += jsonText(json(std::string(value)));
            return;
        }
        text_ += '"';
        text_ += value;
        text_ += '"';
    }
    // A date as dateKey writes it, without a string made for it.
    void date(DateTime when) { appendDate(text_, when); }
    template <typename T> void whole(T value)
    {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        text_ += std::string_view(digits, static_cast<std::size_t>(written.ptr - digits));
    }
    void boolean(bool value) { text_ += value ? "true" : "false"; }
    template <typename T> void optional(const std::optional<T>& value)
    {
        if (!value)
            text_ += "null";
        else if constexpr (std::is_floating_point_v<T>)
            text_ += jsonText(json(*value));
        else
            whole(*value);
    }
    void bag(const PropBag& bag) { text_ += bag.empty() ? std::string("{}") : jsonText(bagJson(bag)); }

    // The members of one object, each written only where the model's default does not say it.
    class Members {
      public:
        explicit Members(TextBuffer& text) : text_(text) { text_ += '{'; }
        ~Members() { text_ += '}'; }
        Members(const Members&) = delete;
        Members& operator=(const Members&) = delete;
        void key(const char* name)
        {
            if (!first_) text_ += ',';
            first_ = false;
            text_ += '"';
            text_ += name;
            text_ += "\":";
        }

      private:
        TextBuffer& text_;
        bool first_ = true;
    };

    void line(const Line& line)
    {
        Members m(text_);
        if (const size_t cells = docjson::slotsWritten(line.cells)) {
            m.key("cells");
            text_ += '[';
            for (size_t c = 0; c < cells; ++c) {
                if (c) text_ += ',';
                Members cell(text_);
                if (!line.cells[c].tag.empty()) {
                    cell.key("tag");
                    string(line.cells[c].tag);
                }
                if (!line.cells[c].text.empty()) {
                    cell.key("text");
                    string(line.cells[c].text);
                }
            }
            text_ += ']';
        }
        if (!line.elements.empty()) {
            m.key("elements");
            text_ += jsonText(docjson::elementsJson(line.elements));
        }
        if (line.height) {
            m.key("height");
            optional(line.height);
        }
        if (!line.hyperlink.empty()) {
            m.key("hyperlink");
            string(line.hyperlink);
        }
        static const int defaultOutline = Line{}.outline;
        if (line.outline != defaultOutline) {
            m.key("outline");
            whole(line.outline);
        }
        if (line.percent) {
            m.key("percent");
            optional(line.percent);
        }
        if (!line.planTasks.empty()) {
            m.key("planTasks");
            text_ += '[';
            for (size_t n = 0; n < line.planTasks.size(); ++n) {
                if (n) text_ += ',';
                const PlanTask& task = line.planTasks[n];
                Members t(text_);
                t.key("duration");
                text_ += jsonText(json(task.duration));
                t.key("finish");
                date(task.finish);
                t.key("start");
                date(task.start);
                t.key("work");
                text_ += jsonText(json(task.work));
            }
            text_ += ']';
        }
        if (line.rolledUp) {
            m.key("rolledUp");
            boolean(line.rolledUp);
        }
        if (!line.symbols.empty()) {
            m.key("symbols");
            text_ += '[';
            for (size_t n = 0; n < line.symbols.size(); ++n) {
                if (n) text_ += ',';
                symbol(line.symbols[n]);
            }
            text_ += ']';
        }
    }

    // A list of the slots up to the last one in use.
    template <typename T, size_t N, typename F>
    void slots(Members& m, const char* name, const std::array<T, N>& list, F&& one)
    {
        const size_t used = docjson::slotsWritten(list);
        if (used == 0) return;
        m.key(name);
        text_ += '[';
        for (size_t n = 0; n < used; ++n) {
            if (n) text_ += ',';
            one(list[n]);
        }
        text_ += ']';
    }
    template <typename T> void number(Members& m, const char* name, T value)
    {
        if (value == T{}) return;
        m.key(name);
        whole(value);
    }
    template <typename T> void optional(Members& m, const char* name, const std::optional<T>& value)
    {
        if (!value) return;
        m.key(name);
        optional(value);
    }
    void text(Members& m, const char* name, const std::string& value)
    {
        if (value.empty()) return;
        m.key(name);
        string(value);
    }
    void flag(Members& m, const char* name, bool value)
    {
        if (!value) return;
        m.key(name);
        boolean(value);
    }

    void symbol(const Symbol& s)
    {
        Members m(text_);
        slots(m, "bars", s.bars, [&](const Bar& b) {
            Members bar(text_);
            optional(bar, "color", b.color);
            number(bar, "connector", b.connector);
            number(bar, "pendingIndex", b.pendingIndex);
            number(bar, "target", b.target);
        });
        slots(m, "codes", s.codes, [&](int code) { whole(code); });
        optional(m, "color", s.color);
        text(m, "constraint", s.constraint);
        number(m, "constraintType", s.constraintType);
        optional(m, "datePosition", s.datePosition);
        if (!s.extra.empty()) {
            m.key("extra");
            bag(s.extra);
        }
        flag(m, "highlight", s.highlight);
        text(m, "hyperlink", s.hyperlink);
        number(m, "id", s.id);
        slots(m, "links", s.links.all(), [&](const Link& l) {
            Members link(text_);
            number(link, "line", l.line);
            number(link, "pendingIndex", l.pendingIndex);
            number(link, "target", l.target);
            number(link, "type", l.type);
        });
        text(m, "notes", s.notes);
        flag(m, "rollUp", s.rollUp);
        optional(m, "size", s.size);
        text(m, "tag", s.tag);
        slots(m, "text", s.text, [&](const std::string& t) { string(t); });
        optional(m, "textColor", s.textColor);
        optional(m, "textPosition", s.textPosition);
        number(m, "toolbox", s.toolbox);
        optional(m, "verticalLevel", s.verticalLevel);
        m.key("when");
        date(s.when);
    }

    std::ostream& out_;
    LineIndex* spots_;
    std::uint64_t flushed_; // bytes of the file before text_
    TextBuffer text_;
};

// The value sets, each as its JSON with its values written straight from the model: the fill of a
// data graph over many periods holds hundreds of thousands, which as a tree took more memory than
// the chart's lines, and as a small tree a value took more time than its text.
void valueSets(std::ostream& out, const json& heads, const std::vector<ValueSet>& sets)
{
    std::string text = "[";
    const auto flush = [&] {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    };
    for (size_t n = 0; n < sets.size(); ++n) {
        if (n) text += ',';
        std::string head = jsonText(heads.at(n));
        if (sets[n].values.empty()) {
            text += head;
            continue;
        }
        head.pop_back(); // its closing brace: "values" comes last
        text += head;
        text += head.size() > 1 ? ",\"values\":{" : "\"values\":{";
        bool first = true;
        for (const auto& [when, value] : sets[n].values) {
            if (!first) text += ',';
            first = false;
            appendDate(text, when);
            text += ':';
            docjson::appendReal(text, value);
            if (text.size() > (1u << 20)) flush();
        }
        text += "}}";
    }
    text += ']';
    flush();
}

} // namespace

void writeJson(std::ostream& out, const ChartDocument& d, LineIndex* spots)
{
    const json file = docjson::fileJson(d);
    out << "{\n \"document\": {";
    bool first = true;
    for (const auto& [key, value] : file.at("document").items()) {
        out << (first ? "\n  " : ",\n  ") << jsonText(json(key)) << ": ";
        first = false;
        if (key == "lines")
            LineWriter(out, spots, spots ? static_cast<std::uint64_t>(out.tellp()) : 0).lines(d.lines);
        else if (key == "valueSets")
            valueSets(out, value, d.valueSets);
        else
            out << jsonText(value);
    }
    out << "\n },\n \"format\": " << jsonText(file.at("format"))
        << ",\n \"version\": " << jsonText(file.at("version")) << "\n}";
}

} // namespace platform::drayline
