#pragma once
// The file calls that storage makes, behind an interface so that tests can make them fail (a full
// disk, a read-only folder) exactly where the operating system would. Every call returns 0 or the
// errno value of the failure.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens `path` with open(2) `flags` (and `mode` when creating); the descriptor goes to `fd`.
  virtual int Open(const std::string& path, int flags, int mode, int& fd) = 0;
  /// Writes up to `size` bytes; `written` receives how many were written.
  virtual int Write(int fd, const uint8_t* data, size_t size, size_t& written) = 0;
  /// Reads up to `size` bytes; `read` receives how many were read (0 at the end of the file).
  virtual int Read(int fd, uint8_t* data, size_t size, size_t& read) = 0;
  /// Flushes the file's data to the device.
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  /// Renames `from` over `to` (atomic within one folder).
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  /// Creates one folder level; EEXIST when it is there already.
  virtual int MakeDirectory(const std::string& path) = 0;
  /// True when something exists at `path`.
  virtual bool Exists(const std::string& path) = 0;
};

/// The operating system's calls.
class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, int flags, int mode, int& fd) override;
  int Write(int fd, const uint8_t* data, size_t size, size_t& written) override;
  int Read(int fd, uint8_t* data, size_t size, size_t& read) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int MakeDirectory(const std::string& path) override;
  bool Exists(const std::string& path) override;
};

/// The operating system's calls, except those a test told to fail (for tests of error paths).
class FaultyFileSystem : public PosixFileSystem {
 public:
  enum class Op { Open, Write, Read, Sync, Close, Rename, MakeDirectory };

  /// From now on `op` fails with `error` (e.g. ENOSPC). A failing write first writes
  /// `bytesBeforeFailure` bytes in total, as a disk that fills up part-way would.
  void FailOn(Op op, int error, size_t bytesBeforeFailure = 0);
  /// Lets every call through again.
  void Heal();
  /// How many calls of `op` failed so far.
  int Failures(Op op) const;

  int Open(const std::string& path, int flags, int mode, int& fd) override;
  int Write(int fd, const uint8_t* data, size_t size, size_t& written) override;
  int Read(int fd, uint8_t* data, size_t size, size_t& read) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int MakeDirectory(const std::string& path) override;

 private:
  int Check(Op op);
  std::map<Op, int> errors_;
  std::map<Op, int> failures_;
  size_t writeAllowance_ = 0;
};

}  // namespace engine
