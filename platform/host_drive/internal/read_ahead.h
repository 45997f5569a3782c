#pragma once
// Directories of a host tree read before the walk reaches them. A disk read searches one
// directory after another, depth first; while it works on what one search found, worker
// threads open, list and stat the directories below it in the same order, so that the
// search of each finds its system calls done. What was read ahead is a directory as it was
// moments before its search; the search takes it only while neither the directory nor its
// parent has changed since (their stat says so), and the entries' own stats are those of the
// moment they were read ahead.
#include <sys/stat.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/host_drive/internal/host_directories.h"

namespace ox5 {

// An entry's stat as the search would take it (a link followed, anything else not): error 0
// and st, or the errno of the failed call. Entries the search never stats have error -1.
struct EntryStat {
  int error = -1;
  struct stat st {};
};
// The stat of one entry of the directory dir_fd, as the search takes it.
EntryStat StatEntry(int dir_fd, const HostEntry& e);

class ReadAhead {
 public:
  // Starts the workers; none on a machine of one processor (then Take finds nothing).
  ReadAhead();
  ~ReadAhead();  // forgets everything and waits for the workers
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // A directory read ahead, with its descriptor, its stat when read, its names as the name
  // cache keeps them, and the stat of each entry in the order of its names.
  struct Directory {
    std::shared_ptr<const HostFd> fd;
    struct stat st {};
    HostDirectory names;
    std::vector<EntryStat> stats;
  };

  // A directory of the tree: its descriptor, stat and host path, and its DOS names from the
  // drive's root, which place it in the walk's order.
  // stats, when given, holds the stat of each entry of its listing, in the order of its names.
  struct Place {
    const std::shared_ptr<const HostFd>& fd;
    const struct stat& st;
    const std::string& host_path;
    std::vector<std::string> dos_path;
    const std::vector<EntryStat>* stats = nullptr;
  };
  // The directories of a listing of place (only those after the one named after, when given)
  // are read ahead, and those below them in turn. Nothing is read below a directory that
  // changed within moments, since a change in the same clock tick would not show in its stat.
  void Queue(const Place& place, const HostDirectory& listing, std::string_view after = {});
  // The directory host_name of the parent whose stat is parent_st, if it was queued while the
  // parent was as it is now, read: handed over once, with the directories below it queued.
  // One being read is waited for; one still waiting for a worker is read now. Every directory
  // read by then changes hands with it, so that the next ones are taken without the lock.
  // Queue, Take and Drop are called from the walk's thread only.
  std::optional<Directory> Take(const struct stat& parent_st, const std::string& host_name);
  // Forgets what was read ahead and not yet taken: the disk may change while nobody reads.
  void Drop();

 private:
  // The place of a directory: its parent's identity and its name there.
  using Key = std::tuple<dev_t, ino_t, std::string>;
  struct Job {
    std::shared_ptr<const HostFd> parent_fd;
    struct stat parent_st {};
    std::string host_path;  // of the directory to read
    std::string name;       // its name in the parent
    // Its stat, when its parent's read took it: taken before its names are read, so that a
    // change meanwhile shows when the walk compares it with the directory as it is then.
    std::optional<struct stat> st;
    Key key;  // {parent_st.st_dev, parent_st.st_ino, name}
  };
  // The walk's order: depth first, each directory's subdirectories by DOS name, which is the
  // order of their DOS paths compared name by name.
  using Order = std::vector<std::string>;
  using Jobs = std::vector<std::pair<Order, Job>>;
  struct Done {
    struct stat parent_st {};  // as it was when the directory's name was looked up in it
    Directory directory;
  };

  static std::optional<Done> ReadOne(const Job& job);
  // A directory the walk reached before any worker: read on the walk's thread.
  std::optional<Directory> ReadHere(const Job& job, Order order, const struct stat& parent_st);
  // The jobs for the directories of a listing, made without the lock.
  static Jobs JobsBelow(const Place& place, const HostDirectory& listing, std::string_view after);
  void Work();
  // Adds the jobs of directories not queued, read or being read already; the lock is held.
  // Returns how many were added.
  std::size_t EnqueueLocked(Jobs jobs);
  bool BusyLocked(const Key& key) const;
  // No room for more directories read and not yet taken.
  bool FullLocked() const;
  // Without the jobs of directories handed to the walk already: the walk's thread only.
  Jobs WithoutHandedOver(Jobs jobs) const;

  const std::size_t max_ahead_;  // directories read and not yet taken
  std::mutex mutex_;
  std::condition_variable work_;  // a job queued, room for a result, or the end
  std::condition_variable done_;  // a job the walk waits for finished
  std::map<Order, Job> queue_;
  std::map<Key, std::map<Order, Job>::iterator> queued_;  // each queued job in queue_
  std::vector<Key> busy_;
  std::map<Key, Done> done_by_key_;
  std::optional<Key> awaited_;    // the directory the walk waits for
  std::size_t handed_over_ = 0;   // in the walk's batch, as of its last look
  std::uint64_t generation_ = 0;  // counts the drops: a job of an earlier one is thrown away
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  // The walk's own: directories handed over in one batch, taken from it without the lock.
  std::map<Key, Done> batch_;
};

}  // namespace ox5
