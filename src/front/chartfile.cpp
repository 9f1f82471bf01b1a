/*
 * Turns the outcome of checkChartFile into a message for the user, empty when the check passes and
 * otherwise worded from the error's description.
 */
#include "front/chartfile.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"

namespace front {

std::string notAChart(const std::string& chart, const std::string& shown)
{
    try {
        platform::drayline::checkChartFile(chart);
        return {};
    } catch (const common::AppError& error) {
        const std::string marker = " is not a chart that can be loaded (";
        const auto at = error.description.find(marker);
        if (at == std::string::npos) return "the chart " + shown + " cannot be read";
        // Keeps the reason between the brackets: "(the file is empty)" gives "the file is empty",
        // which the comparison below needs letter for letter.
        std::string why = error.description.substr(at + marker.size());
        if (!why.empty() && why.back() == ')') why.pop_back();
        if (why == "not valid JSON" || why == "not a drayline chart" || why == "the file is empty")
            return "the file " + shown + " is not a chart (a .dya document)";
        return "the chart " + shown + " cannot be read: " + why;
    }
}

} // namespace front
