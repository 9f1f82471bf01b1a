#pragma once
// The program's shared state: one State per owning subsystem, and the implementations it runs on.
#include "builder/state.h"
#include "chartfamilies/state.h"
#include "existingchart/state.h"
#include "fieldvalues/state.h"
#include "platform/services.h"
#include "program/upward.h"
#include "startup/state.h"
#include "timephased/state.h"
#include "wizard/state.h"

struct Program {
    // Leaves `up` unfilled (a call made through it stops the program): the top fills it in
    // (startup::fillupward), a test fills what it needs.
    explicit Program(platform::Services& os);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::Services& os;
    startup::State startup;
    fieldvalues::State fields;
    builder::State builder;
    wizard::State wizard;
    chartfamilies::State families;
    timephased::State timephased;
    existingchart::State existing;
    Upward up; // the calls that go up the line of libraries
};
