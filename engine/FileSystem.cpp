/*
 * Turns POSIX file calls into functions that return an error number and pass results out by
 * reference, and adds a variant that fails on request. The variant asks Check for a chosen error
 * and otherwise hands the call to the real implementation. Remove and Exists are not overridden
 * there, so they act on the real files whatever was set.
 */
#include "engine/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

int PosixFileSystem::Open(const std::string& path, int flags, int mode, int& fd) {
  do {
    // O_CLOEXEC keeps the descriptor from leaking into programs started with exec.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? errno : 0;
}

namespace {
// Runs a read(2)- or write(2)-like call again while it is interrupted; the byte count goes to `done`.
template <typename Call>
int TransferRetrying(Call call, size_t& done) {
  done = 0;
  ssize_t n;
  do {
    n = call();
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  // A count below the requested size is still a success, so callers must loop to transfer the
  // rest.
  done = static_cast<size_t>(n);
  return 0;
}
}  // namespace

int PosixFileSystem::Write(int fd, const uint8_t* data, size_t size, size_t& written) {
  return TransferRetrying([&] { return ::write(fd, data, size); }, written);
}

int PosixFileSystem::Read(int fd, uint8_t* data, size_t size, size_t& read) {
  return TransferRetrying([&] { return ::read(fd, data, size); }, read);
}

int PosixFileSystem::Sync(int fd) { return ::fsync(fd) < 0 ? errno : 0; }
// close(2) is not retried on EINTR: the descriptor is released either way on Linux.
int PosixFileSystem::Close(int fd) { return ::close(fd) < 0 ? errno : 0; }
int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) < 0 ? errno : 0;
}
int PosixFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) < 0 ? errno : 0; }
// The process umask may narrow 0755, and the parent folder must exist already.
int PosixFileSystem::MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0755) < 0 ? errno : 0; }
bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st;
  // False also covers a path that cannot be examined, such as one in a folder without search
  // permission, and a dangling symbolic link.
  return ::stat(path.c_str(), &st) == 0;
}

void FaultyFileSystem::FailOn(Op op, int error, size_t bytesBeforeFailure) {
  errors_[op] = error;
  // The allowance is shared by all later writes, not granted to each.
  if (op == Op::Write) writeAllowance_ = bytesBeforeFailure;
}

void FaultyFileSystem::Heal() {
  // The failure counts are kept, so a test can still read them after healing.
  errors_.clear();
  writeAllowance_ = 0;
}

int FaultyFileSystem::Failures(Op op) const {
  auto it = failures_.find(op);
  return it == failures_.end() ? 0 : it->second;
}

int FaultyFileSystem::Check(Op op) {
  auto it = errors_.find(op);
  if (it == errors_.end()) return 0;
  ++failures_[op];
  return it->second;
}

int FaultyFileSystem::Open(const std::string& path, int flags, int mode, int& fd) {
  fd = -1;
  if (int e = Check(Op::Open)) return e;
  return PosixFileSystem::Open(path, flags, mode, fd);
}

int FaultyFileSystem::Write(int fd, const uint8_t* data, size_t size, size_t& written) {
  written = 0;
  // Check is not asked first, because it would count a failure while the allowance still lets
  // bytes through.
  if (errors_.count(Op::Write) == 0) return PosixFileSystem::Write(fd, data, size, written);
  if (writeAllowance_ > 0) {
    // With 10 bytes allowed and writes of 8, the first writes 8, the second writes 2 and returns
    // 0, and the third fails.
    const size_t part = std::min(size, writeAllowance_);
    const int e = PosixFileSystem::Write(fd, data, part, written);
    // Lowered by what was really written, which may be less than part.
    writeAllowance_ -= written;
    return e;
  }
  return Check(Op::Write);
}

int FaultyFileSystem::Read(int fd, uint8_t* data, size_t size, size_t& read) {
  read = 0;
  if (int e = Check(Op::Read)) return e;
  return PosixFileSystem::Read(fd, data, size, read);
}

int FaultyFileSystem::Sync(int fd) {
  if (int e = Check(Op::Sync)) return e;
  return PosixFileSystem::Sync(fd);
}

int FaultyFileSystem::Close(int fd) {
  // The descriptor is released even when the close reports an error, as close(2) does.
  const int real = PosixFileSystem::Close(fd);
  // A chosen error takes precedence over the result of the real close.
  if (int e = Check(Op::Close)) return e;
  return real;
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int e = Check(Op::Rename)) return e;
  return PosixFileSystem::Rename(from, to);
}

int FaultyFileSystem::MakeDirectory(const std::string& path) {
  if (int e = Check(Op::MakeDirectory)) return e;
  return PosixFileSystem::MakeDirectory(path);
}

}  // namespace engine
