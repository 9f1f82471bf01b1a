/*
 * Gathers the fonts that the pages draw with and embeds each in the PDF, cut down to the glyphs
 * drawn. Asking for a scaled font looks it up under a lock; a new one has its FreeType face read
 * once into a shared record, while its size is kept beside it. Pages then report their glyph
 * numbers, which are marked in that record. Writing turns the marks into a cut-down font file,
 * widths and a character map, so it has to follow the last page's report. Glyph numbers stay the
 * same throughout, because the pages' text strings are made of them.
 */
#include "platform/drayline/render/pdffonts.h"

#include "platform/drayline/render/pdfobjects.h"

#include "common/errors.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H
#include <hb-subset.h>
#include <hb.h>

#include <cstdint>

namespace platform::drayline::render {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw common::AppError(common::err::badFile, what, "drayline");
}

// A face's metrics and maps, read once from the font while cairo holds its FreeType face.
void readFace(FT_Face ft, PdfFonts::Face& face)
{
    const auto unreadable = [ft] {
        fail(std::string("The font \"") + (ft->family_name ? ft->family_name : "?") +
             "\" cannot be embedded in the PDF: its file cannot be read.");
    };
    // Tag 0 stands for the whole font file rather than one table. With a null buffer the call only
    // fills in the length; the second call, with the buffer made that large, copies the bytes.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(ft, 0, 0, nullptr, &length) != 0 || length == 0) unreadable();
    face.file.resize(length);
    if (FT_Load_Sfnt_Table(ft, 0, 0, reinterpret_cast<FT_Byte*>(face.file.data()), &length) != 0)
        unreadable();
    // The low 16 bits give the face's place in a font collection; the bits above them choose a
    // named instance of a variable font, so 0x20001 becomes 1.
    face.index = static_cast<int>(ft->face_index & 0xFFFF);
    FT_ULong cffLength = 0;
    // Only the length is asked for: a table that is there and not empty means CFF outlines, which
    // decides the stream, descriptor and font types that write() chooses.
    face.outlinesAreCff = FT_Load_Sfnt_Table(ft, TTAG_CFF, 0, nullptr, &cffLength) == 0 && cffLength > 0;

    const char* postscript = FT_Get_Postscript_Name(ft);
    std::string name = postscript ? postscript : (ft->family_name ? ft->family_name : "Font");
    // The name is written into the PDF as a name object, where spaces, delimiters and bytes
    // outside printable ASCII cannot stand as they are: "Sans (A)" becomes "Sans--A-".
    for (char& c : name)
        if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos) c = '-';
    face.fontName = name;

    // PDF font metrics count 1000 units to the em. In a font of 2048 units per em, an advance of
    // 1024 becomes 500. A face that gives no em size is taken as 1000, which also avoids dividing
    // by zero.
    const double perUnit = 1000.0 / (ft->units_per_EM > 0 ? ft->units_per_EM : 1000);
    face.bbox[0] = ft->bbox.xMin * perUnit;
    face.bbox[1] = ft->bbox.yMin * perUnit;
    face.bbox[2] = ft->bbox.xMax * perUnit;
    face.bbox[3] = ft->bbox.yMax * perUnit;
    face.ascent = ft->ascender * perUnit;
    face.descent = ft->descender * perUnit;
    // The ascent stands in for the capital height unless the OS/2 table has one; that field exists
    // only from version 2 of the table.
    face.capHeight = face.ascent;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 && os2->version >= 2 && os2->sCapHeight > 0)
        face.capHeight = os2->sCapHeight * perUnit;
    face.family = ft->family_name ? ft->family_name : "";
    face.italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    face.bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face.fixedPitch = FT_IS_FIXED_WIDTH(ft);

    const auto glyphs = static_cast<FT_UInt>(ft->num_glyphs > 0 ? ft->num_glyphs : 0);
    std::vector<FT_Fixed> advances(glyphs);
    // The widths stay 0 if the advances cannot be read. FT_LOAD_NO_SCALE gives them in font units,
    // so they do not depend on the size cairo has set on the face.
    face.widths.assign(glyphs, 0);
    if (glyphs > 0 && FT_Get_Advances(ft, 0, glyphs, FT_LOAD_NO_SCALE, advances.data()) == 0)
        for (FT_UInt g = 0; g < glyphs; ++g)
            face.widths[g] = static_cast<float>(advances[g] * perUnit);
    face.unicode.assign(glyphs, 0);
    FT_UInt glyph = 0;
    // Characters come in ascending order and the first to reach a glyph keeps it: one glyph
    // serving both U+0020 and U+00A0 is recorded as U+0020. A 0 in the list means that no
    // character maps to the glyph, and glyph 0 ends the walk.
    for (FT_ULong c = FT_Get_First_Char(ft, &glyph); glyph != 0; c = FT_Get_Next_Char(ft, c, &glyph))
        if (glyph < glyphs && face.unicode[glyph] == 0) face.unicode[glyph] = static_cast<char32_t>(c);
    face.drawn.assign(glyphs, false);
}

