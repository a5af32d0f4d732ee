#pragma once
// A fresh data folder of the benchmark's own, removed when it goes: what a benchmark writes (the
// navigation meshes kept for the next load, the preferences) never lands in the player's folder.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Storage.h"

class BenchDataFolder {
 public:
  BenchDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ombrelux-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    engine::Storage::SetDataFolder(path_);
  }
  ~BenchDataFolder() {
    engine::Storage::SetDataFolder("");
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

  /// Empty when the folder could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
