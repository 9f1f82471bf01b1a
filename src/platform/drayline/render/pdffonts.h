#pragma once
// The fonts of the PDFs the program writes. Each typeface that texts were shaped in is embedded
// with only the glyphs the pages drew, under their own glyph numbers, so that a page addresses
// a glyph by the number the shaper gave it; a map from glyphs back to characters keeps the
// PDF's text searchable and copyable. Pages written on several threads at once name their fonts
// here.
#include <cairo.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::drayline::render {

class PdfObjects;

class PdfFonts {
  public:
    // One typeface as embedded.
    struct Face {
        int number = 0;       // in the order the pages first used the faces
        std::string fontName; // its PostScript name
        std::string family;   // its family name, as the system's fonts are named
        std::string resource; // the pages' name for it: its PostScript name, made unique
        std::string file;     // the font file as the system has it
        int index = 0;        // the face within the file (of a collection)
        bool outlinesAreCff = false;
        double bbox[4] = {0, 0, 1000, 1000}, ascent = 800, descent = -200, capHeight = 700; // in 1/1000 em
        bool italic = false, bold = false, fixedPitch = false;
        std::vector<float> widths;     // of each glyph, in 1/1000 em
        std::vector<char32_t> unicode; // the first character each glyph stands for; 0: none
        std::vector<char32_t> text;    // the character the PDF's text gives it (a moved mark's the mark)
        std::vector<bool> drawn;       // glyphs the pages use
    };
    // How the pages draw a shaped font: in embedded font `face`, at `points`.
    struct Use {
        const Face* face = nullptr;
        double points = 0;
    };

    PdfFonts() = default;
    ~PdfFonts();
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;

    // The embedded font that draws `font` (one of the shaper's); from any thread. Throws
    // common::AppError when the font's file cannot be read.
    Use use(cairo_scaled_font_t* font);

    // The character the PDF's character map gives glyph `glyph` of `face`; 0: none.
    static char32_t textOf(const Face& face, unsigned glyph)
    {
        return glyph < face.text.size() ? face.text[glyph] : 0;
    }

    // Glyphs drawn in face `number`, told by the one writer thread.
    void drew(int number, const std::vector<unsigned>& glyphs);

    // Every face's objects (the font, its descendant, descriptor, file and character map); the
    // object numbers of the fonts by resource name. Named by their fonts, not by the order pages
    // on several threads happened to use them, the same pages always give the same bytes.
    std::map<std::string, int> write(PdfObjects& objects) const;

    // What a face is cut down for: a PDF addresses glyphs by their numbers and is hinted when
    // printed small; a drawing's texts reach the glyphs through the character map alone.
    enum class Purpose { pdf, drawing };
    // The face's file cut down to `glyphs` (by number; glyph 0 always) and the characters they
    // stand for. Throws common::AppError when it cannot be cut down.
    static std::string subset(const Face& face, const std::vector<bool>& glyphs, Purpose purpose);
    // Six capitals that differ with the glyphs, put before the name of a cut-down font so that
    // no reader takes two parts of one font for the same.
    static std::string subsetTag(const Face& face, const std::vector<bool>& glyphs);

  private:
    Use add(cairo_scaled_font_t* font);

    std::mutex mutex_;
    std::map<cairo_scaled_font_t*, Use> uses_; // each key holds a reference
    std::map<std::string, std::unique_ptr<Face>> byKey_;
    std::vector<Face*> faces_; // by number
    std::map<std::string, const Face*> byResource_;
};

} // namespace platform::drayline::render
