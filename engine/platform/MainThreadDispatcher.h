#pragma once
// Runs work handed over from other threads on the main thread, at the start of the next frame.
//
// Other threads never touch the host: they hold a DispatchQueue (shared, mutex-protected) and post
// into it. The dispatcher drains the queue in PreFrame, so the posted work runs before any component's
// first-frame or per-frame hook of that frame. A queue outliving its host drops what is posted to it.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Engine.h"

namespace engine {

/// The thread-safe inbox of one dispatcher. Worker threads keep a shared_ptr to it.
class DispatchQueue {
 public:
  /// Queues `work` for the main thread; false (work dropped) once the dispatcher is gone.
  bool Post(std::function<void()> work);
  /// Takes everything queued so far, oldest first.
  std::vector<std::function<void()>> TakeAll();
  /// Stops accepting work and drops what is queued.
  void Close();
  /// Number of items waiting.
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
  bool closed_ = false;
};

class MainThreadDispatcher : public EngineSystem {
 public:
  explicit MainThreadDispatcher(Engine& host);
  ~MainThreadDispatcher() override;

  /// The dispatcher of the current host.
  static MainThreadDispatcher& Current() { return Engine::Current().System<MainThreadDispatcher>(); }

  /// Queues work from any thread; it runs at the start of the next frame (never inline).
  void Enqueue(std::function<void()> work) { queue_->Post(std::move(work)); }
  /// The inbox to hand to a worker thread.
  std::shared_ptr<DispatchQueue> Queue() const { return queue_; }

  /// Runs what was queued before this frame began; work queued while it runs waits a frame.
  void PreFrame() override;
  /// Runs before the other systems' PreFrame (input), so handed-over results are seen first.
  int SystemOrder() const override { return -100; }

 private:
  Engine& host_;
  std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace engine
