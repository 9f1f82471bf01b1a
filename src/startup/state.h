#pragma once
// State owned by start-up: the run's invocation values, the wizard-side objects and the
// context that the error message shows.
#include "common/variant.h"

#include <memory>
#include <string>

namespace platform {
class DraylineObject;
}

namespace startup {

struct State {
    std::string projectinterfacetype; // the run's mode, lower-cased ("build", "refresh" ...)
    std::string statustext;           // where the running builder procedure is ("start", "finish" ...)
    std::string errorcontext;         // extra text for the error message; empty unless a builder sets it
    std::string toplevelfunction;     // "FileOpenProjectObject" once the plan opening has begun
    std::shared_ptr<platform::DraylineObject> objdraywizard; // the charting application, wizard side
};

} // namespace startup
