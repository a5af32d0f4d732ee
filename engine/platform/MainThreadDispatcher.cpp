#include "engine/platform/MainThreadDispatcher.h"

namespace engine {

bool DispatchQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (closed_ || !work) return false;
  items_.push_back(std::move(work));
  return true;
}

std::vector<std::function<void()>> DispatchQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  std::vector<std::function<void()>> out;
  out.swap(items_);
  return out;
}

void DispatchQueue::Close() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(items_);
  }
  // `dropped` dies outside the lock: its captures may post again.
}

size_t DispatchQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

MainThreadDispatcher::MainThreadDispatcher(Engine& host) : host_(host), queue_(std::make_shared<DispatchQueue>()) {}

MainThreadDispatcher::~MainThreadDispatcher() { queue_->Close(); }

void MainThreadDispatcher::PreFrame() {
  for (auto& work : queue_->TakeAll()) {
    // One failing item must not cost the others their turn.
    try {
      work();
    } catch (...) {
      host_.ReportException(std::current_exception(), "main-thread dispatcher");
    }
  }
}

}  // namespace engine
