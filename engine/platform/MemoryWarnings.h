#pragma once
// Stand-in for the operating system's memory pressure: device settings raise the low-memory warning
// at given real times and fix the memory the host is seen to reserve.
//
//   memory.low_warning_at = 30, 75    real seconds at which the warning is raised (any number of them)
//   memory.reserved_mb = 2850         reserved memory the host reports, MB (else it is measured)
//
// The system is made with the first handler of the warning (Device::AddLowMemoryListener).
#include <vector>

#include "engine/Engine.h"

namespace engine {

class MemoryWarnings : public EngineSystem {
 public:
  explicit MemoryWarnings(Engine& host);

  /// Raises the warnings that fell due.
  void PreFrame() override;
  int SystemOrder() const override { return -30; }

  /// Warnings still to come, real seconds, soonest first.
  const std::vector<double>& pending() const { return due_; }

 private:
  Engine& host_;
  std::vector<double> due_;
};

}  // namespace engine
