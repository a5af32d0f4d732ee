/*
 * Checks that the quality level starts at the top, is held within the available range and belongs
 * to one engine host. The static calls act on the current host, so an engine has to exist first.
 */
#include <gtest/gtest.h>

#include "engine/rendering/QualitySettings.h"
#include "support/EngineFixture.h"

namespace {

using engine::QualitySettings;

class QualityTest : public testing_support::EngineTest {};

TEST_F(QualityTest, StartsAtTheHighestOfSixLevelsAndClampsOutOfRangeLevels) {
  EXPECT_EQ(QualitySettings::LevelCount(), 6);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  struct Case {
    int asked, got;
  };
  for (Case c : {Case{3, 3}, Case{0, 0}, Case{-1, 0}, Case{9, 5}, Case{1, 1}}) {
    // Six levels have indices 0 to 5, so -1 becomes 0 and 9 becomes 5.
    QualitySettings::SetQualityLevel(c.asked, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.got) << "asked " << c.asked;
  }
  EXPECT_FALSE(QualitySettings::LastAppliedExpensiveChanges());
  // Leaving out the second argument asks for the expensive changes too.
  QualitySettings::SetQualityLevel(0);
  EXPECT_TRUE(QualitySettings::LastAppliedExpensiveChanges());
  EXPECT_EQ(QualitySettings::LevelName(5), "Ultra");
  EXPECT_EQ(QualitySettings::LevelName(6), "");
}

TEST(QualitySettingsPerHost, ANewHostStartsAtTheDefaultAgain) {
  {
    engine::Engine first;
    QualitySettings::SetQualityLevel(1);
  }
  engine::Engine second;
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
}

}  // namespace
