#pragma once
// The time-phased records a plan file keeps with its tasks and assignments, and what each record
// type measures.
#include "platform/planfile/planmodel.h"

namespace platform::planfile {

// Record types the reader keeps (the file's own numbers).
namespace record {
inline constexpr int remainingWork = 1;
inline constexpr int actualWork = 2;
inline constexpr int baselineWork = 4;     // assignment; baseline N: 16 + 6 (N - 1)
inline constexpr int baselineCost = 5;     // assignment; baseline N: 17 + 6 (N - 1)
inline constexpr int actualCost = 6;       // assignment
inline constexpr int taskBaselineWork = 9; // task; baseline N: 18 + 6 (N - 1)
inline constexpr int taskBaselineCost = 10;
inline constexpr int percentGained = 11; // task: percent complete gained in the span
} // namespace record

// The record type of an assignment's (or a task's) baseline work or cost; baseline 0 is the
// plain baseline, 1 to 10 the numbered ones.
int baselineRecordType(bool task, bool cost, int baseline);

// Reads every task's and assignment's TimephasedData into their `timephased` lists. A record with
// a date that is no date, a finish before its start, a value that is not a number (a duration for
// work) or a percent outside 0..100 is left out; a missing value counts 0.
void readTimephasedRecords(PlanData& plan);

} // namespace platform::planfile
