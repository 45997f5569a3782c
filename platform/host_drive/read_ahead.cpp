// The read-ahead of a host tree: worker threads take the first queued directory in the walk's
// order, open it relative to its parent, read its names and stat its entries.
#include "platform/host_drive/internal/read_ahead.h"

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
constexpr std::size_t kMaxAhead = 64;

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
  Jobs jobs = WithoutHandedOver(JobsBelow(place, listing, after));
  if (jobs.empty()) return;
  std::size_t added = 0;
  {
    const std::lock_guard lock(mutex_);
    added = EnqueueLocked(std::move(jobs));
  }
  if (added > 0) work_.notify_all();
}

ReadAhead::Jobs ReadAhead::JobsBelow(const Place& place, const HostDirectory& listing, std::string_view after) {
  Jobs jobs;
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    const HostEntry& e = listing.entries[i];
    if (e.type != DT_DIR || (!after.empty() && e.dos_name <= after)) continue;
    Order order = place.dos_path;
    order.push_back(e.dos_name);
    Job job{place.fd,    place.st,     JoinHost(place.host_path, e.host_name),
            e.host_name, std::nullopt, {place.st.st_dev, place.st.st_ino, e.host_name}};
    if (place.stats != nullptr && i < place.stats->size() && (*place.stats)[i].error == 0) {
      job.st = (*place.stats)[i].st;
    }
    jobs.emplace_back(std::move(order), std::move(job));
  }
  return jobs;
}

ReadAhead::Jobs ReadAhead::WithoutHandedOver(Jobs jobs) const {
  std::erase_if(jobs, [this](const auto& job) { return batch_.contains(job.second.key); });
  return jobs;
}

bool ReadAhead::BusyLocked(const Key& key) const { return std::find(busy_.begin(), busy_.end(), key) != busy_.end(); }

bool ReadAhead::FullLocked() const { return done_by_key_.size() + busy_.size() + handed_over_ >= max_ahead_; }

std::size_t ReadAhead::EnqueueLocked(Jobs jobs) {
  std::size_t added = 0;
  for (auto& [order, job] : jobs) {
    if (done_by_key_.contains(job.key) || queued_.contains(job.key) || BusyLocked(job.key)) continue;
    const auto [at, fresh] = queue_.try_emplace(std::move(order), std::move(job));
    if (!fresh) continue;
    queued_.emplace(at->second.key, at);
    ++added;
  }
  return added;
}

std::optional<ReadAhead::Directory> ReadAhead::Take(const struct stat& parent_st, const std::string& host_name) {
  const Key key{parent_st.st_dev, parent_st.st_ino, host_name};
  auto taken = batch_.find(key);
  if (taken == batch_.end() && !workers_.empty()) {
    std::unique_lock lock(mutex_);
    if (BusyLocked(key)) {
      awaited_ = key;
      done_.wait(lock, [&] { return !BusyLocked(key); });
      awaited_.reset();
    }
    // Everything read by now changes hands at once.
    const bool was_full = FullLocked();
    batch_.merge(done_by_key_);
    for (auto& [k, done] : done_by_key_) batch_.insert_or_assign(k, std::move(done));  // read again
    done_by_key_.clear();
    taken = batch_.find(key);
    std::optional<Job> job;
    Order order;
    if (const auto queued = queued_.find(key); taken == batch_.end() && queued != queued_.end()) {
      // The walk got there first: it reads the directory itself, as a worker would.
      order = queued->second->first;
      job = std::move(queued->second->second);
      queue_.erase(queued->second);
      queued_.erase(queued);
    }
    // The one taken now leaves the batch below.
    handed_over_ = batch_.size() - (taken == batch_.end() ? 0 : 1);
    const bool room = was_full && !FullLocked();
    lock.unlock();
    if (room) work_.notify_all();
    if (job) return ReadHere(*job, std::move(order), parent_st);
  }
  if (taken == batch_.end()) return std::nullopt;
  Done done = std::move(taken->second);
  batch_.erase(taken);
  // Workers that ran out of room hear of what the walk took at times, not only at the end of
  // a batch.
  if (handed_over_ >= batch_.size() + std::max<std::size_t>(max_ahead_ / 4, 1)) {
    std::unique_lock lock(mutex_);
    const bool was_full = FullLocked();
    handed_over_ = batch_.size();
    const bool room = was_full && !FullLocked();
    lock.unlock();
    if (room) work_.notify_all();
  }
  // The parent as it was when the name was looked up in it: the name still names the same
  // directory.
  if (!SameState(done.parent_st, parent_st)) return std::nullopt;
  return std::move(done.directory);
}

std::optional<ReadAhead::Directory> ReadAhead::ReadHere(const Job& job, Order order, const struct stat& parent_st) {
  std::optional<Done> done = ReadOne(job);
  if (!done) return std::nullopt;
  const Directory& d = done->directory;
  Jobs below = WithoutHandedOver(JobsBelow(Place{d.fd, d.st, job.host_path, std::move(order), &d.stats}, d.names, {}));
  std::size_t added = 0;
  {
    const std::lock_guard lock(mutex_);
    added = EnqueueLocked(std::move(below));
  }
  if (added > 0) work_.notify_all();
  if (!SameState(done->parent_st, parent_st)) return std::nullopt;
  return std::move(done->directory);
}

void ReadAhead::Drop() {
  batch_.clear();
  const std::lock_guard lock(mutex_);
  ++generation_;
  queue_.clear();
  queued_.clear();
  done_by_key_.clear();
  handed_over_ = 0;
}

// Reads one directory: nothing when it cannot be opened or read, or changed within moments (the
// walk then reads it itself and meets the failure, if any, as it would have).
std::optional<ReadAhead::Done> ReadAhead::ReadOne(const Job& job) {
  const timespec limit = SettleLimit();
  HostFd fd(openat(job.parent_fd->get(), job.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  Done done{job.parent_st, {}};
  Directory& d = done.directory;
  if (job.st) {
    d.st = *job.st;
  } else if (fstat(fd.get(), &d.st) != 0) {
    return std::nullopt;
  }
  if (!S_ISDIR(d.st.st_mode) || !Settled(d.st, limit)) return std::nullopt;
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

// A worker takes the lock twice a directory: to take its job, and to hand in what it read
// together with the jobs below it, which it makes beforehand.
void ReadAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] {
      return stopping_ || (!queue_.empty() && done_by_key_.size() + busy_.size() + handed_over_ < max_ahead_);
    });
    if (stopping_) return;
    auto first = queue_.begin();
    Order order = first->first;
    Job job = std::move(first->second);
    queued_.erase(job.key);
    queue_.erase(first);
    busy_.push_back(job.key);
    const std::uint64_t generation = generation_;
    lock.unlock();
    std::optional<Done> read = ReadOne(job);
    Jobs below;
    if (read) {
      const Directory& d = read->directory;
      below = JobsBelow(Place{d.fd, d.st, job.host_path, std::move(order), &d.stats}, d.names, {});
    }
    lock.lock();
    busy_.erase(std::find(busy_.begin(), busy_.end(), job.key));
    const bool awaited = awaited_ == job.key;
    if (read && generation == generation_) {
      if (EnqueueLocked(std::move(below)) > 0) work_.notify_all();
      done_by_key_.insert_or_assign(job.key, std::move(*read));
    }
    if (awaited) done_.notify_one();
  }
}

}  // namespace ox5
