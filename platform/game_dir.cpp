/*
 * Maps names in any case to the entries of one directory and reads, writes and replaces those
 * files through POSIX calls. Access by name goes through Lookup, which relies on a cached listing
 * while the directory's stat stamp is unchanged; several methods that add or remove entries report
 * it to Noted, so that their own change does not cost a new listing. ReplacementSet takes its
 * files through Stage, Sync and Commit in that order, after which the caller syncs the directory.
 * A GameFile holds a descriptor and a pointer to its GameDir, whose call counter and error text it
 * shares, so the directory must outlive it.
 */
#include "platform/game_dir.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

namespace va {

// Changes just A to Z, whatever the locale, so bytes above 127 pass through untouched.
std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Trailing slashes go, but a lone "/" stays: "data//" becomes "data". Other methods cut the entry
// name out of a joined path at path_.size() + 1, so Join and path_ must keep agreeing on exactly
// one separator.
GameDir::GameDir(std::string path) : path_(path.empty() ? "." : std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

bool GameDir::IsDirectory() const {
  Called();
  struct stat st {};
  return stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GameDir::Join(std::string_view file) const { return path_ + "/" + std::string(file); }

void GameDir::SetError(std::string_view what) const {
  const int error = errno;  // before anything below can change it
  last_error_.assign(what);
  last_error_ += ": ";
  last_error_ += std::strerror(error);
}

std::vector<std::string> GameDir::List() const {
  std::vector<std::string> names;
  Called();
  DIR* dir = opendir(path_.c_str());
  if (!dir) return names;
  Called(2);  // the listing's end and the close
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  closedir(dir);
  return names;
}

// Uses lstat because a symbolic link whose target is missing is still an entry of the directory,
// just as it is in the listing.
bool GameDir::EntryExists(const std::string& file) const {
  Called();
  struct stat st;
  return lstat(Join(file).c_str(), &st) == 0;
}

void GameDir::Rescan(bool force) const {
  struct stat st;
  DirStamp now;
  Called();
  // When the directory cannot be examined, scanned_ ends up false and the next call lists again
  // instead of comparing with an empty stamp.
  bool stamped = stat(path_.c_str(), &st) == 0;
  if (stamped) {
    now = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
           st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    if (!force && scanned_ && now == stamp_) return;
  }
  spellings_.clear();
  for (const std::string& entry : List()) spellings_[LowerName(entry)].push_back(entry);
  // Stamped before the listing: a change made during it shows as a new stamp.
  scanned_ = stamped;
  stamp_ = now;
}

void GameDir::Noted(std::string_view added, std::string_view removed) const {
  if (!scanned_) return;
  struct stat st;
  Called();
  // Taken after the change, so the new stamp already covers it and the next Rescan can keep the
  // listing. If stat fails, the listing is given up.
  if (stat(path_.c_str(), &st) != 0) {
    scanned_ = false;
    return;
  }
  // Removal comes before addition, so that an entry named as both, as when a file is renamed onto
  // itself, ends up listed.
  if (!removed.empty()) {
    auto at = spellings_.find(LowerName(removed));
    if (at != spellings_.end()) {
      std::vector<std::string>& names = at->second;
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == removed) {
          names.erase(names.begin() + static_cast<ptrdiff_t>(i));
          break;
        }
      if (names.empty()) spellings_.erase(at);
    }
  }
  if (!added.empty()) {
    std::vector<std::string>& names = spellings_[LowerName(added)];
    bool known = false;
    // A replaced file is already listed; adding its spelling again would make Lookup count two
    // matches and report a duplicate.
    for (const std::string& n : names) known = known || n == added;
    if (!known) names.emplace_back(added);
  }
  stamp_ = {static_cast<uint64_t>(st.st_dev),
            static_cast<uint64_t>(st.st_ino),
            static_cast<uint64_t>(st.st_size),
            st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec,
            st.st_ctim.tv_nsec};
}

// A directory of hundreds of files is listed only when it has changed since
// the last listing; what the listing says of `name` is then checked with
// stat (the lower-case and the asked-for spelling when it knows none, its one
// spelling otherwise), and a check that fails lists the directory again. So
// a file present or absent under the names this system uses is always seen
// as it is; only another spelling made in the same clock tick as a listing,
// or by another program during one of this object's own changes (which
// bring the listing up to date in place), may go unseen until the directory
// next changes.
int GameDir::Lookup(std::string_view name, std::string& found) const {
  std::string want = LowerName(name);
  found.clear();
  Rescan(false);
  // Called again after a forced Rescan, because that clears the map and leaves the earlier pointer
  // dangling.
  auto known = [&]() -> const std::vector<std::string>* {
    auto at = spellings_.find(want);
    return at == spellings_.end() ? nullptr : &at->second;
  };
  const std::vector<std::string>* spelled = known();
  size_t matches = spelled ? spelled->size() : 0;
  bool holds = true;
  // Asked for DOOR.SYS with nothing listed, this tries door.sys and then DOOR.SYS; a name already
  // in lower case needs one lstat.
  if (matches == 0)
    holds = !EntryExists(want) && (name == want || !EntryExists(std::string(name)));
  else if (matches == 1)
    holds = EntryExists(spelled->front());
  if (!holds) {
    Rescan(true);
    spelled = known();
    matches = spelled ? spelled->size() : 0;
  }
  if (matches > 0) found = spelled->back();
  // Duplicates set the error text here; absence is left to the caller, since for some, such as
  // PathFor, it is no error.
  if (matches > 1) last_error_ = "two spellings of " + std::string(name) + " in " + path_;
  return static_cast<int>(matches);
}

std::string GameDir::FindName(std::string_view name) const {
  std::string found;
  return Lookup(name, found) == 1 ? found : std::string();
}

// Lists the directory afresh rather than using the cache. Door.sys and DOOR.SYS together yield
// door.sys once, and the ordered map returns the names sorted.
std::vector<std::string> GameDir::DuplicateSpellings() const {
  std::map<std::string, int> counts;
  for (const std::string& entry : List()) ++counts[LowerName(entry)];
  std::vector<std::string> out;
  for (const auto& [name, n] : counts)
    if (n > 1) out.push_back(name);
  return out;
}

// For DOOR.SYS this gives the path of Door.Sys when that is the one entry, and of door.sys when
// there is none, so writers can open the result with O_CREAT.
std::string GameDir::PathFor(std::string_view name) const {
  std::string found;
  int matches = Lookup(name, found);
  if (matches > 1) return "";
  return Join(matches == 1 ? found : LowerName(name));
}

int64_t GameDir::Size(std::string_view name) const {
  std::string real = FindName(name);
  if (real.empty()) return -1;
  struct stat st;
  Called();
  if (stat(Join(real).c_str(), &st) != 0) {
    SetError("stat");
    return -1;
  }
  return st.st_size;
}

int GameDir::OpenForReading(std::string_view name) const {
  std::string real;
  int matches = Lookup(name, real);
  if (matches != 1) {
    if (matches == 0) last_error_ = std::string(name) + ": not found";
    return -1;
  }
  Called(2);  // the open and the caller's close
  int fd = open(Join(real).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) SetError("open");
  return fd;
}

bool GameDir::ReadAll(std::string_view name, std::vector<uint8_t>& out) const {
  out.clear();
  int fd = OpenForReading(name);
  if (fd < 0) return false;
  // Sized from the start, so a large file is not copied as the buffer grows.
  struct stat st;
  Called();
  size_t expected = fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  // The spare byte lets the read that meets the end return 0 without growing the buffer: a file of
  // 100 bytes gets a buffer of 101, then reads of 100 and 0.
  out.resize(expected + 1);
  size_t have = 0;
  for (;;) {
    // A full buffer must grow before the next read, since asking for zero bytes returns 0 and
    // would pass for the end of the file.
    if (have == out.size()) out.resize(out.size() * 2);
    Called();
    ssize_t n = read(fd, out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError("read");
      close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  close(fd);
  out.resize(have);
  return true;
}

bool GameDir::ReadAt(std::string_view name, int64_t offset, std::span<uint8_t> bytes) const {
  int fd = OpenForReading(name);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    Called();
    ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (done != bytes.size()) last_error_ = std::string(name) + ": short read";
  return done == bytes.size();
}

// Repeats until everything is out, since one call may take only part: if 4 of 10 bytes go to
// offset 100, the next call writes 6 at 104. A negative offset selects write, which uses the
// descriptor's own position, or the end of the file under O_APPEND. Zero bytes succeed without a
// call. On false the file may hold part of the data.
static bool WriteFully(int fd, const uint8_t* data, size_t size, int64_t offset, uint64_t& calls) {
  size_t done = 0;
  while (done < size) {
    ++calls;
    ssize_t n = offset >= 0 ? pwrite(fd, data + done, size - done, offset + static_cast<int64_t>(done))
                            : write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool GameDir::WriteAt(std::string_view name, int64_t offset, std::span<const uint8_t> bytes) {
  std::string path = PathFor(name);
  if (path.empty()) return false;
  Called(2);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError("open");
    return false;
  }
  bool ok = WriteFully(fd, bytes.data(), bytes.size(), offset, calls_);
  if (!ok) SetError("write");
  if (close(fd) != 0 && ok) {
    SetError("close");
    ok = false;
  }
  return ok;
}

int64_t GameDir::Append(std::string_view name, std::span<const uint8_t> bytes) {
  std::string path = PathFor(name);
  if (path.empty()) return -1;
  Called(3);  // open, seek, close
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError("open");
    return -1;
  }
  off_t at = lseek(fd, 0, SEEK_END);
  bool ok = at >= 0 && WriteFully(fd, bytes.data(), bytes.size(), -1, calls_);
  if (!ok) SetError("write");
  if (close(fd) != 0) ok = false;
  return ok ? at : -1;
}

bool GameDir::ReplaceAll(std::string_view name, std::span<const uint8_t> bytes) {
  std::string target = PathFor(name);
  if (target.empty()) return false;
  // The temporary file sits in the same directory because rename cannot cross file systems. The
  // process id keeps programs apart: DOOR.SYS in process 812 gives .door.sys.tmp.812.
  std::string temp = Join("." + LowerName(name) + ".tmp." + std::to_string(getpid()));
  // open, stat, mode, owner, fsync, close, rename; the directory's open,
  // fsync and close
  Called(10);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError("create");
    return false;
  }
  struct stat old;
  // The rename will put a new inode under the name, so the old file's mode and owner are copied to
  // it first. With no old file the mode stays 0666 less the umask.
  if (stat(target.c_str(), &old) == 0) {
    fchmod(fd, old.st_mode & 07777);
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Keeping the owner needs privileges; the group is enough for a BBS.
    }
  }
  bool ok = WriteFully(fd, bytes.data(), bytes.size(), -1, calls_);
  if (!ok) SetError("write");
  // The content must be on disk before the rename, or a crash could leave the target name on an
  // empty or partial file.
  if (ok && fsync(fd) != 0) {
    SetError("fsync");
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    SetError("close");
    ok = false;
  }
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    SetError("rename");
    ok = false;
  }
  // The target is still the old file on this path, so deleting the temporary file is all the
  // cleanup needed.
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  Noted(std::string_view(target).substr(path_.size() + 1), "");
  // The rename itself reaches the disk only with the directory.
  int dir_fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return true;
}

bool GameDir::SyncDirectory() {
  Called(3);
  int dir_fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    SetError("open");
    return false;
  }
  bool ok = fsync(dir_fd) == 0;
  if (!ok) SetError("fsync");
  close(dir_fd);
  return ok;
}

