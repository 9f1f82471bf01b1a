// Writing a chart file as it goes: the lines straight from the model, the rest through its JSON.
#include "platform/drayline/docfile.h"
#include "platform/drayline/docjson.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::drayline {

using docjson::bagJson;
using docjson::dateKey;
using docjson::optionalJson;
using nlohmann::json;

namespace {

// The lines are written as JSON text straight from the model, one chart line per text line: a chart
// of many lines is saved without building a tree of it first. The text is the JSON of lineJson.
class LineWriter {
  public:
    explicit LineWriter(std::ostream& out) : out_(out) {}

    void lines(const std::vector<Line>& lines)
    {
        text_ += '[';
        for (size_t n = 0; n < lines.size(); ++n) {
            text_ += n ? ",\n   " : "\n   ";
            line(lines[n]);
            if (text_.size() > (1u << 20)) flush();
        }
        text_ += lines.empty() ? "]" : "\n  ]";
        flush();
    }

  private:
    void flush()
    {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

    void key(const char* name)
    {
        text_ += '"';
        text_ += name;
        text_ += "\":";
    }
    // Plain text as it is; anything to escape (or to refuse) the way the JSON library does.
    void string(const std::string& value)
    {
        const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
        });
        if (!plain) {
            text_ += json(value).dump();
            return;
        }
        text_ += '"';
        text_ += value;
        text_ += '"';
    }
    template <typename T> void whole(T value) { text_ += std::to_string(value); }
    void boolean(bool value) { text_ += value ? "true" : "false"; }
    template <typename T> void optional(const std::optional<T>& value)
    {
        if (!value)
            text_ += "null";
        else if constexpr (std::is_floating_point_v<T>)
            text_ += json(*value).dump();
        else
            whole(*value);
    }
    void bag(const PropBag& bag) { text_ += bag.empty() ? std::string("{}") : bagJson(bag).dump(); }

    void line(const Line& line)
    {
        text_ += '{';
        key("cells");
        text_ += '[';
        for (size_t c = 0; c < line.cells.size(); ++c) {
            if (c) text_ += ',';
            text_ += '{';
            key("tag");
            string(line.cells[c].tag);
            text_ += ',';
            key("text");
            string(line.cells[c].text);
            text_ += '}';
        }
        text_ += "],";
        key("elements");
        if (line.elements.empty()) {
            text_ += "{}";
        } else {
            json elements = json::object();
            for (const auto& [n, e] : line.elements)
                elements[std::to_string(n)] = {{"shade", optionalJson(e.shade)},
                                               {"effectShade", optionalJson(e.effectShade)},
                                               {"effect", e.effect},
                                               {"gridColour", optionalJson(e.gridColour)},
                                               {"gridStyle", e.gridStyle}};
            text_ += elements.dump();
        }
        text_ += ',';
        key("height");
        optional(line.height);
        text_ += ',';
        key("hyperlink");
        string(line.hyperlink);
        text_ += ',';
        key("outline");
        whole(line.outline);
        text_ += ',';
        key("percent");
        optional(line.percent);
        text_ += ',';
        key("rolledUp");
        boolean(line.rolledUp);
        text_ += ',';
        key("symbols");
        text_ += '[';
        for (size_t n = 0; n < line.symbols.size(); ++n) {
            if (n) text_ += ',';
            symbol(line.symbols[n]);
        }
        text_ += "]}";
    }

    void symbol(const Symbol& s)
    {
        text_ += '{';
        key("bars");
        text_ += '[';
        for (size_t n = 0; n < s.bars.size(); ++n) {
            const Bar& b = s.bars[n];
            text_ += n ? ",{" : "{";
            key("color");
            optional(b.color);
            text_ += ',';
            key("connector");
            whole(b.connector);
            text_ += ',';
            key("pendingIndex");
            whole(b.pendingIndex);
            text_ += ',';
            key("target");
            whole(b.target);
            text_ += '}';
        }
        text_ += "],";
        key("codes");
        text_ += '[';
        for (size_t n = 0; n < s.codes.size(); ++n) {
            if (n) text_ += ',';
            whole(s.codes[n]);
        }
        text_ += "],";
        key("color");
        optional(s.color);
        text_ += ',';
        key("constraint");
        string(s.constraint);
        text_ += ',';
        key("constraintType");
        whole(s.constraintType);
        text_ += ',';
        key("datePosition");
        optional(s.datePosition);
        text_ += ',';
        key("extra");
        bag(s.extra);
        text_ += ',';
        key("highlight");
        boolean(s.highlight);
        text_ += ',';
        key("hyperlink");
        string(s.hyperlink);
        text_ += ',';
        key("id");
        whole(s.id);
        text_ += ',';
        key("links");
        text_ += '[';
        for (size_t n = 0; n < s.links.size(); ++n) {
            const Link& l = s.links[n];
            text_ += n ? ",{" : "{";
            key("line");
            whole(l.line);
            text_ += ',';
            key("pendingIndex");
            whole(l.pendingIndex);
            text_ += ',';
            key("target");
            whole(l.target);
            text_ += ',';
            key("type");
            whole(l.type);
            text_ += '}';
        }
        text_ += "],";
        key("notes");
        string(s.notes);
        text_ += ',';
        key("rollUp");
        boolean(s.rollUp);
        text_ += ',';
        key("size");
        optional(s.size);
        text_ += ',';
        key("tag");
        string(s.tag);
        text_ += ',';
        key("text");
        text_ += '[';
        for (size_t n = 0; n < s.text.size(); ++n) {
            if (n) text_ += ',';
            string(s.text[n]);
        }
        text_ += "],";
        key("textColor");
        optional(s.textColor);
        text_ += ',';
        key("textPosition");
        optional(s.textPosition);
        text_ += ',';
        key("toolbox");
        whole(s.toolbox);
        text_ += ',';
        key("verticalLevel");
        optional(s.verticalLevel);
        text_ += ',';
        key("when");
        string(dateKey(s.when));
        text_ += '}';
    }

    std::ostream& out_;
    std::string text_;
};

} // namespace

void writeJson(std::ostream& out, const ChartDocument& d)
{
    const json file = docjson::fileJson(d, false);
    out << "{\n \"document\": {";
    bool first = true;
    for (const auto& [key, value] : file.at("document").items()) {
        out << (first ? "\n  " : ",\n  ") << json(key).dump() << ": ";
        first = false;
        if (key == "lines")
            LineWriter(out).lines(d.lines);
        else
            out << value.dump();
    }
    out << "\n },\n \"format\": " << file.at("format").dump()
        << ",\n \"version\": " << file.at("version").dump() << "\n}";
}

} // namespace platform::drayline
