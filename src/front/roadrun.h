#pragma once
// A road of the program, started from the command: the keys it is given for this run, the files it
// makes, and what the command says of them when the program has ended.
#include "front/commandline.h"
#include "front/filechecks.h"
#include "front/fileinuse.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace front {

// The road: its keys for the program, then the program.
struct Road {
    std::map<std::string, std::string> keys;
    std::map<std::string, std::string> environment;
    std::vector<std::string> madeFiles; // told on success, those the run wrote
    // Files the run made under names it chose itself (an export's plan), once it is over.
    std::function<std::vector<std::string>()> namedByTheRun;
    std::vector<std::string> answered; // questions of the program's the command line answers
    bool chartWithPages = false;       // madeFiles are a chart and its pages, replaced one after the other
    FileInUse inUse;
    RoadFiles files; // what the run reads and writes; the settings store is added at the start
};

// Starts the program on the road (with the keys --set adds, on the store the line names) and
// returns the command's exit code: the program's, or a failure of its own.
int start(const CommandLine& line, Road& road);

// `code`, unless what the command printed failed to reach its standard output (a full disk, an
// output the shell closed): a script that reads the paths would go on without them, so that is a
// failure, said once, in one line naming what was written all the same.
int printedOr(int code, const std::vector<std::string>& written = {});

// "a, b and c" with `last` before the last item.
std::string joined(const std::vector<std::string>& items, const std::string& last);

} // namespace front