ReplacementSet::~ReplacementSet() {
  for (int i = 0; i < size(); ++i) Drop(i);
  for (Also& also : also_)
    if (also.fd >= 0) {
      dir_.Called();
      close(also.fd);
    }
}

int ReplacementSet::Stage(std::string_view name, std::span<const uint8_t> bytes, std::string_view temp_name) {
  File f;
  f.target = dir_.PathFor(name);
  if (f.target.empty()) return -1;
  f.target_entry = f.target.substr(dir_.path_.size() + 1);
  f.temp_entry = temp_name.empty() ? "." + LowerName(name) + ".tmp." + std::to_string(getpid()) : std::string(temp_name);
  f.temp = dir_.Join(f.temp_entry);
  // open, stat, mode, owner
  dir_.Called(4);
  f.fd = open(f.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (f.fd < 0) {
    dir_.SetError("create");
    return -1;
  }
  struct stat old;
  if (stat(f.target.c_str(), &old) == 0) {
    fchmod(f.fd, old.st_mode & 07777);
    if (fchown(f.fd, old.st_uid, old.st_gid) != 0 && fchown(f.fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Keeping the owner needs privileges; the group is enough for a BBS.
    }
  }
  if (!WriteFully(f.fd, bytes.data(), bytes.size(), -1, dir_.calls_)) {
    dir_.SetError("write");
    dir_.Called(2);
    close(f.fd);
    unlink(f.temp.c_str());
    return -1;
  }
  dir_.Called();
  // Starts write-out of the whole file (a length of 0 means to its end) without waiting for it to
  // finish. That does not make the data durable, so the descriptor stays open for the fsync in
  // Sync.
  sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  dir_.Noted(f.temp_entry, "");
  files_.push_back(std::move(f));
  return size() - 1;
}

int ReplacementSet::StageUnlessSame(std::string_view name, std::span<const uint8_t> bytes,
                                    std::string_view temp_name) {
  if (dir_.Size(name) == static_cast<int64_t>(bytes.size())) {
    std::vector<uint8_t> now;
    if (dir_.ReadAll(name, now) && std::equal(now.begin(), now.end(), bytes.begin(), bytes.end())) {
      File f;
      f.target = dir_.PathFor(name);
      if (!f.target.empty()) {
        f.target_entry = f.target.substr(dir_.path_.size() + 1);
        // A kept file has neither descriptor nor temporary path: Sync opens the target itself, and
        // Commit and Drop test kept before they use temp.
        f.kept = true;
        if (!temp_name.empty()) {
          dir_.Called();
          if (unlink(dir_.Join(temp_name).c_str()) == 0) dir_.Noted("", temp_name);
        }
        files_.push_back(std::move(f));
        return size() - 1;
      }
    }
  }
  return Stage(name, bytes, temp_name);
}

int ReplacementSet::AlsoSync(std::string_view name) {
  std::string real = dir_.FindName(name);
  if (real.empty()) return -1;
  Also also;
  dir_.Called();
  also.fd = open(dir_.Join(real).c_str(), O_RDONLY | O_CLOEXEC);
  if (also.fd >= 0) {
    dir_.Called();
    sync_file_range(also.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  } else {
    dir_.SetError("open");
  }
  // Recorded even when the open failed, so that Sync returns false for a file whose writes it
  // could not confirm.
  also_.push_back(also);
  return static_cast<int>(also_.size()) - 1;
}

bool ReplacementSet::Sync() {
  // Every file's write-back was started when it was written, so the disk
  // had the whole set before the first wait and the later fsyncs find little
  // left to do.
  bool ok = true;
  for (int i = 0; i < size(); ++i) {
    File& f = files_[static_cast<size_t>(i)];
    if (f.state != State::kWritten) continue;
    // A kept file may hold writes of other programs not yet on disk.
    if (f.kept) {
      dir_.Called();
      f.fd = open(f.target.c_str(), O_RDONLY | O_CLOEXEC);
    }
    dir_.Called(2);
    bool synced = f.fd >= 0 && fsync(f.fd) == 0;
    if (!synced) dir_.SetError("fsync");
    if (f.fd >= 0 && close(f.fd) != 0 && synced) {
      dir_.SetError("close");
      synced = false;
    }
    f.fd = -1;
    f.state = State::kSynced;
    if (!synced) {
      // Drop moves the state on to kDropped, so Commit refuses this file while the others can
      // still go ahead.
      Drop(i);
      ok = false;
    }
  }
  for (Also& also : also_) {
    if (also.synced) continue;
    // A file that could not be opened, or whose fsync failed in an earlier call, keeps later calls
    // returning false too.
    if (also.fd < 0) {
      ok = false;
      continue;
    }
    dir_.Called(2);
    also.synced = fsync(also.fd) == 0;
    if (!also.synced) {
      dir_.SetError("fsync");
      ok = false;
    }
    close(also.fd);
    also.fd = -1;
  }
  return ok;
}

bool ReplacementSet::Commit(int i) {
  File& f = files_[static_cast<size_t>(i)];
  if (f.state != State::kSynced) return false;
  if (f.kept) {
    f.state = State::kCommitted;
    return true;
  }
  // Picks up changes other programs made since the last listing; without this, Noted would stamp
  // the old listing as current and hide them.
  dir_.Rescan(false);
  dir_.Called();
  if (rename(f.temp.c_str(), f.target.c_str()) != 0) {
    dir_.SetError("rename");
    Drop(i);
    return false;
  }
  dir_.Noted(f.target_entry, f.temp_entry);
  f.state = State::kCommitted;
  return true;
}

bool ReplacementSet::Drop(int i) {
  File& f = files_[static_cast<size_t>(i)];
  // Both states are final: a commit has renamed the temporary file away, and a second drop has
  // nothing left to remove. The destructor can therefore call Drop on the whole set.
  if (f.state == State::kCommitted || f.state == State::kDropped) return false;
  if (f.fd >= 0) {
    dir_.Called();
    close(f.fd);
    f.fd = -1;
  }
  if (f.kept) {
    f.state = State::kDropped;
    return false;
  }
  dir_.Rescan(false);
  dir_.Called();
  if (unlink(f.temp.c_str()) == 0) dir_.Noted("", f.temp_entry);
  f.state = State::kDropped;
  return true;
}

GameDir::CreateResult GameDir::CreateExclusive(std::string_view name, std::span<const uint8_t> bytes) {
  std::string real;
  // The lookup catches other spellings. O_EXCL below settles a race for the lower-case name, since
  // the kernel lets just one creator through.
  if (Lookup(name, real) > 0) return CreateResult::kExists;
  std::string path = Join(LowerName(name));
  Called(2);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return CreateResult::kExists;
    SetError("create");
    return CreateResult::kFailed;
  }
  bool ok = WriteFully(fd, bytes.data(), bytes.size(), -1, calls_);
  close(fd);
  if (!ok) {
    SetError("write");
    // A half-written file left here would make later attempts answer kExists.
    unlink(path.c_str());
    return CreateResult::kFailed;
  }
  Noted(LowerName(name), "");
  return CreateResult::kCreated;
}

bool GameDir::Remove(std::string_view name) {
  std::string real = FindName(name);
  if (real.empty()) {
    last_error_ = std::string(name) + ": not found";
    return false;
  }
  Called();
  if (unlink(Join(real).c_str()) != 0) {
    SetError("unlink");
    return false;
  }
  Noted("", real);
  return true;
}

bool GameDir::Rename(std::string_view from, std::string_view to) {
  std::string source = FindName(from);
  if (source.empty()) {
    last_error_ = std::string(from) + ": not found";
    return false;
  }
  // When the two names differ in case alone, this finds the source file itself, and its spelling
  // on disk stays as it was.
  std::string target = PathFor(to);
  if (target.empty()) return false;
  Called();
  if (rename(Join(source).c_str(), target.c_str()) != 0) {
    SetError("rename");
    return false;
  }
  Noted(std::string_view(target).substr(path_.size() + 1), source);
  return true;
}

// Holds the whole file in memory. An existing target keeps its own mode and group; those of the
// source are not carried over.
bool GameDir::Copy(std::string_view from, std::string_view to) {
  std::vector<uint8_t> bytes;
  return ReadAll(from, bytes) && ReplaceAll(to, bytes);
}

bool GameDir::Identity(std::string_view name, uint64_t& device, uint64_t& inode) const {
  std::string real = FindName(name);
  struct stat st;
  Called();
  if (real.empty() || stat(Join(real).c_str(), &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

uint64_t GameDir::FreeBytes() const {
  struct statvfs vfs;
  Called();
  if (statvfs(path_.c_str(), &vfs) != 0) return 0;
  // f_bavail counts the blocks open to unprivileged users in units of f_frsize: 1000 blocks of
  // 4096 give 4096000 bytes. A failed statvfs also yields 0, so callers cannot tell it from a full
  // disk.
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

GameFile GameDir::OpenForUpdate(std::string_view name) {
  std::string path = PathFor(name);
  if (path.empty()) return GameFile();
  Called();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError("open");
    return GameFile();
  }
  return GameFile(this, fd);
}

GameFile GameDir::OpenExisting(std::string_view name) {
  std::string real;
  int matches = Lookup(name, real);
  if (matches != 1) {
    if (matches == 0) last_error_ = std::string(name) + ": not found";
    return GameFile();
  }
  Called();
  int fd = open(Join(real).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    SetError("open");
    return GameFile();
  }
  return GameFile(this, fd);
}

GameFile GameDir::OpenForAppend(std::string_view name) {
  std::string path = PathFor(name);
  if (path.empty()) return GameFile();
  Called();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError("open");
    return GameFile();
  }
  return GameFile(this, fd);
}

// The source gives up its descriptor, so that its destructor does not close the file the new
// object now uses.
GameFile::GameFile(GameFile&& other) noexcept : dir_(other.dir_), fd_(other.fd_) { other.fd_ = -1; }

GameFile& GameFile::operator=(GameFile&& other) noexcept {
  if (this != &other) {
    // The file held until now must be closed before its descriptor is overwritten; an error from
    // that close shows only in the directory's last_error_.
    Close();
    dir_ = other.dir_;
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int64_t GameFile::Size() const {
  if (fd_ < 0) return -1;
  dir_->Called();
  struct stat st;
  if (fstat(fd_, &st) != 0) {
    dir_->SetError("stat");
    return -1;
  }
  return st.st_size;
}

bool GameFile::ReadAt(int64_t offset, std::span<uint8_t> bytes) const {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    dir_->Called();
    ssize_t n = pread(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done != bytes.size()) dir_->last_error_ = "short read";
  return done == bytes.size();
}

// Meant for files from OpenForUpdate or OpenExisting: on Linux, pwrite ignores the offset of a
// descriptor opened with O_APPEND.
bool GameFile::WriteAt(int64_t offset, std::span<const uint8_t> bytes) {
  if (fd_ < 0) return false;
  if (WriteFully(fd_, bytes.data(), bytes.size(), offset, dir_->calls_)) return true;
  dir_->SetError("write");
  return false;
}

bool GameFile::Append(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return false;
  if (WriteFully(fd_, bytes.data(), bytes.size(), -1, dir_->calls_)) return true;
  dir_->SetError("write");
  return false;
}

bool GameFile::Close() {
  if (fd_ < 0) return true;
  dir_->Called();
  bool ok = close(fd_) == 0;
  if (!ok) dir_->SetError("close");
  // Cleared even after a failed close, because Linux has released the number by then and closing
  // it again could hit a file opened since. It also lets the destructor follow an explicit Close.
  fd_ = -1;
  return ok;
}

uint64_t AvailableMemoryBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  // A line such as "MemAvailable: 2048 kB" gives 2048 * 1024 = 2097152 bytes.
  while (meminfo >> key >> value >> unit) {
    if (key == "MemAvailable:") return value * 1024;
  }
  // Used when the loop ends without a MemAvailable value. sysconf returns -1 for a figure it
  // cannot supply, and the result is then 0 rather than a huge unsigned product.
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

}  // namespace va
