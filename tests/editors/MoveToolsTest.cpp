// The movement editor's two computations over a pattern: the relative position and the animation set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editors/EditorLogic.h"

TEST(RelativePosition, SumsTheIncrementsOfStepsZeroToS) {
    auto table = std::make_unique<EneMoveTable>();
    (*table)(4, 0).XInc = 1.5f;
    (*table)(4, 1).XInc = 2.0f;
    (*table)(4, 2).XInc = -0.5f;
    (*table)(4, 2).Flag = 254;  // a command step adds its parameters like any other
    (*table)(4, 1).YInc = -7.25f;
    (*table)(5, 0).XInc = 100;  // another pattern plays no part
    EXPECT_EQ(RelativePositionText(*table, 4, 0, false), "1.5");
    EXPECT_EQ(RelativePositionText(*table, 4, 2, false), "3");
    EXPECT_EQ(RelativePositionText(*table, 4, 255, false), "3");
    EXPECT_EQ(RelativePositionText(*table, 4, 2, true), "-7.25");
}

TEST(RelativePosition, EachStepReadsBackTheRoundedText) {
    auto table = std::make_unique<EneMoveTable>();
    for (int s = 0; s < kPatternSteps; ++s) (*table)(0, s).XInc = 0.1f;
    // The running sum goes through "%.15g" text and back at every step; the exact sum differs.
    std::string text = "0";
    double exact = 0;
    char buffer[64];
    for (int s = 0; s < kPatternSteps; ++s) {
        std::snprintf(buffer, sizeof buffer, "%.15g", std::strtod(text.c_str(), nullptr) + static_cast<double>(0.1f));
        text = buffer;
        exact += static_cast<double>(0.1f);
    }
    EXPECT_EQ(RelativePositionText(*table, 0, 255, false), text);
    std::snprintf(buffer, sizeof buffer, "%.15g", exact);
    EXPECT_NE(text, buffer);
    EXPECT_EQ(RelativePositionText(*table, 0, 0, false), "0.100000001490116");
}

TEST(AnimationSet, WritesEachFrameOnHoldPlusOneStepsAndWrapsAfterTheHighest) {
    struct Case {
        double highest;
        int hold;
        std::vector<int> first;  // frames of steps 0, 1, 2, ...
    } cases[] = {
        {2, 1, {0, 0, 1, 1, 2, 2, 0, 0, 1}},
        {0, 0, {0, 0, 0, 0, 0}},
        {3, 0, {0, 1, 2, 3, 0, 1}},
        {1.5, 0, {0, 1, 0, 1}},  // a fraction acts as the whole number below it
        {-1, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto table = std::make_unique<EneMoveTable>();
        (*table)(9, 3).Flag = 7;
        (*table)(9, 3).XInc = 2.5f;
        (*table)(8, 1).AnimFrame = 42;
        AnimationSet(*table, 9, c.highest, c.hold);
        for (std::size_t s = 0; s < c.first.size(); ++s) {
            EXPECT_EQ((*table)(9, static_cast<int>(s)).AnimFrame, c.first[s])
                << c.highest << "/" << c.hold << " step " << s;
        }
        EXPECT_EQ((*table)(9, 3).Flag, 7);
        EXPECT_EQ((*table)(9, 3).XInc, 2.5f);
        EXPECT_EQ((*table)(8, 1).AnimFrame, 42);
    }
}

TEST(AnimationSet, EightBitCountersReachTheLastStepWithoutWrapping) {
    auto table = std::make_unique<EneMoveTable>();
    AnimationSet(*table, 0, 255, 0);  // frames 0..255, one per step
    for (int s = 0; s < kPatternSteps; ++s) EXPECT_EQ((*table)(0, s).AnimFrame, s);
    AnimationSet(*table, 1, 1000, 255);  // one frame held over all 256 steps
    for (int s = 0; s < kPatternSteps; ++s) EXPECT_EQ((*table)(1, s).AnimFrame, 0);
    AnimationSet(*table, 2, 1000, 127);
    EXPECT_EQ((*table)(2, 127).AnimFrame, 0);
    EXPECT_EQ((*table)(2, 128).AnimFrame, 1);
    EXPECT_EQ((*table)(2, 255).AnimFrame, 1);
}
