#pragma once
// The stored wizard settings, loaded and saved as one block.
#include <cstdint>

struct Program;

namespace startup {

// Mode 1 loads the wizard's settings from the settings store; any other mode saves them.
void getsetregistrysettings(Program& p, std::int16_t mode);

} // namespace startup
