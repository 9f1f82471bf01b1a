// The joiner of PDFs written in ranges of pages: what it makes of cairo's parts, and its refusal
// of anything else.
#include "chart.h"

#include "platform/drayline/render/painter.h"
#include "platform/drayline/render/pdfjoin.h"

#include "common/errors.h"

#include <functional>
#include <regex>
#include <string>

namespace render_test {
namespace {

// Paints ranges of a chart's pages as separate PDFs and joins them, with joinPdfs in one call or
// with a PdfJoiner fed part by part. part() supplies the input: it fills the fixture's chart on a
// test's first call and paints later ranges from that same chart. One test reads the joined bytes
// as text, down to the offsets in the cross-reference table. The other adds a spoilt second part
// after a good one and expects an AppError that names the part and the reason.
class PdfJoinTest : public ChartTest {
  protected:
    // Pages from..to of a six-page chart with hyperlinks, as a PDF of their own.
    std::string part(int from, int to)
    {
        // Filled once per test, so that parts asked for one after another are ranges of the same
        // chart. Each of the 12 lines gets its own link, which is where the 12 link annotations
        // counted after the join come from.
        if (doc().lines.empty()) {
            smallChart(2);
            for (int line = 1; line <= 12; ++line) {
                engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
                engine.SetTasklineHyperlink(line, "https://example.org/" + std::to_string(line));
            }
        }
        const ChartLayout layout(doc());
        return paintPdfRange(
            layout.page(1), from, to, [&](int page) { return layout.page(page, false); }, "Joined");
    }
};

// Replaces the first `from` after `after` by `to` of the same length, so every offset stays.
std::string replaced(std::string text, const std::string& from, const std::string& to,
                     const std::string& after = {})
{
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function returns a
    // string. A missing `after` makes the search start at npos, finds nothing, and is reported as
    // a missing `from`.
    EXPECT_EQ(from.size(), to.size());
    const size_t at = text.find(from, after.empty() ? 0 : text.find(after));
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(PdfJoinTest, PartsBecomeOneDocumentUnderOneRoot)
{
    const std::string joined = joinPdfs({part(1, 2), part(3, 4), part(5, 6)});
    EXPECT_TRUE(joined.starts_with("%PDF-1."));
    EXPECT_TRUE(joined.ends_with("%%EOF\n"));
    // One catalog, one information, one root over three page trees, one table.
    EXPECT_TRUE(std::regex_search(
        joined, std::regex(R"(1 0 obj\n<< /Type /Pages\n   /Kids \[( \d+ 0 R){3} \]\n   /Count 6\n)")));
    // Counts plain occurrences in the bytes, so the text searched for must be exact: the blank
    // that ends "/Type /Page " keeps the "/Type /Pages" nodes out of the count.
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = joined.find(what); at != std::string::npos; at = joined.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("/Type /Catalog"), 1u);
    EXPECT_EQ(count("/Producer"), 1u);
    EXPECT_EQ(count("/Parent 1 0 R"), 3u); // each part's tree under the root
    EXPECT_EQ(count("/Type /Page "), 6u);
    EXPECT_EQ(count("/Subtype /Link"), 12u);
    EXPECT_EQ(count("\nxref\n"), 1u);
    EXPECT_NE(joined.find("/Title (Joined)"), std::string::npos);
    // Every entry of the table points at its object.
    const size_t xref = joined.rfind("\nxref\n0 ") + 1;
    // "xref\n0 " is seven characters, so the number after it is the size of the table, with entry
    // 0 counted in.
    const int objects = std::stoi(joined.substr(xref + 7));
    // The search starts on the "0 N" line, and the row after its line break is entry 0. Rows are
    // 20 bytes long, so entry n stands at row + 20 * n.
    size_t row = joined.find('\n', xref + 5) + 1;
    for (int n = 0; n < objects; ++n, row += 20) {
        // Entry 0 heads the list of free numbers and points at no object.
        if (n == 0) continue;
        const size_t offset = std::stoul(joined.substr(row, 10));
        // " 0 obj" is six characters: for object 12 the eight bytes at its offset must be "12 0
        // obj".
        EXPECT_EQ(joined.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
}

TEST_F(PdfJoinTest, AnythingButWhatCairoWritesIsRefused)
{
    const std::string good = part(1, 2);
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> spoil;
        const char* says;
    };
    // Apart from the first two, the cases change bytes without moving others, so the table's
    // offsets still hold and the joiner gets as far as the damage meant for it. `says` is the
    // piece of the message that tells this refusal from the others.
    const Case cases[] = {
        {"not a PDF", [](const std::string&) { return std::string("Hello\n"); }, "is not a PDF"},
        {"cut short", [](const std::string& p) { return p.substr(0, p.size() / 2); }, "no \"startxref\""},
        {"table elsewhere", [](const std::string& p) { return replaced(p, "\nxref\n", "\nxraf\n"); },
         "no cross-reference table"},
        {"object elsewhere", [](const std::string& p) { return replaced(p, " 0 obj", " 0 obk"); },
         "where its cross-reference table says"},
        {"catalog with more",
         [](const std::string& p) { return replaced(p, "   /Pages", "/Outlines", "/Catalog"); },
         "/Outlines in its catalog"},
        {"trailer with more",
         [](const std::string& p) { return replaced(p, "   /Info", "/Encrypt", "trailer"); },
         "/Encrypt in its trailer"},
        {"unknown object", [](const std::string& p) { return replaced(p, "/Parent 1 0 R", "/Parent 9 9 R"); },
         "does not hold: 9 9 R"},
        {"object stream",
         [](const std::string& p) { return replaced(p, "/Type /Page % 1", "/Type /ObjStm  "); },
         "object stream"},
        {"stream longer than said",
         [](const std::string& p) {
             // The first stream's length stands in the object after it: five bytes more.
             const size_t end = p.find("endobj", p.find("endobj", p.find("endstream")) + 1);
             // `end` is where the length object's "endobj" starts, so the last run of digits
             // before it is the length itself.
             const size_t last = p.find_last_of("0123456789", end) + 1;
             const size_t first = p.find_last_not_of("0123456789", last - 1) + 1;
             const std::string longer = std::to_string(std::stol(p.substr(first, last - first)) + 5);
             std::string spoilt = p;
             // Written flush with the old number's end: should 998 grow to 1003, the extra digit
             // covers the byte in front and nothing after it moves.
             spoilt.replace(last - longer.size(), longer.size(), longer);
             return spoilt;
         },
         "does not end where its length says"},
        {"string without end", [](const std::string& p) { return replaced(p, "(Joined)", "(Joined\\"); },
         "cannot be joined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        PdfJoiner joiner([&out](std::string_view bytes) { out.append(bytes); });
        // The good part goes in first, so the spoilt one is part 2, as the message must say. The
        // joiner is new for each case and carries nothing over from an earlier refusal.
        joiner.add(good);
        try {
            joiner.add(c.spoil(good));
            // The refusal must come from add() itself, not from a later step.
            ADD_FAILURE() << "accepted";
        } catch (const common::AppError& error) {
            EXPECT_NE(error.description.find("cannot be joined into one PDF: part 2 "), std::string::npos)
                << error.description;
            EXPECT_NE(error.description.find(c.says), std::string::npos) << error.description;
        }
    }

    std::string older = good;
    // "%PDF-1." takes up indexes 0 to 6, so index 7 is the minor version. Parts whose headers
    // differ in version are refused, and so is a list of no parts.
    older[7] = '4';
    EXPECT_THROW(joinPdfs({good, older}), common::AppError);
    EXPECT_THROW(joinPdfs({}), common::AppError);
}

} // namespace
} // namespace render_test
