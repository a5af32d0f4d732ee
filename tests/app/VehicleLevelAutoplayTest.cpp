// The built-in player wins campaign levels whose waves bring vehicles: level 27, where a jeep brings two
// riders up to the second cover and the last wave stands by a chain of barrels, and level 25, where a
// jeep gunner fires from behind the last wave.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Autoplayer.h"
#include "content/CampaignPlan.h"
#include "core/MConstants.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/JeepCTRL.h"
#include "enemies/ZRJeepController.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "levels/ZrPlayerUIController.h"
#include "../content/ContentFixture.h"

using namespace engine;

namespace {

class VehicleLevelAutoplay : public testing_support::ContentTest {};

TEST_F(VehicleLevelAutoplay, TheBuiltInPlayerWinsLevelsWithAJeepBarrelsAndAJeepGunner) {
  const struct {
    int level;
    const char* scene;
    bool jeep, gunner;
  } cases[] = {{27, "City", true, false}, {25, "City", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const content::CampaignLevelPlan plan = content::PlanCampaignLevel(c.level);
    ASSERT_EQ(!plan.waves[1].props.riders.empty(), c.jeep);
    ASSERT_EQ(plan.waves.back().props.gunner, c.gunner);
    MConstants::ResetToInitialValues();
    MConstants::CurrentLevelNumber = c.level;
    auto player = std::make_shared<Autoplayer>(1);
    host().System<InputSystem>().AddDriver(player);
    host().LoadSceneNow(c.scene);
    ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 120));
    EXPECT_TRUE(MConstants::isPlayerWin);
    if (c.jeep) {
      JeepCTRL* jeep = FindFirstOfType<JeepCTRL>();
      ASSERT_NE(jeep, nullptr);
      EXPECT_TRUE(jeep->isStoppedOrWrecked()) << "it came up and let its riders off";
      int riders = 0;
      for (auto* ai : FindAllOfType<EnhancedAIShooterWithHealth>(true)) {
        if (!ai->isStaticEnemy) continue;
        ++riders;
        EXPECT_TRUE(ai->killed);
      }
      EXPECT_EQ(riders, 2);
    }
    if (c.gunner) {
      ZRJeepController* gunner = FindFirstOfType<ZRJeepController>();
      ASSERT_NE(gunner, nullptr);
      EXPECT_GT(gunner->nextShotTime(), 0) << "he fired at the player";
    }
    host().System<InputSystem>().RemoveDriver(player.get());
  }
}

}  // namespace
