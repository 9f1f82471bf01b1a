#pragma once
// The chart's page-level form: page size and lines per page, the date format, the titles, the
// time window with the plan's non-working days, the date headings, the legend of the optional
// date symbols, the toolbox shadows and the expected percent complete of a line.

#include "common/dates.h"

struct Program;

namespace builder {

// Page size, fill-to-status switches, lines per page, columns, width check and sizes.
void FormatTheSchedule(Program& p);
// The page width the columns ask for: 1.3 times their width.
double columnspagewidth(Program& p);
// Widens the page when 1.3 times the columns' width exceeds it.
void checkschedulewidth(Program& p);
// Sets `dateformat` and `shortdateformat` from the chart's date-format setting.
void getdateformat(Program& p);
// Writes the three chart titles from the plan information.
void PutOutTitle(Program& p);
// Sets the chart's time window around the plan and copies the plan's non-working days.
void SetTheStartAndEndDates(Program& p);
// The same window round a span of the caller's (a chart's chosen dates).
void SetTheStartAndEndDatesRound(Program& p, common::DateTime start, common::DateTime finish);
// The same window, round the plan and every symbol the chart's lines hold: a chart whose symbols
// stand on dates of their own (a baseline finish after the plan's) would cut them at the edge.
void SetTheStartAndEndDatesRoundTheSymbols(Program& p);
// Adds the plan's non-working weekdays (Monday to Friday) to the chart's holidays.
void docalendarstuff(Program& p);
// Chooses the date heading rows from the plan's span and trims the lines per page.
void setdateheadings2(Program& p);
// Legend items of the optional date symbols.
void setdatesymbollegend(Program& p);
// A legend names only what the chart draws: the items of baseline symbols go from a chart that
// draws no baseline (a step-by-step Gantt whose symbology leaves them off, the plain plan chart).
void dropundrawnbaselinelegend(Program& p);
// Highlight and shadow of toolbox symbols 1 to 32.
void setsymbolshadows(Program& p);
// Shades a line to its expected percent complete (elapsed share of its duration times the factor)
// and writes the figures into columns 11 to 14; a refresh asks for either part alone.
void setexpectedpercentcomplete(Program& p, long line, double factor, bool percent = true,
                                bool figures = true);

} // namespace builder
