#pragma once
// A host with a manual clock for tests: one engine, log capture, and helpers to step frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(engine::EngineSettings settings = {}) : engine_(std::make_unique<engine::Engine>(settings)) {}

  engine::Engine& host() { return *engine_; }
  engine::Scene& scene() { return engine_->ActiveScene(); }
  engine::Node* Make(std::string name, engine::Node* parent = nullptr) {
    return engine_->CreateNode(std::move(name), parent);
  }
  void Frames(int n) { engine_->RunFrames(n); }
  void Seconds(double s) { engine_->RunSeconds(s); }
  /// Steps frames until `done` holds; fails the test when it does not within `maxSeconds`.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    bool ok = engine_->RunUntil(done, maxSeconds);
    EXPECT_TRUE(ok) << "condition not met within " << maxSeconds << " s";
    return ok;
  }

  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
