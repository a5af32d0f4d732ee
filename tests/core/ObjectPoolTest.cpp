/*
 * Exercises ObjectPool from filling to reuse: copies are buffered under a container node, taken
 * out by template name and given back through PoolObject. The tests follow one copy through these
 * steps by its pointer, its active flag and its parent, and look into pooledObjects for the
 * counts. The last one adds SelfDeactivator, which brings a copy back by itself after a delay.
 */
#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "core/SelfDeactivator.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Pool : public testing_support::EngineTest {
 protected:
  Node* Template(const char* name) { return host().AssetScene().CreateNode(name); }

  // The node stays off while the lists are filled in, so the pool does not start up with empty
  // ones. `amounts` may be shorter than `templates`.
  ObjectPool* MakePool(std::vector<Node*> templates, std::vector<int> amounts) {
    Node* n = Make("Pool");
    n->SetActive(false);
    auto* pool = n->AddComponent<ObjectPool>();
    for (Node* t : templates) pool->objectTemplates.emplace_back(t);
    pool->amountToBuffer = std::move(amounts);
    n->SetActive(true);
    Frames(1);  // copies are made on the pool's first frame
    return pool;
  }
};

}  // namespace

TEST_F(Pool, BuffersCopiesPerTemplateAndHandsOutTheOldestFirst) {
  Node* blood = Template("PlayerBloodFX");
  Node* water = Template("BulletHitWater");
  ObjectPool* pool = MakePool({blood, water}, {2});  // second template has no entry: 3 copies
  EXPECT_EQ(ObjectPool::instance.Get(), pool);
  ASSERT_EQ(pool->pooledObjects.size(), 2u);
  EXPECT_EQ(pool->pooledObjects[0].size(), 2u);
  EXPECT_EQ(pool->pooledObjects[1].size(), 3u);
  Node* container = host().FindNode("ObjectPool");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->childCount(), 5u);
  EXPECT_EQ(container->child(0)->name, "PlayerBloodFX") << "buffered copies carry the template's name";
  EXPECT_FALSE(container->child(0)->activeSelf());

  Node* a = pool->GetObjectForType("BulletHitWater", true);
  Node* b = pool->GetObjectForType("BulletHitWater", true);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->parent(), nullptr);
  // Returned copies join the end of the list. The third copy, never taken out, is now at the
  // front, so the next three calls give that one, then a, then b.
  pool->PoolObject(a);
  pool->PoolObject(b);
  pool->GetObjectForType("BulletHitWater", true);  // the one buffered copy left
  EXPECT_EQ(pool->GetObjectForType("BulletHitWater", true), a);
  EXPECT_EQ(pool->GetObjectForType("BulletHitWater", true), b);
}

TEST_F(Pool, EmptyListsUnknownNamesAndStrangers) {
  Node* fx = Template("FallDownParticle");
  ObjectPool* pool = MakePool({fx}, {1});
  EXPECT_NE(pool->GetObjectForType("FallDownParticle", true), nullptr);
  EXPECT_EQ(pool->GetObjectForType("FallDownParticle", true), nullptr) << "only pooled: none left";

  // With the last argument false, an empty list leads to a newly made copy instead of null.
  Node* fresh = pool->GetObjectForType("FallDownParticle", false);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->name, "FallDownParticle (copy)");
  EXPECT_TRUE(fresh->activeInHierarchy());
  pool->PoolObject(fresh);
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_TRUE(pool->pooledObjects[0].empty()) << "a fresh copy's name differs: switched off, not pooled";

  size_t before = scene().rootCount();
  EXPECT_EQ(pool->GetObjectForType("NoSuchEffect", false), nullptr);
  EXPECT_EQ(scene().rootCount(), before) << "an unknown name creates nothing";

  // A node that matches no template is still switched off, but it is not moved under the
  // container.
  Node* stranger = Make("Stranger");
  pool->PoolObject(stranger);
  EXPECT_FALSE(stranger->activeSelf());
  EXPECT_EQ(stranger->parent(), nullptr);
}

// GetObjectForTypeAt moves the copy to the given node's position, while GetObjectForType2 detaches
// it from the container but leaves it inactive for the caller to switch on.
TEST_F(Pool, TakeOutVariantsPlaceOrKeepTheCopyOff) {
  ObjectPool* pool = MakePool({Template("Missile")}, {2});
  Node* place = Make("Muzzle");
  place->transform.SetPosition({4, 5, 6});
  Node* placed = pool->GetObjectForTypeAt("Missile", true, place);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform.position(), (Vec3{4, 5, 6}));
  Node* off = pool->GetObjectForType2("Missile", true);
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(off->parent(), nullptr);
}

TEST_F(Pool, SelfDeactivatorRestartsItsDelayOnEachActivationAndReturnsToThePool) {
  Node* tmpl = Template("BulletHitMetal");
  auto* sd = tmpl->AddComponent<SelfDeactivator>();
  // Set on the template before the pool is made, so the buffered copies carry these values.
  sd->timeToDecative = 1.0f;
  sd->isPoolObject = true;
  ObjectPool* pool = MakePool({tmpl}, {1});
  Node* fx = pool->GetObjectForType("BulletHitMetal", true);
  ASSERT_NE(fx, nullptr);
  Seconds(0.6);
  fx->SetActive(false);
  fx->SetActive(true);
  // By now 1.2 s have passed since the first activation but only 0.6 s since the second, so a
  // delay that kept running would already have ended. The next 0.5 s bring the second count to 1.1
  // s, past the 1 s limit.
  Seconds(0.6);
  EXPECT_TRUE(fx->activeSelf()) << "switching off and on restarts the full delay";
  Seconds(0.5);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(pool->pooledObjects[0].size(), 1u);
}
