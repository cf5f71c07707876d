// The game directory: every game file is found without regard to case, files
// this system creates are spelled in lower case, and whole-file replacement
// goes through a temporary file that is fsynced and renamed into place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace va {

class GameDir;

// A game file held open for a run of reads and writes at offsets: one
// directory lookup and one open for the whole run instead of one per access.
// Counts its system calls on the directory it came from.
class GameFile {
 public:
  GameFile() = default;
  GameFile(GameFile&& other) noexcept;
  GameFile& operator=(GameFile&& other) noexcept;
  GameFile(const GameFile&) = delete;
  GameFile& operator=(const GameFile&) = delete;
  ~GameFile() { Close(); }

  bool is_open() const { return fd_ >= 0; }
  // Size in bytes (fstat), or -1.
  int64_t Size() const;
  // Reads exactly bytes.size() bytes at offset; false on a short read.
  bool ReadAt(int64_t offset, std::span<uint8_t> bytes) const;
  bool WriteAt(int64_t offset, std::span<const uint8_t> bytes);
  // Writes at the end of the file (a file opened for appending).
  bool Append(std::span<const uint8_t> bytes);
  // False when the close reports an error of an earlier write.
  bool Close();

 private:
  friend class GameDir;
  GameFile(const GameDir* dir, int fd) : dir_(dir), fd_(fd) {}
  const GameDir* dir_ = nullptr;
  int fd_ = -1;
};

class GameDir {
 public:
  // path: the directory; "" or "." means the current directory.
  explicit GameDir(std::string path);

  const std::string& path() const { return path_; }
  // Whether path() names an existing directory (stat, following links).
  bool IsDirectory() const;

  // Full path of the file spelled `name` in any case; the lower-case spelling
  // when no such file exists. Fails (returns "") when two spellings exist.
  std::string PathFor(std::string_view name) const;
  // The on-disk spelling of `name`, or "" when absent.
  std::string FindName(std::string_view name) const;
  bool Exists(std::string_view name) const { return !FindName(name).empty(); }
  // Names that occur in more than one spelling (the program must stop).
  std::vector<std::string> DuplicateSpellings() const;
  // Every entry of the directory (not . and ..).
  std::vector<std::string> List() const;

  // File size in bytes, or -1 when absent or unreadable.
  int64_t Size(std::string_view name) const;
  bool ReadAll(std::string_view name, std::vector<uint8_t>& out) const;
  // Reads exactly bytes.size() bytes at offset; false on a short read.
  bool ReadAt(std::string_view name, int64_t offset, std::span<uint8_t> bytes) const;
  // Writes at offset, creating the file (lower case) if needed.
  bool WriteAt(std::string_view name, int64_t offset, std::span<const uint8_t> bytes);
  // Appends, creating the file if needed; returns the offset written at, or -1.
  int64_t Append(std::string_view name, std::span<const uint8_t> bytes);
  // Replaces the whole file atomically (temporary file, fsync, rename), keeping
  // the old file's spelling, mode and group.
  bool ReplaceAll(std::string_view name, std::span<const uint8_t> bytes);
  // Creates the file with `bytes` only if no file of that name (any case)
  // exists; exactly one of two racing callers succeeds.
  enum class CreateResult { kCreated, kExists, kFailed };
  CreateResult CreateExclusive(std::string_view name, std::span<const uint8_t> bytes);
  bool Remove(std::string_view name);
  // Renames `from` over `to` atomically (to keeps its existing spelling).
  bool Rename(std::string_view from, std::string_view to);
  // fsync of the directory itself: the renames, creations and removals made
  // in it so far reach the disk.
  bool SyncDirectory();
  // Copies a whole file through ReplaceAll.
  bool Copy(std::string_view from, std::string_view to);
  // Device and inode of a file, for telling a replaced file from the one loaded.
  bool Identity(std::string_view name, uint64_t& device, uint64_t& inode) const;

  // The file opened for reading and writing, created (lower case) when
  // absent; not open (last_error() set) when that fails.
  GameFile OpenForUpdate(std::string_view name);
  // The file opened for reading and writing only when it exists; never
  // created or truncated.
  GameFile OpenExisting(std::string_view name);
  // The file opened for appending (every write lands at its end, beside
  // other programs' appends), created (lower case) when absent.
  GameFile OpenForAppend(std::string_view name);

  // System calls made on the directory and its files so far (for tests and
  // benchmarks that hold the file work of a run to account).
  uint64_t system_calls() const { return calls_; }

