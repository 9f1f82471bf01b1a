// Every test process runs in the environment the test set-up gives it: no window on a screen, a
// temporary folder of its build tree's own and, where the set-up wrote one, its own typefaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

TEST(TestEnvironment, EveryTestGetsTheWholeEnvironmentOfTheSetUp)
{
    EXPECT_EQ(variable("QT_QPA_PLATFORM"), "offscreen");
    EXPECT_EQ(variable("TMPDIR"), std::string(PRW_BINARY_DIR) + "/testtemp");
    if (!std::string(PRW_TEST_FONTCONFIG).empty()) {
        EXPECT_EQ(variable("FONTCONFIG_FILE"), PRW_TEST_FONTCONFIG);
    }
}
