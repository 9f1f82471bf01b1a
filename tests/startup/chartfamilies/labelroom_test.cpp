// The guess of a label's width that the space saver and the scatter chart lay their lines out by,
// against the width the page draws the label at: never short of it, so that a label given its
// room stands whole, and not so wide that the charts give room no label takes.
#include "chartfamilies/labelroom.h"

#include "platform/drayline/render/displaylist.h"
#include "platform/drayline/render/textshaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace render = platform::drayline::render;

double drawnInches(const std::string& text, double points)
{
    return render::TextShaper::shared().shape(text, points, false)->width / render::kPointsPerInch;
}

} // namespace

TEST(LabelRoom, AGuessedWidthHoldsTheDrawnLabelInEveryScript)
{
    const std::vector<std::string> labels{
        "Define process for gathering requirements",
        "Establish high-level time, cost, and resource estimates",
        "( 1) Team A Work",
        "MMWW WORKSHOP MEMO",
        "Illicit little fill-in list",
        "2025/03/14 10:30",
        "Détail über Æsir",
        "ΣΥΝΑΝΤΗΣΗ ΟΜΑΔΑΣ",
        "Встреча команды",
        "פגישת צוות",
        "ประชุมเรื่องงบประมาณ",
        "設計レビュー会議",
        "설계 검토 회의",
        "Launch 🚀 party 👍🏽",
    };
    for (const double points : {6.0, 7.2, 9.0})
        for (const std::string& label : labels) {
            SCOPED_TRACE(label + " at " + std::to_string(points) + " points");
            const double drawn = drawnInches(label, points);
            const double guessed = chartfamilies::labelInches(label, points);
            EXPECT_GE(guessed, drawn);
            EXPECT_LE(guessed, drawn * 1.35);
        }
}

TEST(LabelRoom, AnEmptyLabelTakesNoRoom)
{
    EXPECT_EQ(chartfamilies::labelInches("", 7.2), 0);
}
