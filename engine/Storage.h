#pragma once
// The persistent data folder and whole-file reads and writes with typed errors. A full disk
// (ENOSPC, EDQUOT) is reported as FileErrorCode::DiskFull with the text "Disk full", which callers
// test for.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/FileSystem.h"

namespace engine {

enum class FileErrorCode { NotFound, AccessDenied, DiskFull, Other };

struct FileError {
  FileErrorCode code = FileErrorCode::Other;
  int systemError = 0;  ///< the errno value behind it
  std::string message;  ///< "Disk full" for a full disk, else what failed, the path and the reason
};

/// Absent on success.
using FileStatus = std::optional<FileError>;

class Storage {
 public:
  /// The persistent data folder, without a trailing slash; created (with its parents) when it is
  /// asked for and missing. Default: $XDG_DATA_HOME/ombrelux, else $HOME/.local/share/ombrelux.
  static std::string DataFolder();
  /// Sets the data folder for the rest of the process (the `--data-dir` setting, tests); an empty
  /// path goes back to the default.
  static void SetDataFolder(std::string path);
  /// The folder DataFolder() uses when none was set, from the environment.
  static std::string DefaultDataFolder();

  /// Replaces the file layer (tests); null restores the operating system's. Returns the previous one.
  static FileSystem* SetFileSystem(FileSystem* files);
  static FileSystem& Files();

  /// True when a file or folder exists at `path`.
  static bool Exists(const std::string& path);
  /// Creates `path` and its missing parents.
  static FileStatus CreateFolders(const std::string& path);
  /// Reads the whole file into `out`.
  static FileStatus ReadAll(const std::string& path, std::vector<uint8_t>& out);
  /// Replaces the file at `path` with `bytes` so that it holds either the old or the new content,
  /// never a mix: writes "<path>.tmp" in the same folder, flushes it to the device and renames it
  /// over `path`. On failure the old file is untouched and the temporary file removed. Without
  /// `flushToDevice` the data is left to the system to write out: a power cut may then leave the old
  /// content or a damaged file (for caches, which check what they read and can be made again).
  static FileStatus ReplaceAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                      bool flushToDevice = true);
  /// Deletes the file at `path`; a missing file is not an error.
  static FileStatus Remove(const std::string& path);

  /// The typed error for an errno value; `what` names the failed step and its path.
  static FileError ErrorFor(int systemError, const std::string& what);
};

}  // namespace engine
