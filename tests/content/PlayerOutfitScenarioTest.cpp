// The player's model in the campaign scenes wears the outfit the record selects: the outfit's hair
// model alone, the back and shirt as the outfit has them, and the outfit's material on every part.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "content/PlayerRigTemplate.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "levels/LevelsManager.h"
#include "ContentFixture.h"

using namespace engine;

namespace {

class PlayerOutfit : public testing_support::ContentTest {
 protected:
  // The record as the menu scene leaves it, with `skin` selected and saved; then the level's scene.
  Node* PlayLevel(int32_t skin, const char* sceneName, int32_t level) {
    host().LoadSceneNow("UIScene");
    PlayerDataController* holder = PlayerDataController::Instance.Get();
    EXPECT_NE(holder, nullptr);
    if (!holder) return nullptr;
    holder->playerData.selectedSkin = skin;
    holder->Save();
    MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE1;
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(sceneName);
    Frames(2);
    Node* body = scene().Find("Player/ThirdPersonPlayer");
    EXPECT_NE(body, nullptr);
    return body;
  }
  static MaterialRef Worn(const Node& body, const char* part) {
    const Node* n = body.Find(part);
    const auto* renderer = n ? n->GetComponent<SkinnedMeshRenderer>() : nullptr;
    return renderer ? renderer->sharedMaterial() : nullptr;
  }
};

}  // namespace

TEST_F(PlayerOutfit, EveryTopOfTheRecordHasALook) {
  host().LoadSceneNow("UIScene");
  ASSERT_TRUE(PlayerDataController::Instance);
  const auto& tops = PlayerDataController::Instance->playerData.characterTopList;
  ASSERT_TRUE(tops.has_value());
  EXPECT_EQ(tops->size(), std::size(content::kOutfitLooks));
}

TEST_F(PlayerOutfit, TheRigWearsTheSelectedOutfitInTheLevel) {
  const struct {
    int32_t skin;
    const char* scene;
    int32_t level;
    size_t look;  // the outfit the model shows
  } cases[] = {
      {2, "Desert01", 1, 2},   // no back piece, shirt on
      {1, "BeachSide", 11, 1},  // back piece on, no shirt
      {3, "City", 21, 3},
      {0, "OilExtraction", 31, 0},
      {7, "Desert01", 2, 0},   // a skin without a look: the model keeps the first outfit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " skin " + std::to_string(c.skin));
    Node* body = PlayLevel(c.skin, c.scene, c.level);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->activeInHierarchy()) << "the placer switched the rig on";
    const content::OutfitLook& look = content::kOutfitLooks[c.look];
    for (size_t i = 0; i < std::size(content::kOutfitLooks); ++i) {
      const Node* hair = body->Find("Hair_" + std::to_string(i));
      ASSERT_NE(hair, nullptr);
      EXPECT_EQ(hair->activeSelf(), i == c.look) << hair->name;
    }
    EXPECT_EQ(body->Find("BodyBack")->activeSelf(), look.back);
    EXPECT_EQ(body->Find("Shirt")->activeSelf(), look.shirt);
    const std::string skin = std::string("PlayerSkin_") + look.name;
    for (const char* part : {"BodyMain", "BodyBack", "Shirt"}) {
      ASSERT_NE(Worn(*body, part), nullptr) << part;
      EXPECT_EQ(Worn(*body, part)->name, skin) << part;
    }
    const std::string hair = "Hair_" + std::to_string(c.look);
    ASSERT_NE(Worn(*body, hair.c_str()), nullptr);
    EXPECT_EQ(Worn(*body, hair.c_str())->name, skin);
  }
}
