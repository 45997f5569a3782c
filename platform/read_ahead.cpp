// The read-ahead of a host tree: worker threads take the first queued directory in the walk's
// order, open it relative to its parent, read its names and stat its entries.
#include "platform/read_ahead.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>

namespace ox5 {

namespace {

// How far the workers may run ahead of the walk, in directories read and not yet taken: each
// holds a descriptor, and memory for its entries. At most a quarter of the descriptors the
// process may have, so that the program's own opens never run out for it.
constexpr std::size_t kMaxAhead = 128;

std::size_t MaxAhead() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return kMaxAhead;
  return std::min<std::size_t>(kMaxAhead, files.rlim_cur / 4);
}
// More workers than this gain nothing: the walk itself then becomes the slowest part.
constexpr unsigned kMaxWorkers = 3;

}  // namespace

// A link is followed, since a link to a file lists as the file; devices, FIFOs and sockets are
// never listed, so never looked at.
EntryStat StatEntry(int dir_fd, const HostEntry& e) {
  EntryStat s;
  if (e.type != DT_DIR && e.type != DT_REG && e.type != DT_LNK) return s;
  const int flags = e.type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
  s.error = fstatat(dir_fd, e.host_name.c_str(), &s.st, flags) == 0 ? 0 : errno;
  return s;
}

// The workers start with every signal blocked, so that the handlers run on the program's
// thread; a machine that cannot start one more thread gets fewer workers.
ReadAhead::ReadAhead() : max_ahead_(MaxAhead()) {
  const unsigned processors = std::thread::hardware_concurrency();
  const unsigned count = processors > 1 ? std::min(processors - 1, kMaxWorkers) : 0;
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  try {
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ReadAhead::Queue(const Place& place, const HostDirectory& listing, std::string_view after) {
  if (workers_.empty() || !Settled(place.st, SettleLimit())) return;
  {
    const std::lock_guard lock(mutex_);
    QueueLocked(place, listing, after);
  }
  work_.notify_all();
}

void ReadAhead::QueueLocked(const Place& place, const HostDirectory& listing,
                            std::string_view after) {
  Order order = place.dos_path;
  order.emplace_back();
  for (const HostEntry& e : listing.entries) {
    if (e.type != DT_DIR || (!after.empty() && e.dos_name <= after)) continue;
    Job job{place.fd, place.st, JoinHost(place.host_path, e.host_name), e.host_name};
    const Key key = job.key();
    if (done_by_key_.contains(key) || std::find(busy_.begin(), busy_.end(), key) != busy_.end()) {
      continue;
    }
    order.back() = e.dos_name;
    queue_.try_emplace(order, std::move(job));
  }
}

std::optional<ReadAhead::Directory> ReadAhead::Take(const struct stat& parent_st,
                                                    const std::string& host_name) {
  const Key key{parent_st.st_dev, parent_st.st_ino, host_name};
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return std::find(busy_.begin(), busy_.end(), key) == busy_.end(); });
  std::optional<Done> done;
  bool queued_more = false;
  if (const auto found = done_by_key_.find(key); found != done_by_key_.end()) {
    done = std::move(found->second);
    done_by_key_.erase(found);
  } else if (const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                              [&](const auto& q) { return q.second.key() == key; });
             queued != queue_.end()) {
    // The walk got there first: it reads the directory itself, as a worker would.
    const Order order = queued->first;
    const Job job = std::move(queued->second);
    queue_.erase(queued);
    lock.unlock();
    done = ReadOne(job);
    lock.lock();
    if (done) {
      QueueLocked(Place{done->directory.fd, done->directory.st, job.host_path, order},
                  done->directory.names, {});
      queued_more = true;
    }
  }
  lock.unlock();
  if (queued_more) {
    work_.notify_all();
  } else if (done) {
    work_.notify_one();  // room for one more
  }
  // The parent as it was when the name was looked up in it: the name still names the same
  // directory.
  if (!done || !SameState(done->parent_st, parent_st)) return std::nullopt;
  return std::move(done->directory);
}

void ReadAhead::Drop() {
  const std::lock_guard lock(mutex_);
  ++generation_;
  queue_.clear();
  done_by_key_.clear();
}

// Reads one directory: nothing when it cannot be opened or read, or changed within moments (the
// walk then reads it itself and meets the failure, if any, as it would have).
std::optional<ReadAhead::Done> ReadAhead::ReadOne(const Job& job) {
  const timespec limit = SettleLimit();
  HostFd fd(openat(job.parent_fd->get(), job.name.c_str(),
                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  Done done{job.parent_st, {}};
  Directory& d = done.directory;
  if (fstat(fd.get(), &d.st) != 0 || !Settled(d.st, limit)) return std::nullopt;
  try {
    d.names = ReadHostDirectory(job.host_path, fd.get());
    d.stats.reserve(d.names.entries.size());
    for (const HostEntry& e : d.names.entries) d.stats.push_back(StatEntry(fd.get(), e));
    d.fd = std::make_shared<const HostFd>(std::move(fd));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return done;
}

void ReadAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] {
      return stopping_ || (!queue_.empty() && done_by_key_.size() + busy_.size() < max_ahead_);
    });
    if (stopping_) return;
    auto first = queue_.begin();
    const Order order = first->first;
    const Job job = std::move(first->second);
    queue_.erase(first);
    const Key key = job.key();
    busy_.push_back(key);
    const std::uint64_t generation = generation_;
    lock.unlock();
    std::optional<Done> read = ReadOne(job);
    lock.lock();
    busy_.erase(std::find(busy_.begin(), busy_.end(), key));
    if (read && generation == generation_) {
      const Directory& d = read->directory;
      QueueLocked(Place{d.fd, d.st, job.host_path, order}, d.names, {});
      done_by_key_.insert_or_assign(key, std::move(*read));
      work_.notify_all();
    }
    done_.notify_all();
  }
}

}  // namespace ox5
