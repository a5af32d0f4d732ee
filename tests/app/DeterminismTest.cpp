#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/PlaySession.h"
#include "content/Content.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/input/InputSystem.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// FNV-1a over everything that says where the game stands.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void Add(float f) { Add(&f, sizeof f); }
  void Add(const std::string& s) { Add(s.data(), s.size()); }
};

void AddTree(Hash& h, const Node& node) {
  h.Add(node.name);
  h.Add(node.activeSelf() ? 1.0f : 0.0f);
  const Vec3 p = node.transform.position();
  const Quat r = node.transform.rotation();
  for (float f : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) h.Add(f);
  for (size_t i = 0; i < node.childCount(); ++i) AddTree(h, *node.child(i));
}

// The result of the fixed run below. A change that alters what the game does (rules, content, physics,
// random draws, frame order) changes it: such a change puts the new value here and says so in its
// commit message.
constexpr uint64_t kPinnedHash = 0xb8d8bfa2d78dbc4bull;

const DateTime kStartDate(2026, 12, 27, 9, 30, 0);

// Plays the game from the start-up with the autoplayer for `seconds` of simulated time in a fresh data
// folder from a fixed date, and hashes every node transform of the loaded scenes, the live record's
// bytes and the save file.
uint64_t PlayAndHash(uint64_t seed, double seconds) {
  testing_support::TempFolder folder;
  Storage::SetDataFolder(folder.Path());
  KeyValueStore::CloseInstance();
  MConstants::ResetToInitialValues();
  Hash h;
  {
    EngineSettings settings;
    settings.seed = seed;
    settings.startDate = kStartDate;
    Engine host(settings);
    content::RegisterContent();
    host.LoadScene(0);
    host.System<InputSystem>().AddDriver(std::make_shared<Autoplayer>(seed));
    PlaySession::Options options;
    options.maxSeconds = seconds;
    PlaySession session(host, options);
    session.Run();
    for (Scene* scene : host.LoadedScenes()) {
      h.Add(scene->name());
      for (size_t i = 0; i < scene->rootCount(); ++i) AddTree(h, *scene->root(i));
    }
    if (PlayerDataController* holder = PlayerDataController::Instance.Get()) {
      const std::vector<uint8_t> bytes = holder->playerData.Serialize();
      h.Add(bytes.data(), bytes.size());
    }
    std::vector<uint8_t> saved;
    if (!Storage::ReadAll(PlayerDataController::SaveFilePath(), saved)) h.Add(saved.data(), saved.size());
  }
  KeyValueStore::CloseInstance();
  Storage::SetDataFolder("");
  MConstants::ResetToInitialValues();
  return h.value;
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameNodesAndRecordAfterTheSameFrames) {
  LogCapture quiet;
  const uint64_t first = PlayAndHash(7, 20);
  const uint64_t second = PlayAndHash(7, 20);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, PlayAndHash(7, 5)) << "the hash sees the game move on (still in the start-up at 5 s)";
}

TEST(Determinism, AFixedSeedDateAndInputGiveThePinnedResult) {
  LogCapture quiet;
  // Past the first level's end and the menu, into the second level.
  const uint64_t hash = PlayAndHash(7, 30);
  char line[96];
  std::snprintf(line, sizeof line, "constexpr uint64_t kPinnedHash = 0x%016llxull;",
                static_cast<unsigned long long>(hash));
  EXPECT_EQ(hash, kPinnedHash) << "The game's results changed. If the change means to alter them, pin the new "
                                  "result in tests/app/DeterminismTest.cpp:\n  "
                               << line << "\nand say so in the commit message.";
}

}  // namespace
