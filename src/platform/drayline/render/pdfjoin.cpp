/*
 * Joins finished PDFs, handed over as bytes, into one PDF by copying their objects' text under new
 * numbers, without decoding any stream. A Lexer cuts a part's text into tokens, and a Part uses it
 * to read the cross-reference table and to note where each object's references stand.
 * PdfJoiner::add copies those objects with the references rewritten and hangs the part's page tree
 * under a common root. PdfJoiner::finish then writes that root, the catalog, the information and
 * the new table, so it has to come after the last add. Offsets in the new table rest on a running
 * count of the bytes sent out. Input that does not fit the narrow form read here is refused with
 * an exception.
 */
#include "platform/drayline/render/pdfjoin.h"

#include "common/errors.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

namespace platform::drayline::render {

namespace {

// The joined file's own objects; the parts' objects follow them.
constexpr int kRootPages = 1, kCatalog = 2, kInfo = 3, kFirstPartObject = 4;
// The limit also bounds the recursion of Part::value, so deeply nested input ends in a refusal and
// not in an exhausted stack.
constexpr int kDeepest = 32; // nesting of arrays and dictionaries cairo never comes near

// Callers pass the rest of a sentence that begins "part N", without its full stop. As this never
// returns, the code after a failed check may rely on what was checked.
[[noreturn]] void refuse(int part, const std::string& what)
{
    throw common::AppError(common::err::badFile,
                           "The pages cannot be joined into one PDF: part " + std::to_string(part) + " " +
                               what + ".",
                           "drayline");
}

// Integers are kept apart from reals because only an integer can begin a reference such as "12 0
// R". Keyword takes in the remaining bare words, among them obj, stream, R and true.
enum class Kind { Integer, Real, Name, String, DictOpen, DictClose, ArrayOpen, ArrayClose, Keyword, End };

// The text is a view into the part, and begin and end are byte offsets in it with end excluded, so
// the bytes between two tokens can be copied unchanged.
struct Token {
    Kind kind = Kind::End;
    std::string_view text;
    size_t begin = 0, end = 0;
};

bool isWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    // strchr also finds the terminating zero of its string, so a zero byte would count as a
    // delimiter without the first test; here it is white space.
    return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Gives a number only when the whole text is one: "0000000015" gives 15, while "12a", an empty
// text or a value too large for long long gives none. from_chars takes a minus but no plus, hence
// the step over a leading plus.
std::optional<long long> integerOf(std::string_view text)
{
    long long value = 0;
    const char* first = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The tokens of a PDF's objects, outside their streams.
class Lexer {
  public:
    Lexer(std::string_view text, int part) : text_(text), part_(part) {}

    size_t at() const { return at_; }
    // Moves without any check of the place. Part uses it to jump to objects and to go back after
    // looking ahead.
    void seek(size_t at) { at_ = at; }

    // Gives the next token and leaves the position just behind it. At the end of the text it gives
    // an End token with empty text, however often it is called.
    Token next()
    {
        skipWhiteAndComments();
        Token t;
        t.begin = at_;
        if (at_ >= text_.size()) {
            t.end = at_;
            return t;
        }
        const char c = text_[at_];
        if (c == '/') {
            ++at_;
            while (at_ < text_.size() && !isWhite(text_[at_]) && !isDelimiter(text_[at_]))
                ++at_;
            // The token's text keeps its slash, which is why keys are looked up as "/Type" and not
            // "Type".
            t.kind = Kind::Name;
        } else if (c == '(') {
            literalString();
            t.kind = Kind::String;
        } else if (c == '<' && peek(1) == '<') {
            at_ += 2;
            t.kind = Kind::DictOpen;
        } else if (c == '<') {
            ++at_;
            while (at_ < text_.size() && (isHex(text_[at_]) || isWhite(text_[at_])))
                ++at_;
            // At the end of the text peek gives a zero byte, so a string that is never closed is
            // refused here too.
            if (peek(0) != '>')
                refuse(part_, "has a broken hexadecimal string at byte " + std::to_string(t.begin));
            ++at_;
            t.kind = Kind::String;
        } else if (c == '>' && peek(1) == '>') {
            at_ += 2;
            t.kind = Kind::DictClose;
        } else if (c == '[' || c == ']') {
            ++at_;
            t.kind = c == '[' ? Kind::ArrayOpen : Kind::ArrayClose;
        } else if (isDelimiter(c)) {
            // What can still arrive here is ")", a single ">", "{" or "}"; the other delimiters
            // were handled above or skipped as comments.
            refuse(part_, std::string("has an unexpected '") + c + "' at byte " + std::to_string(at_));
        } else {
            // The first character is neither white nor a delimiter, so a word has at least one
            // byte and the lexer always moves on.
            while (at_ < text_.size() && !isWhite(text_[at_]) && !isDelimiter(text_[at_]))
                ++at_;
            t.kind = kindOfWord(text_.substr(t.begin, at_ - t.begin));
        }
        t.end = at_;
        t.text = text_.substr(t.begin, t.end - t.begin);
        return t;
    }

  private:
    char peek(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    void skipWhiteAndComments()
    {
        while (at_ < text_.size()) {
            if (isWhite(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '%') {
                while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r')
                    ++at_;
            } else {
                return;
            }
        }
    }

    // Steps over a string by counting parentheses, as balanced ones may stand in it unescaped. A
    // backslash skips the byte after it: in "(a\)b(c))" the depth goes 1, 2, 1, 0 and the escaped
    // parenthesis does not count. A backslash as the last byte moves the position past the end,
    // which leaves the depth above 0 and is refused.
    void literalString()
    {
        const size_t begin = at_++;
        int depth = 1;
        while (at_ < text_.size() && depth > 0) {
            const char c = text_[at_++];
            if (c == '\\')
                ++at_;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
        }
        if (depth > 0) refuse(part_, "has a string without its end at byte " + std::to_string(begin));
    }

    // Sorts by the characters alone: "12" is Integer, "-.5" is Real, "obj" and a lone "-" are
    // Keyword. Whether an Integer word has a usable value is left to integerOf.
    static Kind kindOfWord(std::string_view word)
    {
        const size_t digits = word.find_first_not_of("+-0123456789");
        if (digits == std::string_view::npos && word.find_first_of("0123456789") != std::string_view::npos)
            return Kind::Integer;
        if (word.find_first_not_of("+-0123456789.") == std::string_view::npos &&
            word.find_first_of("0123456789") != std::string_view::npos)
            return Kind::Real;
        return Kind::Keyword;
    }

    std::string_view text_;
    int part_;
    size_t at_ = 0;
};

// A value in a dictionary the join reads: its first token, and the object it refers to when
// it is a reference.
struct Value {
    Token token;
    // 0 means a direct value; no reference can have this number, as Part::value refuses references
    // to object 0.
    int reference = 0;
};

// One object of a part, parsed far enough to copy it renumbered.
struct PartObject {
    size_t begin = 0, end = 0; // from just after "obj" to just after "endobj"
    struct Reference {
        size_t begin, end; // "n 0 R"
        int number;
    };
    std::vector<Reference> references;
    Kind kind = Kind::End;                     // of its value
    std::map<std::string_view, Value> entries; // the keys of its dictionary
    // PdfJoiner::add inserts the page tree's /Parent at this place.
    size_t dictionaryEnd = 0;                  // where that dictionary's ">>" stands
};

// One part: its cross-reference table and what the objects hold.
class Part {
  public:
    Part(std::string_view text, int number) : text_(text), number_(number), lexer_(text, number)
    {
        readCrossReferences();
    }

    // Object 0 is counted, so valid object numbers run from 1 to size() - 1.
    int size() const { return static_cast<int>(offsets_.size()); }
    const std::map<std::string_view, Value>& trailer() const { return trailer_; }

    // Object n, or none when cairo numbered it but never wrote it (its entry in the table
    // points at another object then; a reference to it reads as null).
    std::optional<PartObject> object(int n)
    {
        // n is not checked here. Callers pass numbers below size(), either counted up or taken
        // from references that value() has already checked.
        lexer_.seek(offsets_[static_cast<size_t>(n)]);
        const Token first = lexer_.next();
        const auto written = first.kind == Kind::Integer ? integerOf(first.text) : std::nullopt;
        // Example: the entries of objects 7 and 8 hold the same offset and "8 0 obj" stands there;
        // object(7) then gives none. When the offsets differ, the table is simply wrong and the
        // part is refused below.
        if (written && *written != n && *written > 0 && *written < size() &&
            offsets_[static_cast<size_t>(*written)] == offsets_[static_cast<size_t>(n)])
            return std::nullopt;
        const Token generation = lexer_.next(), keyword = lexer_.next();
        if (!written || *written != n || generation.text != "0" || keyword.text != "obj")
            refuse(number_, "has no object " + std::to_string(n) + " where its cross-reference table says");

        PartObject object;
        // The object's own number is left out of the range, since the joiner writes the new one
        // and then copies from here.
        object.begin = keyword.end;
        const Token valueStart = lexer_.next();
        object.kind = valueStart.kind;
        value(valueStart, object, 0);
        Token after = lexer_.next();
        // A stream's bytes may hold anything, even the word "endobj", so they are stepped over by
        // length and never read as tokens.
        if (after.text == "stream") {
            if (object.kind != Kind::DictOpen)
                refuse(number_, "has a stream without a dictionary in object " + std::to_string(n));
            skipStream(object, after, n);
            after = lexer_.next();
        }
        if (after.text != "endobj")
            refuse(number_, "has object " + std::to_string(n) + " without its \"endobj\"");
        object.end = after.end;
        // Objects packed inside such a stream would not be seen by the lexer, and the references
        // in them would keep their old numbers.
        if (const auto type = object.entries.find("/Type"); type != object.entries.end()) {
            if (type->second.token.text == "/ObjStm" || type->second.token.text == "/XRef")
                refuse(number_, "holds an object stream, which the join does not read");
        }
        return object;
    }

  private:
    void readCrossReferences()
    {
        // The last "startxref" must begin within the final 64 bytes, white space at the end
        // included. A shorter text is searched from its start.
        const size_t tail = text_.size() > 64 ? text_.size() - 64 : 0;
        const size_t startxref = text_.rfind("startxref");
        if (startxref == std::string_view::npos || startxref < tail)
            refuse(number_, "has no \"startxref\" at its end");
        // 9 is the length of "startxref".
        lexer_.seek(startxref + 9);
        const Token at = lexer_.next();
        const auto offset = at.kind == Kind::Integer ? integerOf(at.text) : std::nullopt;
        if (!offset || *offset < 0 || static_cast<size_t>(*offset) >= startxref)
            refuse(number_, "names no place for its cross-reference table");
        std::string_view end = text_.substr(at.end);
        while (!end.empty() && isWhite(end.back()))
            end.remove_suffix(1);
        // Nothing but spaces and line ends may stand between the offset and the last "%%EOF". With
        // an empty rest both searches give npos and compare equal, so the test of the ending is
        // needed as well.
        if (end.find_first_not_of(" \r\n") != end.rfind("%%EOF") || !end.ends_with("%%EOF"))
            refuse(number_, "does not end with \"%%EOF\"");

        const size_t table = static_cast<size_t>(*offset);
        lexer_.seek(table);
        if (lexer_.next().text != "xref") refuse(number_, "has no cross-reference table where it says");
        const Token first = lexer_.next(), count = lexer_.next();
        // A count that is not an integer becomes 0 and is refused with the next check.
        const long long entries = count.kind == Kind::Integer ? integerOf(count.text).value_or(0) : 0;
        if (first.text != "0" || entries < 1)
            refuse(number_, "has a cross-reference table that does not start at object 0");
        // The entries are 20 bytes each: ten digits of offset, five of generation, n or f, and
        // two bytes of line end.
        size_t row = count.end;
        // Steps over the line end after the count, so that row stands on the first digit of object
        // 0's entry.
        while (row < text_.size() && (text_[row] == ' ' || text_[row] == '\r' || text_[row] == '\n'))
            ++row;
        const size_t rows = static_cast<size_t>(entries);
        if (row + rows * 20 > startxref) refuse(number_, "has a cross-reference table cut short");
        offsets_.resize(rows);
        for (size_t n = 0; n < rows; ++n, row += 20) {
            const std::string_view entry = text_.substr(row, 20);
            const auto place = integerOf(entry.substr(0, 10));
            const bool free = entry[17] == 'f';
            // In "0000000015 00000 n " the offset is 15, the spaces stand at 10 and 16 and the
            // letter at 17. Object 0 must be free with generation 65535 and the others in use with
            // generation 0, which is why the rest of the code accepts "n 0 R" alone.
            const bool sound = place && entry[10] == ' ' && entry[16] == ' ' &&
                               (n == 0 ? free && entry.substr(11, 5) == "65535"
                                       : entry[17] == 'n' && entry.substr(11, 5) == "00000");
            // Objects must begin before the table. The cast turns a negative offset into a huge
            // one, so this comparison refuses it too.
            if (!sound || (n > 0 && static_cast<size_t>(*place) >= table))
                refuse(number_, "has a cross-reference entry for object " + std::to_string(n) +
                                    " the join does not read");
            offsets_[n] = static_cast<size_t>(*place);
        }
        // The loop has left row just behind the last entry. A second subsection would put a number
        // here in place of "trailer".
        lexer_.seek(row);
        if (lexer_.next().text != "trailer") refuse(number_, "has more than one cross-reference section");
        PartObject trailer;
        const Token open = lexer_.next();
        if (open.kind != Kind::DictOpen) refuse(number_, "has no trailer dictionary");
        // This has to follow the filling of offsets_, because value() checks the trailer's
        // references against size().
        value(open, trailer, 0);
        trailer_ = trailer.entries;
        if (lexer_.next().text != "startxref") refuse(number_, "has more after its trailer");
    }

    // Reads one value from `t` on, noting the references in it and, at the top, the keys of
    // its dictionary.
    void value(const Token& t, PartObject& object, int depth)
    {
        if (depth > kDeepest) refuse(number_, "nests arrays or dictionaries deeper than the join reads");
        switch (t.kind) {
        case Kind::Integer: {
            // An integer may begin a reference, which takes two more tokens to tell. "12 0 R" is
            // noted as one; in "[1 2 3]" the look ahead from 1 finds no R, and the lexer goes back
            // so that 2 is read as the next item.
            const size_t back = lexer_.at();
            const Token generation = lexer_.next();
            if (generation.kind == Kind::Integer) {
                const Token r = lexer_.next();
                if (r.text == "R") {
                    const auto number = integerOf(t.text);
                    if (generation.text != "0" || !number || *number <= 0 || *number >= size())
                        refuse(number_, "refers to an object it does not hold: " + std::string(t.text) + " " +
                                            std::string(generation.text) + " R");
                    // References are added in the order they stand in the text, which the copying
                    // in PdfJoiner::add depends on.
                    object.references.push_back({t.begin, r.end, static_cast<int>(*number)});
                    return;
                }
            }
            lexer_.seek(back);
            return;
        }
        case Kind::Real:
        case Kind::Name:
        case Kind::String:
            return;
        case Kind::Keyword:
            if (t.text == "true" || t.text == "false" || t.text == "null") return;
            refuse(number_, "has \"" + std::string(t.text) + "\" where a value belongs at byte " +
                                std::to_string(t.begin));
        case Kind::ArrayOpen:
            for (Token item = lexer_.next(); item.kind != Kind::ArrayClose; item = lexer_.next()) {
                if (item.kind == Kind::End) refuse(number_, "has an array without its end");
                value(item, object, depth + 1);
            }
            return;
        case Kind::DictOpen:
            for (Token key = lexer_.next(); key.kind != Kind::DictClose; key = lexer_.next()) {
                if (key.kind != Kind::Name)
                    refuse(number_,
                           "has a dictionary key that is not a name at byte " + std::to_string(key.begin));
                const Token first = lexer_.next();
                // The count before the value tells whether reading it added references. The value
                // is itself a reference only when the last one added starts at its first token: "5
                // 0 R" qualifies, but in "[5 0 R]" the reference starts after the bracket, so the
                // field stays 0.
                const size_t references = object.references.size();
                value(first, object, depth + 1);
                // Keys of nested dictionaries are not kept, as they would overwrite outer keys of
                // the same name. Of a key given twice the last value stays.
                if (depth == 0) {
                    Value v{first};
                    if (object.references.size() > references &&
                        object.references.back().begin == first.begin)
                        v.reference = object.references.back().number;
                    object.entries[key.text] = v;
                }
            }
            // The lexer stands just behind the closing ">>", two bytes long.
            if (depth == 0) object.dictionaryEnd = lexer_.at() - 2;
            return;
        default:
            refuse(number_, "has a value that is cut short at byte " + std::to_string(t.begin));
        }
    }

    // Steps over a stream's bytes, whose length the dictionary gives (itself or in an object).
    void skipStream(const PartObject& object, const Token& keyword, int n)
    {
        // Exactly one line end is skipped by hand. The lexer would go on over any white space,
        // which may already be the stream's data.
        size_t data = keyword.end;
        if (text_.substr(data, 2) == "\r\n")
            data += 2;
        else if (text_.substr(data, 1) == "\n")
            data += 1;
        else
            refuse(number_, "has no line end after \"stream\" in object " + std::to_string(n));
        const auto length = object.entries.find("/Length");
        if (length == object.entries.end())
            refuse(number_, "has a stream without a length in object " + std::to_string(n));
        std::optional<long long> bytes;
        // The reference is tried first because the first token of "/Length 12 0 R" is the integer
        // 12 and would otherwise be taken for the length.
        if (length->second.reference > 0)
            bytes = integerObject(length->second.reference);
        else if (length->second.token.kind == Kind::Integer)
            bytes = integerOf(length->second.token.text);
        if (!bytes || *bytes < 0 || data + static_cast<size_t>(*bytes) > text_.size())
            refuse(number_, "has a stream whose length does not fit in object " + std::to_string(n));
        lexer_.seek(data + static_cast<size_t>(*bytes));
        // The lexer skips white space first, so a line end between the data and "endstream" need
        // not be counted in the length.
        if (lexer_.next().text != "endstream")
            refuse(number_,
                   "has a stream that does not end where its length says in object " + std::to_string(n));
    }

    // The number that object n holds, as a stream's length.
    std::optional<long long> integerObject(int n)
    {
        // Called in the middle of reading another object, so the lexer's place is kept and
        // restored before anything is judged.
        const size_t back = lexer_.at();
        lexer_.seek(offsets_[static_cast<size_t>(n)]);
        // The declarators are evaluated from left to right, so the tokens arrive in file order; as
        // arguments of one call they would have no such order.
        const Token number = lexer_.next(), generation = lexer_.next(), keyword = lexer_.next();
        const Token value = lexer_.next(), end = lexer_.next();
        lexer_.seek(back);
        if (integerOf(number.text) != n || generation.text != "0" || keyword.text != "obj" ||
            value.kind != Kind::Integer || end.text != "endobj")
            return std::nullopt;
        return integerOf(value.text);
    }

    std::string_view text_;
    int number_;
    Lexer lexer_;
    std::vector<size_t> offsets_; // by object number
    std::map<std::string_view, Value> trailer_;
};

// The keys a dictionary may hold; anything else would be lost in the join.
void expectKeys(const PartObject& object, std::initializer_list<std::string_view> keys, int part,
                const std::string& what)
{
    // An object that is not a dictionary has no entries and passes, so callers check its kind or
    // its /Type themselves.
    for (const auto& [key, value] : object.entries) {
        (void)value;
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            refuse(part,
                   "has " + std::string(key) + " in its " + what + ", which the join does not carry over");
    }
}

// Refuses a missing key as well as one with a direct value. The number returned was checked when
// it was read, so it can index the part's tables.
int referenceOf(const std::map<std::string_view, Value>& entries, std::string_view key, int part,
                const std::string& what)
{
    const auto it = entries.find(key);
    if (it == entries.end() || it->second.reference == 0)
        refuse(part, "has no " + std::string(key) + " in its " + what);
    return it->second.reference;
}

} // namespace

// Slots 0 to 3 of the offsets exist from the start, so the first object of the first part gets
// number 4. finish() fills slots 1 to 3.
PdfJoiner::PdfJoiner(std::function<void(std::string_view)> out)
    : out_(std::move(out)), offsets_(kFirstPartObject, 0)
{
}

// Output must pass through here, as written_ is the file position from which the offsets in the
// table are reckoned.
void PdfJoiner::write(std::string_view bytes)
{
    out_(bytes);
    written_ += bytes.size();
}

void PdfJoiner::add(std::string_view text)
{
    if (finished_) throw std::logic_error("PdfJoiner::add after finish");
    const int partNumber = ++parts_;
    const size_t lineEnd = text.find_first_of("\r\n");
    const std::string_view version = text.substr(0, lineEnd);
    // Eight characters are "%PDF-1." and one digit. The joined file has a single header, so the
    // later parts must have the first one's version.
    if (lineEnd == std::string_view::npos || !version.starts_with("%PDF-1.") || version.size() != 8)
        refuse(partNumber, "is not a PDF");
    if (partNumber == 1) {
        version_ = version;
        // The second line's high bytes tell readers the file is binary.
        write(version_ + "\n%\xb5\xed\xae\xfb\n");
    } else if (version != version_) {
        refuse(partNumber,
               "is of " + std::string(version.substr(1)) + ", the first part of " + version_.substr(1));
    }

    Part part(text, partNumber);
    const auto& trailer = part.trailer();
    // A part with /Encrypt or /Prev in its trailer, for example, is refused here.
    for (const auto& [key, value] : trailer) {
        (void)value;
        if (key != "/Size" && key != "/Root" && key != "/Info")
            refuse(partNumber,
                   "has " + std::string(key) + " in its trailer, which the join does not carry over");
    }
    const auto size = trailer.count("/Size") ? integerOf(trailer.at("/Size").token.text) : std::nullopt;
    // An empty optional equals no number, so a trailer without /Size is refused by the same test.
    if (size != part.size()) refuse(partNumber, "has a trailer whose size is not its table's");
    const int root = referenceOf(trailer, "/Root", partNumber, "trailer");
    const int info = referenceOf(trailer, "/Info", partNumber, "trailer");

    const auto catalog = part.object(root);
    if (!catalog || catalog->entries.count("/Type") == 0 ||
        catalog->entries.at("/Type").token.text != "/Catalog")
        refuse(partNumber, "has no catalog");
    expectKeys(*catalog, {"/Type", "/Pages"}, partNumber, "catalog");
    const int tree = referenceOf(catalog->entries, "/Pages", partNumber, "catalog");

    const auto information = part.object(info);
    // finish() writes this dictionary out as it stands, so a reference in it would keep the part's
    // old number.
    if (!information || information->kind != Kind::DictOpen || !information->references.empty())
        refuse(partNumber, "has information that is not a plain dictionary");
    // The range ends behind "endobj", whose 6 bytes are cut off here and added again by finish().
    // The information of later parts is checked but not kept.
    if (partNumber == 1) info_ = text.substr(information->begin, information->end - information->begin - 6);

    // The part's objects in the joined numbering; its catalog and information are replaced.
    std::vector<int> renumbered(static_cast<size_t>(part.size()), 0);
    // Numbers are given out before anything is copied, because an object may refer to a later one.
    // With objects 1 to 7 of which 6 is the information and 7 the catalog, a first part's 1 to 5
    // become 4 to 8, and a second part of the same shape goes on at 9. The 0 left for the skipped
    // ones marks them as not carried over.
    for (int n = 1; n < part.size(); ++n) {
        if (n == root || n == info) continue;
        renumbered[static_cast<size_t>(n)] = static_cast<int>(offsets_.size());
        offsets_.push_back(0);
    }

    std::string out;
    out.reserve(text.size() + 4096);
    std::optional<long long> count;
    for (int n = 1; n < part.size(); ++n) {
        if (n == root || n == info) continue;
        const int joined = renumbered[static_cast<size_t>(n)];
        // The part is gathered in out and sent in one go at the end, so the object's place is the
        // bytes already sent plus those gathered.
        offsets_[static_cast<size_t>(joined)] = written_ + out.size();
        out += std::to_string(joined);
        out += " 0 obj";
        const auto object = part.object(n);
        // The number has its slot in the table already, so a null object is written for it, and
        // references to it still read as null.
        if (!object) {
            out += "\nnull\nendobj\n";
            continue;
        }
        // copied marks how far the object's text has been taken over. With object 5 renumbered to
        // 8, "/Font 5 0 R" is copied up to the 5, then "8 0 R" is written and copying resumes
        // after the old R. Stream bytes go along unchanged in the final copy, so a stream's length
        // stays right.
        size_t copied = object->begin;
        auto copyTo = [&](size_t to) {
            out.append(text.substr(copied, to - copied));
            copied = to;
        };
        for (const auto& reference : object->references) {
            const int target = renumbered[static_cast<size_t>(reference.number)];
            if (target == 0)
                refuse(partNumber, "refers to its catalog or information from object " + std::to_string(n));
            copyTo(reference.begin);
            out += std::to_string(target);
            out += " 0 R";
            copied = reference.end;
        }
        if (n == tree) {
            const auto type = object->entries.find("/Type");
            if (object->kind != Kind::DictOpen || type == object->entries.end() ||
                type->second.token.text != "/Pages")
                refuse(partNumber, "has a catalog whose page tree is not a page tree");
            // As /Parent is not among these keys, the one added below cannot be a second.
            expectKeys(*object, {"/Type", "/Kids", "/Count"}, partNumber, "page tree");
            const auto pages = object->entries.find("/Count");
            count = pages == object->entries.end() ? std::nullopt : integerOf(pages->second.token.text);
            if (!count || *count < 0) refuse(partNumber, "has a page tree without its count of pages");
            // The part's tree hangs under the joined file's root.
            copyTo(object->dictionaryEnd);
            // The tree's references all stand before its closing ">>", so the loop above has not
            // copied past this place.
            out += "   /Parent " + std::to_string(kRootPages) + " 0 R\n";
        }
        copyTo(object->end);
        out += '\n';
    }
    // The count is also unset when the catalog names itself or the information as its page tree,
    // since the loop skips both, or when that object was never written.
    if (!count) refuse(partNumber, "has no page tree where its catalog says");
    write(out);
    // The trees are listed in the order of the add calls, which makes it the page order of the
    // joined file.
    pageTrees_.push_back(renumbered[static_cast<size_t>(tree)]);
    pages_ += static_cast<int>(*count);
}

void PdfJoiner::finish()
{
    // A second call does nothing, while add() after the first one throws.
    if (finished_) return;
    if (parts_ == 0)
        throw common::AppError(common::err::badFile, "There are no pages to join into a PDF.", "drayline");
    finished_ = true;
    std::string out;
    // Objects 1 to 3 stand last in the file although their numbers come first; readers find them
    // through the table, so the order does not matter.
    offsets_[kRootPages] = written_;
    out += std::to_string(kRootPages) + " 0 obj\n<< /Type /Pages\n   /Kids [";
    for (const int tree : pageTrees_)
        out += " " + std::to_string(tree) + " 0 R";
    out += " ]\n   /Count " + std::to_string(pages_) + "\n>>\nendobj\n";
    offsets_[kCatalog] = written_ + out.size();
    out += std::to_string(kCatalog) + " 0 obj\n<< /Type /Catalog\n   /Pages " + std::to_string(kRootPages) +
           " 0 R\n>>\nendobj\n";
    offsets_[kInfo] = written_ + out.size();
    out += std::to_string(kInfo) + " 0 obj" + info_ + "endobj\n";

    const uint64_t xref = written_ + out.size();
    out += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char entry[32];
    for (size_t n = 1; n < offsets_.size(); ++n) {
        // Each entry must be exactly 20 bytes: ten digits, a space, five digits, a space, the
        // letter, and a space with the newline as line end. Even a 20-digit offset would fit the
        // buffer, with 30 characters and the ending zero.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offsets_[n]));
        out += entry;
    }
    // /Size is one more than the highest object number, which is the length of offsets_ because
    // slot 0 counts.
    out += "trailer\n<< /Size " + std::to_string(offsets_.size()) + "\n   /Root " + std::to_string(kCatalog) +
           " 0 R\n   /Info " + std::to_string(kInfo) + " 0 R\n>>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    write(out);
}

// Builds the result in memory, with the pages in the order of the parts. An empty list throws from
// finish(), and a single part is still renumbered and written anew.
std::string joinPdfs(const std::vector<std::string>& parts)
{
    std::string joined;
    PdfJoiner joiner([&joined](std::string_view bytes) { joined.append(bytes); });
    for (const std::string& part : parts)
        joiner.add(part);
    joiner.finish();
    return joined;
}

} // namespace platform::drayline::render