// What tells two faces apart: a font file seen through several scaled fonts (sizes, threads)
// is embedded once.
std::string keyOf(FT_Face ft)
{
    const char* postscript = FT_Get_Postscript_Name(ft);
    // The separator keeps neighbouring parts from running together: "ab" with "c" and "a" with
    // "bc" give different keys.
    return std::string(postscript ? postscript : "") + '\x1f' + (ft->family_name ? ft->family_name : "") +
           '\x1f' + (ft->style_name ? ft->style_name : "") + '\x1f' + std::to_string(ft->num_glyphs) +
           '\x1f' + std::to_string(ft->units_per_EM);
}

} // namespace

// Cuts the font down with HarfBuzz to the glyphs marked in `drawn`. For a PDF the glyph numbers
// are retained, since the pages' codes are those numbers; for other purposes the glyphs may be
// renumbered and the hints are dropped. Throws when the font cannot be cut down.
std::string PdfFonts::subset(const Face& face, const std::vector<bool>& drawn, Purpose purpose)
{
    // The blob borrows the bytes of face.file without copying them, so they must stay unchanged
    // until `whole` is destroyed. The face takes its own reference to the blob, which is why ours
    // can be given up at once.
    hb_blob_t* blob = hb_blob_create(face.file.data(), static_cast<unsigned>(face.file.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* whole = hb_face_create(blob, static_cast<unsigned>(face.index));
    hb_blob_destroy(blob);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        hb_face_destroy(whole);
        fail("The font \"" + face.fontName + "\" cannot be embedded: out of memory.");
    }
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    // The characters go in too, so the cut-down font keeps a character map: readers that check
    // an embedded font for one then accept it.
    hb_set_t* characters = hb_subset_input_unicode_set(input);
    // Glyph 0, the shape for a missing character, goes in whether or not it was drawn.
    hb_set_add(glyphs, 0);
    for (size_t g = 0; g < drawn.size() && g < face.unicode.size(); ++g) {
        if (!drawn[g]) continue;
        hb_set_add(glyphs, static_cast<hb_codepoint_t>(g));
        if (face.unicode[g] != 0) hb_set_add(characters, face.unicode[g]);
    }
    // A drawing's viewer scales its texts smoothly: hints would only add to its size.
    hb_subset_input_set_flags(input, purpose == Purpose::pdf ? HB_SUBSET_FLAGS_RETAIN_GIDS
                                                             : HB_SUBSET_FLAGS_NO_HINTING);
    // The glyphs are placed already: the tables that choose and place them are of no use to a reader.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "MATH", "kern", "JSTF", "BASE"})
        hb_set_add(dropped, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    hb_face_t* subset = hb_subset_or_fail(whole, input);
    // Both are released before the result is checked, because fail() throws and would leave them
    // behind.
    hb_subset_input_destroy(input);
    hb_face_destroy(whole);
    if (!subset) fail("The font \"" + face.fontName + "\" cannot be embedded: it cannot be cut down.");
    hb_blob_t* bytes = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes, &length);
    // The bytes belong to the blob and are copied out before it is released.
    std::string out(data ? data : "", data ? length : 0);
    hb_blob_destroy(bytes);
    hb_face_destroy(subset);
    if (out.empty()) fail("The font \"" + face.fontName + "\" cannot be embedded: it cannot be cut down.");
    return out;
}

namespace {

// The private code points under which fonts made for older systems keep the moved forms of the
// Thai marks (lower, further left, or both, beside a tall letter; and two letters without their
// descender), which the shaper draws where the font has no rules of its own for Thai: each with
// the character it is a form of, in the two conventions such fonts follow.
struct ThaiForm {
    char32_t form, character;
};
// Several forms share one character (0xF705, 0xF70A and 0xF713 are all 0x0E48), so the table reads
// one way only. textOfGlyph() looks here just for 0xF700 to 0xF89E: an entry outside that range
// would need its check widened.
constexpr ThaiForm kThaiForms[] = {
    {0xF700, 0x0E10}, {0xF701, 0x0E34}, {0xF702, 0x0E35}, {0xF703, 0x0E36}, {0xF704, 0x0E37},
    {0xF705, 0x0E48}, {0xF706, 0x0E49}, {0xF707, 0x0E4A}, {0xF708, 0x0E4B}, {0xF709, 0x0E4C},
    {0xF70A, 0x0E48}, {0xF70B, 0x0E49}, {0xF70C, 0x0E4A}, {0xF70D, 0x0E4B}, {0xF70E, 0x0E4C},
    {0xF70F, 0x0E0D}, {0xF710, 0x0E31}, {0xF711, 0x0E4D}, {0xF712, 0x0E47}, {0xF713, 0x0E48},
    {0xF714, 0x0E49}, {0xF715, 0x0E4A}, {0xF716, 0x0E4B}, {0xF717, 0x0E4C}, {0xF718, 0x0E38},
    {0xF719, 0x0E39}, {0xF71A, 0x0E3A}, {0xF884, 0x0E31}, {0xF885, 0x0E34}, {0xF886, 0x0E35},
    {0xF887, 0x0E36}, {0xF888, 0x0E37}, {0xF889, 0x0E47}, {0xF88A, 0x0E48}, {0xF88B, 0x0E48},
    {0xF88C, 0x0E48}, {0xF88D, 0x0E49}, {0xF88E, 0x0E49}, {0xF88F, 0x0E49}, {0xF890, 0x0E4A},
    {0xF891, 0x0E4A}, {0xF892, 0x0E4A}, {0xF893, 0x0E4B}, {0xF894, 0x0E4B}, {0xF895, 0x0E4B},
    {0xF896, 0x0E4C}, {0xF897, 0x0E4C}, {0xF898, 0x0E4C}, {0xF899, 0x0E4D}, {0xF89A, 0x0E0D},
    {0xF89B, 0x0E38}, {0xF89C, 0x0E39}, {0xF89D, 0x0E3A}, {0xF89E, 0x0E10},
};

// The character a glyph's text is in the PDF: the font's own, but for the moved form of a Thai
// mark, whose text is the mark itself, so that a reader who copies or searches a name finds it.
char32_t textOfGlyph(char32_t mapped)
{
    if (mapped < 0xF700 || mapped > 0xF89E) return mapped; // every glyph but those forms': at once
    for (const ThaiForm& thai : kThaiForms)
        if (thai.form == mapped) return thai.character;
    // A code point within the range but not in the table, such as 0xF800, is kept as it is.
    return mapped;
}

// The character map from glyph numbers (the pages' two-byte codes) to UTF-16.
std::string toUnicodeOf(const PdfFonts::Face& face)
{
    // A drawn glyph without a character gets no entry. The text comes from textOf(), which the
    // page writer also asks when it decides whether a cluster needs its text written beside it, so
    // the two must keep agreeing.
    std::vector<std::pair<unsigned, char32_t>> pairs;
    for (size_t g = 0; g < face.drawn.size(); ++g)
        if (face.drawn[g] && face.unicode[g] != 0)
            pairs.emplace_back(static_cast<unsigned>(g), PdfFonts::textOf(face, static_cast<unsigned>(g)));
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 pairs are written as blocks of 100, 100
    // and 50.
    for (size_t from = 0; from < pairs.size(); from += 100) {
        const size_t to = std::min(pairs.size(), from + 100);
        out += std::to_string(to - from) + " beginbfchar\n";
        for (size_t i = from; i < to; ++i) {
            out += '<';
            appendHex16(out, pairs[i].first);
            out += "> <";
            appendUtf16Hex(out, pairs[i].second);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// The widths of the drawn glyphs, in runs of consecutive numbers.
std::string widthsOf(const PdfFonts::Face& face)
{
    // Glyphs 3, 4 and 7 with widths 500, 600 and 250 give "[3 [500 600] 7 [250] ]".
    std::string out = "[";
    size_t g = 0;
    while (g < face.drawn.size()) {
        if (!face.drawn[g]) {
            ++g;
            continue;
        }
        out += std::to_string(g) + " [";
        for (; g < face.drawn.size() && face.drawn[g]; ++g) {
            appendNumber(out, face.widths[g]);
            out += ' ';
        }
        // The run holds at least one width, so the last character is the space after it, which the
        // bracket replaces.
        out.back() = ']';
        out += ' ';
    }
    out += "]";
    return out;
}

} // namespace

// Six capitals before the name mark an embedded part of a font.
std::string PdfFonts::subsetTag(const Face& face, const std::vector<bool>& drawn)
{
    // A hash in the FNV manner over the glyph numbers and then the resource name: the same input
    // gives the same tag, and two faces that share a font name still differ by their resource
    // names.
    std::uint32_t hash = 2166136261u;
    for (size_t g = 0; g < drawn.size(); ++g)
        if (drawn[g]) hash = (hash ^ static_cast<std::uint32_t>(g)) * 16777619u;
    for (const char c : face.resource)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    std::string tag(6, 'A');
    for (char& c : tag) {
        // The hash is spelled in base 26, lowest digit first: 28 would give "CBAAAA".
        c = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

PdfFonts::~PdfFonts()
{
    // Gives back the reference that add() took on each font.
    for (const auto& [font, use] : uses_)
        cairo_scaled_font_destroy(font);
}

PdfFonts::Use PdfFonts::use(cairo_scaled_font_t* font)
{
    // The lock spans both the lookup and add(), so two threads meeting a new font at once cannot
    // both read it in.
    std::lock_guard lock(mutex_);
    if (auto it = uses_.find(font); it != uses_.end()) return it->second;
    return add(font);
}

// Expects the mutex to be held by the caller. Scaled fonts with the same key share one Face and
// differ only in the size returned with it.
PdfFonts::Use PdfFonts::add(cairo_scaled_font_t* font)
{
    cairo_matrix_t matrix;
    // The matrix's xx is taken as the font size the pages set.
    cairo_scaled_font_get_font_matrix(font, &matrix);
    FT_Face ft = cairo_ft_scaled_font_lock_face(font);
    if (!ft) fail("A font of the chart cannot be embedded in the PDF: it is not a font file of this system.");
    Face* face = nullptr;
    try {
        const std::string key = keyOf(ft);
        // This leaves an empty slot if reading throws, and an empty slot is read again at the next
        // request.
        auto& slot = byKey_[key];
        if (!slot) {
            auto made = std::make_unique<Face>();
            readFace(ft, *made);
            made->text.reserve(made->unicode.size());
            for (const char32_t mapped : made->unicode)
                made->text.push_back(textOfGlyph(mapped));
            // The number is the face's index in faces_, by which drew() finds it again.
            made->number = static_cast<int>(faces_.size());
            made->resource = made->fontName;
            // Different faces may have the same font name, but resource names must be unique: a
            // second "Sans" becomes "Sans-2", a third "Sans-3".
            for (int n = 2; byResource_.count(made->resource) > 0; ++n)
                made->resource = made->fontName + "-" + std::to_string(n);
            byResource_.emplace(made->resource, made.get());
            faces_.push_back(made.get());
            slot = std::move(made);
        }
        face = slot.get();
    } catch (...) {
        // cairo's lock on the face has to be released on the failing path too.
        cairo_ft_scaled_font_unlock_face(font);
        throw;
    }
    cairo_ft_scaled_font_unlock_face(font);
    // The key holds the font, so that no other font takes its address while it is known.
    const Use use{face, matrix.xx};
    uses_.emplace(cairo_scaled_font_reference(font), use);
    return use;
}

// Marks are only ever added, so pages may report in any order and repeat glyphs. An unknown font
// number throws, while a glyph number beyond the face is ignored.
void PdfFonts::drew(int number, const std::vector<unsigned>& glyphs)
{
    std::lock_guard lock(mutex_);
    Face& face = *faces_.at(static_cast<size_t>(number));
    for (const unsigned g : glyphs)
        if (g < face.drawn.size()) face.drawn[g] = true;
}

// Writes five objects for each face and returns the number of its top font object by resource
// name, the name the page operators use. It takes no lock, so no page may still be asking for
// fonts or reporting glyphs.
std::map<std::string, int> PdfFonts::write(PdfObjects& objects) const
{
    std::map<std::string, int> numbers;
    for (const auto& [resource, face] : byResource_) {
        const std::string name = subsetTag(*face, face->drawn) + "+" + face->fontName;
        const std::string file = subset(*face, face->drawn, Purpose::pdf);
        // The numbers are reserved together so that the objects can refer to one another.
        const int fileObject = objects.reserve(), descriptor = objects.reserve(),
                  descendant = objects.reserve(), toUnicode = objects.reserve(), font = objects.reserve();
        // Length1 is the size of the font file before it is deflated.
        objects.writeStream(fileObject,
                            face->outlinesAreCff ? "/Subtype /OpenType"
                                                 : "/Length1 " + std::to_string(file.size()),
                            deflated(file), true);

        // The flags add up 32 for nonsymbolic, 1 for fixed pitch and 64 for italic: a fixed-pitch
        // italic face has 97.
        std::string d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                        std::to_string(32 | (face->fixedPitch ? 1 : 0) | (face->italic ? 64 : 0)) +
                        " /FontBBox [";
        for (int i = 0; i < 4; ++i) {
            appendNumber(d, face->bbox[i]);
            d += i < 3 ? " " : "]";
        }
        d += " /ItalicAngle 0 /Ascent ";
        appendNumber(d, face->ascent);
        d += " /Descent ";
        appendNumber(d, face->descent);
        d += " /CapHeight ";
        appendNumber(d, face->capHeight);
        d += " /StemV 80 ";
        d += face->outlinesAreCff ? "/FontFile3 " : "/FontFile2 ";
        d += std::to_string(fileObject) + " 0 R >>";
        objects.write(descriptor, d);

        std::string c = "<< /Type /Font /Subtype ";
        c += face->outlinesAreCff ? "/CIDFontType0" : "/CIDFontType2";
        c += " /BaseFont /" + name +
             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
             std::to_string(descriptor) + " 0 R /W " + widthsOf(*face);
        // Codes go straight to glyph numbers, which holds only because the subset kept the numbers
        // of the whole font.
        if (!face->outlinesAreCff) c += " /CIDToGIDMap /Identity";
        c += " >>";
        objects.write(descendant, c);

        objects.writeStream(toUnicode, "", deflated(toUnicodeOf(*face)), true);
        objects.write(font, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) +
                                " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
        numbers.emplace(resource, font);
    }
    return numbers;
}

} // namespace platform::drayline::render
