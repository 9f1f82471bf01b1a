#include "wizard/graphpreview.h"

#include "builder/datetext.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/text.h"
#include "fieldvalues/regional.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/objects.h"
#include "timephased/calendar.h"
#include "timephased/resourcechartsteps.h"
#include "timephased/valuesets.h"
#include "wizard/datagraphpages.h"
#include "wizard/pages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace wizard {

namespace {

constexpr int weekly = 3; // the plan's time-scale unit of weeks
constexpr int daysPerWeek = 7;

// The weeks the preview's time scale shows: those of its sample lines.
struct Weeks {
    common::DateTime first;
    int count;
};

std::optional<Weeks> previewweeks(Program& p, platform::DraylineObject& chart)
{
    std::optional<common::DateTime> low, high;
    const long lines = common::val(chart.getnumberoflines().toText());
    for (long line = 1; line <= lines; ++line)
        for (const auto& date : {chart.gettaskstartdate(line), chart.gettaskenddate(line)}) {
            const auto when = builder::chartdate(p, date);
            if (!when) continue;
            if (!low || *when < *low) low = *when;
            if (!high || *when > *high) high = *when;
        }
    if (!low || !high) return std::nullopt;
    const double days = std::chrono::duration<double, std::ratio<86400>>(*high - *low).count();
    return Weeks{common::startOfDay(*low), std::max(1, static_cast<int>(std::ceil(days / daysPerWeek)))};
}

// What the preview keeps of `plan`: nothing yet when the plan is another than last time.
PreviewPlanValues& keptvalues(Program& p, const platform::Project& plan)
{
    auto& kept = Datagraphs(p).previewplanvalues;
    if (kept.plan.lock().get() != &plan) {
        kept = {};
        kept.plan = p.startup.objwizardproject;
    }
    return kept;
}

// The plan's summary task and its start and finish; no span when it gives none.
std::optional<std::pair<common::DateTime, common::DateTime>> planspan(PreviewPlanValues& kept,
                                                                      platform::Project& plan)
{
    if (!kept.spanKnown) {
        kept.spanKnown = true;
        try {
            kept.summary = plan.projectsummarytask();
            if (kept.summary) {
                const auto start = builder::taskdate(*kept.summary, "Start"),
                           finish = builder::taskdate(*kept.summary, "Finish");
                if (start && finish) kept.span = std::make_pair(*start, *finish);
            }
        } catch (const common::AppError&) {
            // A plan that cannot answer leaves the preview's graphs empty; the build reports it.
        }
    }
    return kept.span;
}

// The plan's weekly values of a value set's field over the plan's span (work in the plan's work
// unit); none for a field without time-phased values or a plan that gives none. Asked of the plan
// once per value set while the plan is open.
std::vector<double> planvalues(Program& p, platform::Project& plan, const std::string& name)
{
    std::string field = name;
    const int number = timephased::gettimescaledfieldnumber(field);
    if (number == timephased::noTimeScaledField) return {};
    auto& kept = keptvalues(p, plan);
    auto found = kept.weekly.find(name);
    if (found == kept.weekly.end()) {
        std::vector<double> values;
        if (const auto span = planspan(kept, plan)) {
            try {
                const auto periods = kept.summary->TimeScaleData(
                    builder::datetext(p, span->first), builder::datetext(p, span->second), number, weekly, 1);
                values.reserve(static_cast<size_t>(periods.count()));
                for (long i = 1; i <= periods.count(); ++i) {
                    const auto& value = periods.Item(i).value;
                    values.push_back(value.isText() && value.text().empty() ? 0 : value.toDouble());
                }
            } catch (const common::AppError&) {
                // As above: the values given so far are what the preview shows.
            }
        }
        found = kept.weekly.emplace(name, std::move(values)).first;
    }
    const double perunit = timephased::isworkvalueset(name) ? timephased::planworkunit(p).minutes : 1;
    std::vector<double> values = found->second;
    for (double& value : values)
        value /= perunit;
    return values;
}

// The plan's periods in order over the preview's weeks, each week the sum of its share, so that
// a cumulative line ends at the plan's total.
void fillpreviewset(Program& p, platform::DraylineObject& chart, const std::string& name,
                    const std::vector<double>& values, const Weeks& weeks)
{
    std::vector<double> sums(static_cast<size_t>(weeks.count), 0.0);
    const size_t periods = values.size();
    for (size_t i = 0; i < periods; ++i)
        sums[i * sums.size() / periods] += values[i];
    for (size_t week = 0; week < sums.size(); ++week) {
        if (sums[week] == 0) continue;
        // Mid-week, inside the week whatever day the chart's weeks start on.
        const auto when = common::addDays(weeks.first, static_cast<int>(week) * daysPerWeek + 3);
        chart.SetglobalValueSetValue(name, common::Variant(builder::datetext(p, when)), sums[week]);
    }
}

} // namespace

void previewdatagraphs(Program& p)
{
    auto& chart = startup::wizardChart(p);
    auto& one = Datagraphs(p);
    auto& two = DataGraph2(p);
    timephased::clearvaluesets(chart);
    chart.setvaluesetdatealignment("weekly");
    const auto weeks = previewweeks(p, chart);
    auto* plan = p.startup.objwizardproject.get();

    // Money reads as the plan writes it, as in the built chart.
    if (plan) {
        fieldvalues::RegionalSettings money = p.fields.regional;
        fieldvalues::takeplancurrency(money, *plan);
        timephased::setcurrencyproperties(chart, money);
    }

    int slot = 0;
    for (int graph = 1; graph <= 2; ++graph) {
        GraphValuesPage& page = graph == 1 ? static_cast<GraphValuesPage&>(one) : two;
        const bool ticked = (graph == 1 ? one.ShowGraph1.value() : two.ShowGraph2.value()) == 1;
        int added = 0;
        for (int row = 1; ticked && row <= 3; ++row) {
            const std::string name = common::trim(page.valueSetList(row).text());
            if (!timephased::chosenvalueset(name)) continue;
            ++slot;
            timephased::setupvalueset(p, chart, graph, slot, name, (graph - 1) * 3 + row,
                                      page.cumulativeBox(row).value() == 1 ? 1 : 0);
            if (plan && weeks) fillpreviewset(p, chart, name, planvalues(p, *plan, name), *weeks);
            ++added;
        }
        const bool bar = graph == 1 ? one.Graph1Type.value() : two.Graph2Type.value();
        chart.setdatagraphproperty(graph, "Showgraph", common::Variant(added > 0 ? "on" : "off"));
        chart.setdatagraphproperty(graph, "Height", common::Variant(added > 0 ? 1 : 0));
        chart.setdatagraphproperty(graph, "LineBar", common::Variant(bar ? "bar" : "line"));
        for (const char* scale : {"LowY", "IncY", "HighY"})
            chart.setdatagraphproperty(graph, scale, common::Variant(0));
    }
    // Graph 1 over the schedule takes the lower part of the lines' area, as the build gives it.
    const bool overlay = one.Dg1overlay.value() == 1;
    chart.setdatagraphproperty(1, "PlotInScheduleArea", common::Variant(overlay ? "on" : "off"));
    if (overlay && chart.getdatagraphproperty(1, "Height").toDouble() > 0)
        chart.setdatagraphproperty(1, "Height", common::Variant(0.4));
}

} // namespace wizard
