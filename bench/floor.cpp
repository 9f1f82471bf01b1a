// The least a build of a chart can cost: the plan parsed into an XML tree, and a PDF of one row per
// task, its name and a bar from its start to its finish, as many rows a page as the basic chart
// puts on a letter page. The road benchmark sets `drayline new` of the same plan against it.
//
//   prw_floor <plan.xml> <out.pdf>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string name;
    long start = 0, finish = 0; // minutes since 1984-01-01
};

// Minutes of "yyyy-mm-ddThh:mm:ss" since 1984-01-01; 0 when it is not such a date.
long minutesOf(const char* text)
{
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    if (std::sscanf(text, "%d-%d-%dT%d:%d", &y, &m, &d, &hh, &mm) != 5) return 0;
    // Days from civil (proleptic Gregorian), shifted to 1984.
    y -= m <= 2;
    const long era = y / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 724642;
    return days * 1440 + hh * 60 + mm;
}

constexpr double kPageWidth = 11 * 72, kPageHeight = 8.5 * 72, kMargin = 36;
constexpr int kRowsPerPage = 12;
constexpr double kNameWidth = 2.5 * 72;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: prw_floor <plan.xml> <out.pdf>\n");
        return 2;
    }
    pugi::xml_document plan;
    if (!plan.load_file(argv[1])) {
        std::fprintf(stderr, "prw_floor: %s is not an XML file\n", argv[1]);
        return 4;
    }
    std::vector<Row> rows;
    for (pugi::xml_node task : plan.child("Project").child("Tasks").children("Task")) {
        if (task.child("UID").text().as_int() == 0) continue;
        rows.push_back({task.child_value("Name"), minutesOf(task.child_value("Start")),
                        minutesOf(task.child_value("Finish"))});
    }
    if (rows.empty()) {
        std::fprintf(stderr, "prw_floor: %s holds no tasks\n", argv[1]);
        return 4;
    }
    long first = rows.front().start, last = rows.front().finish;
    for (const Row& row : rows) {
        first = std::min(first, row.start);
        last = std::max(last, row.finish);
    }
    const double schedule = kPageWidth - 2 * kMargin - kNameWidth;
    const double perMinute = schedule / static_cast<double>(std::max(1L, last - first));
    const double rowHeight = (kPageHeight - 2 * kMargin) / kRowsPerPage;

    cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kPageWidth, kPageHeight);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 8");
    pango_layout_set_font_description(layout, font);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int onPage = static_cast<int>(i % kRowsPerPage);
        if (i > 0 && onPage == 0) cairo_show_page(cr);
        const double y = kMargin + onPage * rowHeight;
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, kMargin, y);
        pango_layout_set_text(layout, rows[i].name.c_str(), -1);
        pango_cairo_show_layout(cr, layout);
        const double x = kMargin + kNameWidth + static_cast<double>(rows[i].start - first) * perMinute;
        const double w = std::max(1.0, static_cast<double>(rows[i].finish - rows[i].start) * perMinute);
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
        cairo_rectangle(cr, x, y + rowHeight * 0.2, w, rowHeight * 0.6);
        cairo_fill(cr);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) {
        std::fprintf(stderr, "prw_floor: %s cannot be written\n", argv[2]);
        return 4;
    }
    return 0;
}
