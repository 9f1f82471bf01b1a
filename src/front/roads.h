#pragma once
// The roads the command starts: what each checks of its files before anything starts, and the
// keys it gives the program.
#include "front/commandline.h"

namespace front {

// drayline new PLAN.xml [--type KEY] [--out CHART.dya] [--resource NAME]
int newChart(const CommandLine& line);
// drayline wizard PLAN.xml [--out CHART.dya]
int wizardRoad(const CommandLine& line);
// drayline refresh CHART.dya PLAN.xml
int refreshRoad(const CommandLine& line);
// drayline export CHART.dya
int exportRoad(const CommandLine& line);
// drayline slides CHART.dya DECK.pptx
int slidesRoad(const CommandLine& line);

} // namespace front
