#include "platform/drayline/render/keptfonts.h"

#include <mutex>
#include <unordered_set>

namespace platform::drayline::render {

namespace {

struct KeptFonts {
    std::mutex mutex;
    std::unordered_set<cairo_scaled_font_t*> fonts;
};

// Never destroyed: the fonts stay held until the process ends, after every thread that draws.
KeptFonts& kept()
{
    static auto* instance = new KeptFonts;
    return *instance;
}

} // namespace

cairo_scaled_font_t* keptFont(cairo_scaled_font_t* font)
{
    if (!font) return font;
    KeptFonts& k = kept();
    std::lock_guard lock(k.mutex);
    if (k.fonts.insert(font).second) cairo_scaled_font_reference(font);
    return font;
}

std::size_t keptFontCount()
{
    KeptFonts& k = kept();
    std::lock_guard lock(k.mutex);
    return k.fonts.size();
}

} // namespace platform::drayline::render
