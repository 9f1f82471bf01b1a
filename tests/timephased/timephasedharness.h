#pragma once
// A fresh Program over a chart engine that records the calendar and value-set calls, and plans
// written in code with the calendar a test needs.
#include "../common/programfixture.h"
#include "platform/drayline/engine.h"
#include "platform/msproject.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace timephasedtest {

// The chart engine, with the property calls of the calendar kept in their order.
class RecordingChart : public platform::drayline::ChartEngine {
  public:
    using ChartEngine::ChartEngine;
    std::vector<std::string> calls;

    void setmiscproperty(const std::string& name, const common::Variant& value) override
    {
        calls.push_back(name + "=" + value.toText());
        ChartEngine::setmiscproperty(name, value);
    }
    void setworkdaystartendtimes(int startHour, int startMinute, int finishHour, int finishMinute, int a,
                                 int b, int c, int d) override
    {
        calls.push_back("workday " + std::to_string(startHour) + "-" + std::to_string(finishHour));
        ChartEngine::setworkdaystartendtimes(startHour, startMinute, finishHour, finishMinute, a, b, c, d);
    }
    void setvaluesetdatealignment(const std::string& alignment) override
    {
        calls.push_back("alignment " + alignment);
        ChartEngine::setvaluesetdatealignment(alignment);
    }
};

// A plan of three tasks with the given week start (1 Sunday .. 7 Saturday), default hours and
// working weekdays (7 flags, Sunday first).
inline std::string planxml(int weekstart, const std::string& start, const std::string& finish,
                           const std::string& workingDays)
{
    std::string days;
    for (int day = 1; day <= 7; ++day) {
        const bool working = workingDays[static_cast<size_t>(day - 1)] == '1';
        days += "<WeekDay><DayType>" + std::to_string(day) + "</DayType><DayWorking>" +
                (working ? "1" : "0") + "</DayWorking>";
        if (working)
            days += "<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>17:00:00</ToTime>"
                    "</WorkingTime></WorkingTimes>";
        days += "</WeekDay>";
    }
    return "<?xml version=\"1.0\"?><Project xmlns=\"http://schemas.microsoft.com/project\">"
           "<Name>calendar.xml</Name><StartDate>2027-03-01T08:00:00</StartDate>"
           "<FinishDate>2027-03-31T17:00:00</FinishDate><CalendarUID>1</CalendarUID>"
           "<DefaultStartTime>" +
           start + "</DefaultStartTime><DefaultFinishTime>" + finish + "</DefaultFinishTime><WeekStartDay>" +
           std::to_string(weekstart - 1) +
           "</WeekStartDay><StatusDate>2027-03-15T17:00:00</StatusDate><Calendars><Calendar><UID>1</UID>"
           "<Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>" +
           days +
           "</WeekDays></Calendar></Calendars><Tasks>"
           "<Task><UID>0</UID><ID>0</ID><Name>Plan</Name><OutlineLevel>0</OutlineLevel><Summary>1</Summary>"
           "<Start>2027-03-01T08:00:00</Start><Finish>2027-03-31T17:00:00</Finish></Task>"
           "<Task><UID>1</UID><ID>1</ID><Name>Work</Name><OutlineLevel>1</OutlineLevel>"
           "<Start>2027-03-01T08:00:00</Start><Finish>2027-03-31T17:00:00</Finish>"
           "<Duration>PT168H0M0S</Duration><Cost>2200</Cost><BaselineCost>2000</BaselineCost></Task>"
           "</Tasks></Project>";
}

struct Harness : programtest::ProgramRig<> {
    std::shared_ptr<RecordingChart> chart;
    std::filesystem::path folder;

    Harness()
    {
        chart = std::make_shared<RecordingChart>(desktop, programtest::systemFolder);
        p.builder.objdrayline = chart;
        p.startup.objdraywizard = chart;
        static int made = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("prw-timephased-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(folder);
    }
    ~Harness() { std::filesystem::remove_all(folder); }

    void openplan(const std::string& xml)
    {
        const auto file = folder / "calendar.xml";
        std::ofstream(file) << xml;
        auto application = plans.create("MSProject.Application");
        application->fileopen(file.string(), true);
        p.builder.objprojectnew = application;
        p.builder.objproject = application->activeproject();
        p.builder.projectstartdate = "03/01/2027";
        p.builder.projectfinishdate = "03/31/2027";
        p.builder.statusdate = "03/15/2027";
    }
    platform::drayline::ChartDocument& document() { return chart->document(); }
    // The chart writes its dates in the order of its date format (0 month, 1 day, 2 year first),
    // and the program in the same, as it takes the chart's.
    void dateorder(int chartFormat)
    {
        static const char* const formats[] = {"mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd"};
        document().dateFormat = chartFormat;
        p.builder.dateformat = formats[chartFormat];
    }
};

// The chart date formats, month first, day first and year first.
inline constexpr int chartDateFormats[] = {0, 1, 2};

} // namespace timephasedtest
