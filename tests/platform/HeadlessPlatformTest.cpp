// The headless platform's shell: with no window to close, a program told to end ends all the same.
#include <gtest/gtest.h>

#include "platform/HeadlessPlatform.h"

namespace {
TEST(HeadlessPlatformDeathTest, EndingTheProgramDoesNotReturn) {
    HeadlessPlatform headless;
    Shell& shell = headless.Window;
    EXPECT_EXIT(
        {
            shell.EndProgram();
            std::fputs("returned", stderr);
            std::exit(1);
        },
        testing::ExitedWithCode(0), "^$");
}
}  // namespace
