/*
 * Drives background asset loads through their whole life: request, delay, delivery or failure,
 * callback and release. Templates registered in SetUp build a Soldier, whose hooks write to a
 * shared journal, so the tests can compare the order of waking, callbacks and first frames. Loads
 * move on only when frames are run, so each test makes its requests and listeners first and then
 * steps the host. The last tests cover the per-host counters and what a scene change does to loads
 * still under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// One list for the whole process, so the fixture has to clear it before each test.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Soldier : public Component {
  ENGINE_COMPONENT(Soldier)
 public:
  // Copied from the template, so it is already set when the copy's OnCreate runs. A journal line
  // with the default text would mean that the component woke before its label was assigned.
  std::string label = "soldier";
  void OnCreate() override { Journal().push_back(label + " create"); }
  void OnFirstFrame() override { Journal().push_back(label + " first frame"); }
};

class BackgroundLoads : public EngineTest {
 protected:
  void SetUp() override {
    Journal().clear();
    for (const char* key : {"Assets.Rifleman", "Assets.Sniper", "Assets.Boss", "Assets.Gunner"}) {
      // The key is captured by value because the builder outlives this loop's variable.
      Assets::RegisterTemplate(key, [key](Node& root) { root.AddComponent<Soldier>()->label = key; });
    }
  }
  // Looks only at the roots of the scene. A copy delivered under a parent node is not counted,
  // which the scene change test relies on.
  int Copies(const std::string& key) {
    int n = 0;
    for (size_t i = 0; i < scene().rootCount(); ++i) n += scene().root(i)->name == key + " (copy)";
    return n;
  }
};

}  // namespace

TEST_F(BackgroundLoads, CompleteInTheOrderTheirDelaysGiveWithOneFailingAndOneReleasedEarly) {
  struct Case {
    const char* key;
    int delayFrames;
    bool fails;
    bool releasedEarly;
    LoadStatus status;
    int completedInFrame;  // -1: never
  };
  const Case cases[] = {
      {"Assets.Rifleman", 3, false, false, LoadStatus::Succeeded, 3},
      {"Assets.Sniper", 1, false, false, LoadStatus::Succeeded, 1},
      {"Assets.Boss", 2, true, false, LoadStatus::Failed, 2},
      {"Assets.Gunner", 2, false, true, LoadStatus::None, -1},
  };
  std::vector<std::string> order;
  std::vector<std::shared_ptr<AssetLoad>> loads;
  const int64_t start = host().clock().frameCount;
  // Starts at -1, the same mark the table uses for never, so a callback that does not run leaves a
  // matching value.
  std::vector<int64_t> completedAt(std::size(cases), -1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Assets::SetLoadDelayFrames(c.key, c.delayFrames);
    Assets::FailLoads(c.key, c.fails);
    loads.push_back(Assets::LoadAsync(c.key));
    // The index is captured by value because the callback runs long after the loop has moved on.
    // The rest is captured by reference and outlives the frames run below.
    loads.back()->OnCompleted([&, i](AssetLoad& l) {
      order.push_back(l.key());
      completedAt[i] = host().clock().frameCount - start;
    });
  }
  EXPECT_EQ(Assets::PendingLoads(), 4);
  // Released before any frame has run, so the Gunner load never completes: its status stays None,
  // its callback stays silent and no copy is made.
  EXPECT_TRUE(Assets::Release(loads[3]));
  // One frame more than the longest delay of 3, so a late or repeated completion would show up
  // too.
  Frames(4);

  // Requested as Rifleman, Sniper, Boss, but delivered by delay: 1, 2, then 3 frames. The failed
  // Boss load calls its listener as well.
  EXPECT_EQ(order, (std::vector<std::string>{"Assets.Sniper", "Assets.Boss", "Assets.Rifleman"}));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.key);
    EXPECT_EQ(loads[i]->status(), c.status);
    EXPECT_EQ(completedAt[i], c.completedInFrame);
    bool delivered = c.status == LoadStatus::Succeeded;
    EXPECT_EQ(loads[i]->result() != nullptr, delivered);
    EXPECT_EQ(Copies(c.key), delivered ? 1 : 0);
    // A failed load keeps a valid handle; only the release makes one invalid.
    EXPECT_EQ(loads[i]->isValid(), !c.releasedEarly);
  }
  EXPECT_TRUE(log_.Contains("Loading the asset Assets.Boss failed"));
  EXPECT_EQ(Assets::PendingLoads(), 0);
  EXPECT_NE(Assets::Template("Assets.Gunner"), nullptr) << "an early release destroys nothing";
}

TEST_F(BackgroundLoads, TheCopyWakesBeforeTheCallbackAndHasItsFirstFrameInTheSameFrame) {
  auto load = Assets::LoadAsync("Assets.Sniper");
  load->OnCompleted([](AssetLoad& l) {
    Journal().push_back("callback " + std::string(l.status() == LoadStatus::Succeeded ? "ok" : "failed"));
  });
  EXPECT_TRUE(Journal().empty()) << "never inside the request";
  Frames(1);
  // The listener runs between the two hooks, so it can still set up the copy before its first
  // frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Assets.Sniper create", "callback ok", "Assets.Sniper first frame"}));
  // A listener added after completion hears at once.
  bool late = false;
  load->OnCompleted([&](AssetLoad&) { late = true; });
  EXPECT_TRUE(late);
}

TEST_F(BackgroundLoads, ReleaseAfterCompletionDestroysTheCopyOnceAndOnlyIt) {
  Node* spawn = Make("SpawnPoint");
  auto a = Assets::LoadAsync("Assets.Rifleman", spawn);
  auto b = Assets::LoadAsync("Assets.Rifleman", spawn);
  Frames(1);
  ASSERT_EQ(spawn->childCount(), 2u);
  // Watches the node itself, since the handle gives up its result as soon as it is released.
  Ref<Node> first(a->result());
  EXPECT_EQ(first->parent(), spawn);
  EXPECT_TRUE(Assets::Release(a));
  EXPECT_EQ(a->result(), nullptr);
  // The handle is emptied at once, but the node is only expected to be gone after this frame.
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(spawn->childCount(), 1u);
  EXPECT_NE(b->result(), nullptr);
  EXPECT_FALSE(Assets::Release(a)) << "a second release does nothing";
  EXPECT_FALSE(Assets::Release(nullptr));
  // A copy destroyed by the game first leaves nothing for the release to do.
  host().DestroyNow(b->result());
  // The handle has not been released yet, so this still returns true although its node is gone.
  // The error count below shows that no second destroy was attempted.
  EXPECT_TRUE(Assets::Release(b));
  Frames(1);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(BackgroundLoads, FailuresAreReportedAsStatusesAndLogged) {
  struct Case {
    const char* name;
    std::string key;
    bool parentDies;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown key", "Assets.NoSuchThing", false, "No template is registered under the key Assets.NoSuchThing"},
      {"parent gone", "Assets.Sniper", true, "was destroyed before it loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = c.parentDies ? Make("Wave") : nullptr;
    auto load = Assets::LoadAsync(c.key, parent);
    // The parent dies between request and delivery, so the load has nowhere to put its copy and
    // must fail instead of falling back to the scene root.
    if (parent) host().DestroyNow(parent);
    // Starts as None so that Failed can only come from the callback having run.
    LoadStatus seen = LoadStatus::None;
    load->OnCompleted([&](AssetLoad& l) { seen = l.status(); });
    Frames(1);
    EXPECT_EQ(seen, LoadStatus::Failed);
    EXPECT_EQ(load->result(), nullptr);
    EXPECT_TRUE(log_.Contains(c.logged));
  }
  // A failing key can be set back; a throwing callback is reported and the others still run.
  Assets::FailLoads("Assets.Boss");
  Assets::FailLoads("Assets.Boss", false);
  auto load = Assets::LoadAsync("Assets.Boss");
  bool second = false;
  // The throwing listener is added first; otherwise the second would prove nothing about carrying
  // on after an exception.
  load->OnCompleted([](AssetLoad&) { throw std::runtime_error("half set up"); });
  load->OnCompleted([&](AssetLoad&) { second = true; });
  Frames(1);
  EXPECT_EQ(load->status(), LoadStatus::Succeeded);
  EXPECT_TRUE(second);
  EXPECT_TRUE(log_.Contains("half set up"));
}

TEST_F(BackgroundLoads, UnusedAssetReleaseAndGarbageCollectionAreCounted) {
  EXPECT_EQ(Assets::UnloadUnusedCount(), 0);
  EXPECT_EQ(Assets::GarbageCollectionCount(), 0);
  Assets::UnloadUnused();
  Assets::UnloadUnused();
  Assets::CollectGarbage();
  EXPECT_EQ(Assets::UnloadUnusedCount(), 2);
  EXPECT_EQ(Assets::GarbageCollectionCount(), 1);
  // The counts belong to the host: a new one starts at zero.
  engine_.reset();
  // The old host is torn down before this one is built, so the two never exist together.
  engine_ = std::make_unique<Engine>();
  EXPECT_EQ(Assets::UnloadUnusedCount(), 0);
}

TEST_F(BackgroundLoads, ALoadBelongsToTheSceneThatAskedAndIsDroppedWithIt) {
  SceneRegistry::Register("Street", [](Scene& s) { s.CreateNode("street"); });
  SceneRegistry::Register("Harbour", [](Scene& s) { s.CreateNode("harbour"); });
  struct Case {
    const char* what;
    bool parentKept;  // under a node kept across scenes, else at the root of the active scene
    std::function<void(Engine&)> change;
    bool delivered;
  };
  const Case cases[] = {
      {"a load", false, [](Engine& h) { h.LoadScene("Harbour"); }, false},
      {"a background load", false, [](Engine& h) { h.LoadSceneAsync("Harbour"); }, false},
      {"a load at once", false, [](Engine& h) { h.LoadSceneNow("Harbour"); }, false},
      {"a load, under a kept node", true, [](Engine& h) { h.LoadScene("Harbour"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal().clear();
    host().LoadSceneNow("Street");
    Node* keeper = nullptr;
    if (c.parentKept) {
      keeper = Make("Keeper");
      host().KeepAcrossScenes(keeper);
    }
    // Long enough that the scene change comes first and finds the load still pending.
    Assets::SetLoadDelayFrames("Assets.Sniper", 6);
    auto load = Assets::LoadAsync("Assets.Sniper", keeper);
    bool called = false;
    load->OnCompleted([&](AssetLoad&) { called = true; });
    c.change(host());
    EXPECT_TRUE(host().RunUntil([] { return Scenes::ActiveName() == "Harbour"; }, 1.0));
    // Outlasts the delay of 6 frames, so a load that wrongly survived the change would be
    // delivered by now.
    Frames(8);
    EXPECT_EQ(Assets::PendingLoads(), 0);
    EXPECT_EQ(called, c.delivered);
    // A dropped load ends as Failed, yet its listener is not called. Code that waits for the
    // callback alone would wait forever.
    EXPECT_EQ(load->status(), c.delivered ? LoadStatus::Succeeded : LoadStatus::Failed);
    // Holds for the kept case too, because that copy hangs under the keeper and not at the root.
    EXPECT_EQ(Copies("Assets.Sniper"), 0) << "nothing lands at the root of the new scene";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Assets.Sniper create"), c.delivered ? 1 : 0);
    if (keeper) {
      EXPECT_EQ(keeper->childCount(), 1u);
      // The keeper survives scene changes, so it would otherwise still be there in the following
      // cases.
      host().DestroyNow(keeper);
    }
  }
  SceneRegistry::Clear();
}
