/*
 * Checks how animations and effects become play steps: one list for each record, one step for each
 * frame and a closing step with a negative picture number. The helpers build records from short
 * rows and compare the lists field by field.
 */
#include "game/app/RuntimeTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FrameSpec
{
    int32_t nPicture;
    int32_t nTime;
    int32_t bCommand;
};

cDbAnime AnimeOf(const std::vector<FrameSpec>& frames)
{
    cDbAnime anime;
    anime.m_Frames.clear();
    for (const FrameSpec& row : frames) {
        cDbAnimeFrame frame;
        frame.m_nFrame = row.nPicture;
        frame.m_nTime = row.nTime;
        frame.m_bCommand = row.bCommand;
        anime.m_Frames.push_back(frame);
    }
    return anime;
}

// Effect frames take no command flag, so the third number of a row has no effect here.
cDbEffect EffectOf(const std::vector<FrameSpec>& frames)
{
    cDbEffect effect;
    effect.m_Frames.clear();
    for (const FrameSpec& row : frames) {
        cDbEffectFrame frame;
        frame.m_nFrame = row.nPicture;
        frame.m_nTime = row.nTime;
        effect.m_Frames.push_back(frame);
    }
    return effect;
}

void ExpectSteps(const cVector<PlayStep>& steps, const std::vector<PlayStep>& expected)
{
    // Stops before the loop could index past the shorter list.
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_EQ(steps[i].nPicture, expected[i].nPicture);
        EXPECT_EQ(steps[i].nTime, expected[i].nTime);
        EXPECT_EQ(steps[i].nFlag, expected[i].nFlag);
    }
}

} // namespace

TEST(RuntimeTables, AnimationSteps)
{
    cVector<cDbAnime> animes;
    animes.push_back(AnimeOf({{7, 5, 0}, {8, 3, 0}}));
    animes.push_back(AnimeOf({{1, 1, 0}, {2, 2, 1}, {3, 3, 0}}));
    animes.push_back(AnimeOf({}));
    animes.push_back(AnimeOf({{4, 0, 0}, {5, INT32_MAX / 3, 1}, {6, -2, 0}}));

    PlayStepTable steps;
    // Starts larger than the result, so entries left from an earlier build must go.
    steps.resize(9);
    BuildDbRuntimeArrays(steps, animes);
    ASSERT_EQ(steps.size(), 4u);
    // The first record's steps have time 0 and flag 1 whatever its frames say, and end with -2;
    // the others end with -4.
    ExpectSteps(steps[0], {{7, 0, 1}, {8, 0, 1}, {-2, 0, 1}});
    // Times are multiplied by 6, and the flag stays 1 from the command frame onwards, so frame 3
    // has it too.
    ExpectSteps(steps[1], {{1, 6, 0}, {2, 12, 1}, {3, 18, 1}, {-4, 0, 0}});
    ExpectSteps(steps[2], {{-4, 0, 0}});
    // INT32_MAX / 3 * 6 does not fit and is held at INT32_MAX.
    ExpectSteps(steps[3], {{4, 0, 0}, {5, INT32_MAX, 1}, {6, -12, 1}, {-4, 0, 0}});
}

TEST(RuntimeTables, EffectSteps)
{
    cVector<cDbEffect> effects;
    effects.push_back(EffectOf({{3, 9, 0}}));
    effects.push_back(EffectOf({{1, 0, 0}, {2, 4, 0}}));
    effects.push_back(EffectOf({}));

    PlayStepTable steps;
    BuildDbRuntimeArrays(steps, effects);
    ASSERT_EQ(steps.size(), 3u);
    ExpectSteps(steps[0], {{3, 0, 1}, {-2, 0, 1}});
    ExpectSteps(steps[1], {{1, 0, 0}, {2, 24, 0}, {-4, 0, 0}});
    ExpectSteps(steps[2], {{-4, 0, 0}});

    BuildDbRuntimeArrays(steps, cVector<cDbEffect>());
    EXPECT_TRUE(steps.empty());
}
