// Writes the system folder's chart templates: drayline_templates <system folder>.
#include "platform/drayline/templates.h"

#include "common/errors.h"

#include <cstdio>
#include <exception>

// Passes the single folder argument to writeTemplates and returns 0; a wrong argument count prints
// the usage and returns 2, and an exception prints its message to stderr and returns 1.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <system folder>\n", argv[0]);
        return 2;
    }
    try {
        platform::drayline::writeTemplates(argv[1]);
    } catch (const common::AppError& e) {
        std::fprintf(stderr, "drayline_templates: %s\n", e.description.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drayline_templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
