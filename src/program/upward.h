#pragma once
// The few calls that go up the line of libraries. A lower library that must reach a higher one
// (the error routine the refresh report, the task line the value sets and the indicator writers,
// the pages the Finish routine) calls through these, so that it never links the library above
// it. The top of the line fills them in (startup::fillupward, startup/programparts.cpp).
#include "common/errors.h"

struct Program;

namespace platform {
class Task;
}

struct Upward {
    // existingchart: an error of a refresh goes into the refresh report as well.
    void (*logrefresherror)(Program& p, const common::AppError& error) = nullptr;
    // timephased: the value sets of the task just put out.
    void (*PutOutValueSets)(Program& p) = nullptr;
    // chartfamilies: the indicator columns of the work and cost comparison charts.
    void (*putouttasksindicatorType2)(Program& p, platform::Task& task, long& line) = nullptr;
    void (*putouttasksindicatorType3)(Program& p, platform::Task& task, long& line) = nullptr;
    // wizard: deletes the temporary symbol bitmaps the symbol page wrote.
    void (*KillTempFiles)(Program& p) = nullptr;
    // startup: a resource chart's refresh, which builds its lines again and ends the program;
    // returns at once for any other chart.
    void (*refreshbybuildingagain)(Program& p) = nullptr;
    // startup: the Finish routine of every wizard page (saves the choices, then builds).
    void (*makedraylinechart)(Program& p) = nullptr;
};
