/*
 * Checks the queue that carries work from other threads to the main thread. Work is posted at any
 * time and drained at the start of a frame, before components run. The queue is a shared object of
 * its own, so a thread can hold it longer than the host that drains it.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "support/EngineFixture.h"

namespace {

using engine::MainThreadDispatcher;

class Dispatcher : public testing_support::EngineTest {};

// Records the frame in which it first ran, to compare against dispatched work.
class FirstFrameProbe : public engine::Component {
  ENGINE_COMPONENT(FirstFrameProbe)
 public:
  std::vector<std::string>* order = nullptr;
  void OnFirstFrame() override { order->push_back("first frame"); }
};

TEST_F(Dispatcher, RunsWorkFromAnotherThreadOnTheMainThreadAtTheStartOfTheNextFrame) {
  auto& dispatcher = host().System<MainThreadDispatcher>();
  std::vector<std::string> order;
  std::thread::id ranOn;
  // The queue is fetched on the main thread while the lambda is built; the worker touches only the
  // queue, not the host.
  std::thread worker([queue = dispatcher.Queue(), &order, &ranOn] {
    queue->Post([&order, &ranOn] {
      ranOn = std::this_thread::get_id();
      order.push_back("work");
    });
  });
  // Joining first makes it certain that the work is queued, and lets the main thread read the list
  // without a race.
  worker.join();
  // Created after the work was posted, and still the work comes first in the frame.
  Make("probe")->AddComponent<FirstFrameProbe>()->order = &order;
  EXPECT_TRUE(order.empty()) << "nothing runs inline";

  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"work", "first frame"}));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Dispatcher, WorkQueuedWhileDrainingWaitsForTheFollowingFrame) {
  auto& dispatcher = host().System<MainThreadDispatcher>();
  int second = 0;
  // The inner item is added during the drain. If it ran in the same drain, work that queues itself
  // again would keep the frame from ending.
  dispatcher.Enqueue([&] { dispatcher.Enqueue([&] { ++second; }); });
  Frames(1);
  EXPECT_EQ(second, 0);
  Frames(1);
  EXPECT_EQ(second, 1);
}

TEST_F(Dispatcher, AFailingItemIsReportedAndTheOthersStillRun) {
  auto& dispatcher = host().System<MainThreadDispatcher>();
  std::vector<std::string> reported;
  // A thrown message reaches the exception listener as well as the log.
  host().AddExceptionListener([&](const std::string&, const std::string& message) { reported.push_back(message); });
  int ran = 0;
  dispatcher.Enqueue([] { throw std::runtime_error("queued work failed"); });
  dispatcher.Enqueue([&] { ++ran; });
  Frames(1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(reported, std::vector<std::string>{"queued work failed"});
  EXPECT_TRUE(log_.Contains("queued work failed"));
}

TEST(DispatchQueue, DropsWorkPostedAfterItsHostIsGone) {
  std::shared_ptr<engine::DispatchQueue> queue;
  {
    engine::Engine host;
    queue = host.System<MainThreadDispatcher>().Queue();
    EXPECT_TRUE(queue->Post([] {}));
  }
  EXPECT_FALSE(queue->Post([] { FAIL() << "must never run"; }));
  // The item accepted earlier never had a frame to run in; the count of zero shows that it was
  // dropped with the host.
  EXPECT_EQ(queue->Pending(), 0u);
}

}  // namespace