  // Free bytes on the file system that holds the directory (statvfs).
  uint64_t FreeBytes() const;

  // errno text of the last failed operation.
  const std::string& last_error() const { return last_error_; }

 private:
  std::string Join(std::string_view file) const;
  // Number of entries spelled `name` in any case; `found` gets the last one.
  int Lookup(std::string_view name, std::string& found) const;
  // Lists the directory into spellings_ unless it is unchanged since the
  // last listing (or `force`).
  void Rescan(bool force) const;
  bool EntryExists(const std::string& file) const;
  // After a change this object made to the directory (`added` now exists,
  // `removed` is gone; "" for none): the listing is brought up to date and
  // stamped again, so that the next lookup need not list the directory.
  void Noted(std::string_view added, std::string_view removed) const;
  // The file of that name opened read-only, or -1 (absent, two spellings,
  // or open failed) with last_error() set.
  int OpenForReading(std::string_view name) const;
  void SetError(std::string_view what) const;
  void Called(uint64_t n = 1) const { calls_ += n; }
  friend class GameFile;
  friend class ReplacementSet;

  // What stat says of the directory itself; any entry made, removed or
  // renamed changes it.
  struct DirStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtime_s = 0, mtime_ns = 0, ctime_s = 0, ctime_ns = 0;
    bool operator==(const DirStamp&) const = default;
  };

  std::string path_;
  mutable std::string last_error_;
  mutable uint64_t calls_ = 0;
  // The last listing: lower-case name -> on-disk spellings.
  mutable bool scanned_ = false;
  mutable DirStamp stamp_;
  mutable std::unordered_map<std::string, std::vector<std::string>> spellings_;
};

// ReplaceAll for several files at once, in steps, so that the waits for the
// disk come in one pass instead of two per file: Stage writes each file's
// new bytes to a temporary file and starts its write-back (the disk works
// while the next file is made); Sync waits for each; Commit renames each
// over its target; the directory's fsync (GameDir::SyncDirectory) then
// makes the renames durable. Whatever is staged and not committed is
// removed when the set goes.
class ReplacementSet {
 public:
  explicit ReplacementSet(GameDir& dir) : dir_(dir) {}
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;
  ~ReplacementSet();

  // Writes `bytes` to a temporary file for `name` (ReplaceAll's, or
  // `temp_name` in the directory), with the old file's mode and group.
  // Returns its index, or -1 (last_error() set, nothing left behind).
  int Stage(std::string_view name, std::span<const uint8_t> bytes, std::string_view temp_name = {});
  // Stage, but a file that already holds exactly `bytes` is kept as it is:
  // not written again, only synced with the set (kept(i)); a file left at
  // `temp_name` by an earlier run is then removed.
  int StageUnlessSame(std::string_view name, std::span<const uint8_t> bytes, std::string_view temp_name = {});
  // An existing file whose earlier writes must be durable with the set (its
  // write-back starts now). Returns its index for also_synced(), or -1 when
  // there is no such file.
  int AlsoSync(std::string_view name);
  // Whether Sync() synced AlsoSync file i.
  bool also_synced(int i) const { return i >= 0 && also_[static_cast<size_t>(i)].synced; }
  // fsyncs every staged file and every AlsoSync file. False when one
  // failed; a staged file that failed is dropped (ready(i) false).
  bool Sync();
  // Renames staged file i over its target; false when it cannot (it is
  // then dropped).
  bool Commit(int i);
  // Removes staged file i's temporary file; false when there was none.
  bool Drop(int i);
  // Staged, synced and not yet dropped or committed.
  bool ready(int i) const { return files_[static_cast<size_t>(i)].state == State::kSynced; }
  bool kept(int i) const { return files_[static_cast<size_t>(i)].kept; }
  int size() const { return static_cast<int>(files_.size()); }

 private:
  enum class State { kWritten, kSynced, kCommitted, kDropped };
  struct File {
    std::string target, temp;  // full paths
    std::string target_entry, temp_entry;
    int fd = -1;  // open from the write to the sync
    State state = State::kWritten;
    bool kept = false;  // the target already held the bytes: no temporary file
  };
  GameDir& dir_;
  std::vector<File> files_;
  struct Also {
    int fd = -1;  // open from AlsoSync to the sync
    bool synced = false;
  };
  std::vector<Also> also_;
};

// Lower-case ASCII copy.
std::string LowerName(std::string_view name);

// Available memory reported by the system, in bytes.
uint64_t AvailableMemoryBytes();

}  // namespace va
