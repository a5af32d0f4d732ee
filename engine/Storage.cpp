/*
 * Finds the data folder and does whole-file reads, atomic replacement, removal and folder creation
 * through a replaceable FileSystem. The chosen folder and file system live in one shared state.
 * File system calls report errno values, with 0 for success; ErrorFor turns failures into a
 * FileError, and an empty FileStatus means success.
 */
#include "engine/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

struct StorageState {
  std::mutex mutex;
  std::string folder;
  bool folderSet = false;
  PosixFileSystem posix;
  FileSystem* files = &posix;
};

StorageState& State() {
  static StorageState state;
  return state;
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "b" gives ".", the current directory.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string Storage::DefaultDataFolder() {
  // Relative values of XDG_DATA_HOME are invalid by its definition and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/ombrelux";
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  }
  if (base.empty()) base = ".";
  return base + "/.local/share/ombrelux";
}

std::string Storage::DataFolder() {
  StorageState& s = State();
  // The mutex is not recursive and stays held through the folder check and creation below, so a
  // FileSystem must not call back into DataFolder or SetDataFolder from there.
  std::lock_guard lock(s.mutex);
  if (!s.folderSet) {
    s.folder = DefaultDataFolder();
    s.folderSet = true;
  }
  // Made again if it went away meanwhile; a folder that cannot be made shows up as an error on the
  // first file written into it.
  if (!Files().Exists(s.folder)) (void)CreateFolders(s.folder);
  return s.folder;
}

void Storage::SetDataFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  StorageState& s = State();
  std::lock_guard lock(s.mutex);
  // An empty path clears the override, so the next DataFolder call works out the default again.
  // This must be read before path is moved from.
  s.folderSet = !path.empty();
  s.folder = std::move(path);
}

FileSystem* Storage::SetFileSystem(FileSystem* files) {
  StorageState& s = State();
  FileSystem* previous = s.files;
  // Null switches back to the built-in file system. The pointer is not owned, so the object must
  // outlive its use here.
  s.files = files ? files : &s.posix;
  return previous;
}

FileSystem& Storage::Files() { return *State().files; }

FileError Storage::ErrorFor(int systemError, const std::string& what) {
  FileError e;
  e.systemError = systemError;
  switch (systemError) {
    case ENOSPC:
    case EDQUOT:
      e.code = FileErrorCode::DiskFull;
      e.message = "Disk full";
      return e;
    case ENOENT:
    case ENOTDIR:
      e.code = FileErrorCode::NotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      e.code = FileErrorCode::AccessDenied;
      break;
    default:
      e.code = FileErrorCode::Other;
      break;
  }
  e.message = what + ": " + std::strerror(systemError);
  return e;
}

bool Storage::Exists(const std::string& path) { return Files().Exists(path); }

FileStatus Storage::CreateFolders(const std::string& path) {
  if (path.empty()) return std::nullopt;
  FileSystem& fs = Files();
  // Create each level from the top; existing levels are fine.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    // For "/a/b" this stops at 2 and 4, making "/a" and then "/a/b"; starting at 1 skips the empty
    // name before a leading slash.
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string level = path.substr(0, pos);
    const int e = fs.MakeDirectory(level);
    if (e != 0 && e != EEXIST) return ErrorFor(e, "cannot create folder " + level);
  }
  return std::nullopt;
}

FileStatus Storage::ReadAll(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  FileSystem& fs = Files();
  int fd = -1;
  if (int e = fs.Open(path, O_RDONLY, 0, fd)) return ErrorFor(e, "cannot open " + path);
  uint8_t buffer[64 * 1024];
  for (;;) {
    size_t n = 0;
    if (int e = fs.Read(fd, buffer, sizeof buffer, n)) {
      fs.Close(fd);
      out.clear();
      return ErrorFor(e, "cannot read " + path);
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  fs.Close(fd);
  return std::nullopt;
}

FileStatus Storage::ReplaceAtomically(const std::string& path, std::span<const uint8_t> bytes, bool flushToDevice) {
  FileSystem& fs = Files();
  // The temporary sits in the target's folder because a rename cannot cross file systems.
  const std::string temp = path + ".tmp";
  int fd = -1;
  if (int e = fs.Open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644, fd)) return ErrorFor(e, "cannot create " + temp);
  auto fail = [&](int e, const std::string& what) {
    if (fd >= 0) fs.Close(fd);
    fs.Remove(temp);
    return ErrorFor(e, what);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    size_t n = 0;
    if (int e = fs.Write(fd, bytes.data() + done, bytes.size() - done, n)) return fail(e, "cannot write " + temp);
    // A write that reports success but makes no progress would otherwise loop forever.
    if (n == 0) return fail(EIO, "cannot write " + temp);
    done += n;
  }
  // The data must reach the device before the rename, or a power cut could leave the new name on
  // incomplete contents.
  if (flushToDevice) {
    if (int e = fs.Sync(fd)) return fail(e, "cannot flush " + temp);
  }
  const int closed = fs.Close(fd);
  // Stops fail from closing the descriptor a second time.
  fd = -1;
  // Some write errors surface only at close; giving up here leaves the old file in place.
  if (closed != 0) return fail(closed, "cannot close " + temp);
  if (int e = fs.Rename(temp, path)) return fail(e, "cannot replace " + path);
  // Flush the folder too so that the rename itself survives a power cut; a folder that cannot be
  // opened for that (some file systems) does not undo a replace that has already happened.
  int dirFd = -1;
  if (flushToDevice && fs.Open(ParentOf(path), O_RDONLY | O_DIRECTORY, 0, dirFd) == 0) {
    fs.Sync(dirFd);
    fs.Close(dirFd);
  }
  return std::nullopt;
}

FileStatus Storage::Remove(const std::string& path) {
  const int e = Files().Remove(path);
  // A file that is already gone counts as removed.
  if (e != 0 && e != ENOENT) return ErrorFor(e, "cannot remove " + path);
  return std::nullopt;
}

}  // namespace engine
