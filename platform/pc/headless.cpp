/*
 * Runs a program on its own thread and passes control between it and the test through one mutex,
 * one condition variable and the running flag. The test queues keys and lock bits under the mutex;
 * RunToInput starts or wakes the program, then blocks until the program clears running by parking
 * in a key wait or by finishing. The exit status, an escaped exception or a requested program file
 * come back through the queue. Screen and printer reads go to the Pc without the mutex, so they
 * belong between RunToInput calls.
 */
#include "platform/pc/headless.h"

#include <utility>

#include "platform/codepage/cp437.h"

namespace ox5 {

// The console of a headless session, and the hand-over between the test's thread and the
// program's: exactly one of them runs at a time. The program runs while `running` is set; it
// clears it when it parks on an empty key queue or ends, and the test's thread goes on.
class HeadlessSession::Queue : public Console {
 public:
  // Terminating is checked before the queue, so a session being destroyed throws even with keys
  // left. key_waits grows once per call, however often the loop turns.
  ox5::Key WaitKey(const Video&) override {
    std::unique_lock lock(mutex);
    ++key_waits;
    for (;;) {
      if (terminating) throw Terminated();
      if (!keys.empty()) {
        const ox5::Key key = keys.front();
        keys.pop_front();
        return key;
      }
      running = false;
      changed.notify_all();
      // A lock change does not end this wait: RunToInput with no key queued finds Wakes() false
      // and leaves the program parked.
      changed.wait(lock, [this] { return terminating || (running && !keys.empty()); });
    }
  }

  bool WaitKeyOrLocks(const Video&, std::uint8_t shown_locks) override {
    std::unique_lock lock(mutex);
    ++key_waits;
    for (;;) {
      if (terminating) throw Terminated();
      if (!keys.empty()) return true;
      if ((lock_bits & key::kLockKeyBits) != (shown_locks & key::kLockKeyBits)) return false;
      // Tells Wakes() which locks this wait compares against. With no key queued, shown 0x00 and
      // set 0x40 differ, so RunToInput resumes the loop, which then returns false.
      parked_locks = shown_locks;
      running = false;
      changed.notify_all();
      changed.wait(lock, [this] { return terminating || running; });
      parked_locks.reset();
    }
  }

  // Whether the program parks where new keys, or a change of the lock bits, wake it.
  bool Wakes() const {
    // The caller must hold the mutex: it is not recursive, so locking it here again would deadlock
    // RunToInput.
    if (finished) return false;
    if (!keys.empty()) return true;
    return parked_locks && (lock_bits & key::kLockKeyBits) != (*parked_locks & key::kLockKeyBits);
  }

  bool KeyWaiting(const Video&) override {
    std::lock_guard lock(mutex);
    // A poll is counted but does not park, so RunToInput stays blocked until the program makes a
    // blocking key wait or ends.
    ++key_waits;
    if (terminating) throw Terminated();
    return !keys.empty();
  }

  void AnimationFrame(const Video&) override {}

  std::uint8_t LockBits() override {
    std::lock_guard lock(mutex);
    return lock_bits;
  }

  void Tone(double hz, double ticks) override {
    std::lock_guard lock(mutex);
    tones.push_back(ToneRecord{hz, ticks});
  }

  void Finish(int status, std::exception_ptr failure, std::optional<std::string> program) {
    std::lock_guard lock(mutex);
    exit_status = status;
    error = std::move(failure);
    started_program = std::move(program);
    finished = true;
    running = false;
    changed.notify_all();
  }

  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<ox5::Key> keys;
  bool started = false;
  bool running = false;
  bool finished = false;
  bool terminating = false;
  int exit_status = 0;
  int key_waits = 0;
  std::uint8_t lock_bits = 0;
  std::optional<std::uint8_t> parked_locks;  // the locks shown when parked in WaitKeyOrLocks
  std::exception_ptr error;
  std::optional<std::string> started_program;
  std::vector<ToneRecord> tones;
};

namespace {
DriveMap HeadlessDrives(DriveMap drives) {
  // Printed bytes are recorded; with no printer set they go nowhere else.
  if (drives.printer.empty()) drives.printer = "/dev/null";
  return drives;
}
}  // namespace

// The header declares queue_ before pc_, and that order must stay, since Pc's constructor is
// handed *queue_.
HeadlessSession::HeadlessSession(DriveMap drives, std::function<int(Pc&)> program, std::string program_dir)
    : queue_(std::make_unique<Queue>()),
      pc_(std::make_unique<Pc>(*queue_, HeadlessDrives(std::move(drives)), std::move(program_dir))),
      program_(std::move(program)) {
  pc_->SetFixedClock(DateTime{1990, 6, 15, 12, 0, 0});
}

HeadlessSession::~HeadlessSession() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->terminating = true;
    queue_->changed.notify_all();
  }
  // The lock is released by now, because the program's thread must retake the mutex to leave its
  // wait and unwind.
  if (thread_.joinable()) thread_.join();
}

void HeadlessSession::Keys(std::string_view text) {
  std::lock_guard lock(queue_->mutex);
  // A zero byte would become Key{0, 0}, which counts as an extended key.
  for (char c : text) queue_->keys.push_back(key::Ascii(static_cast<std::uint8_t>(c)));
}

void HeadlessSession::Key(ox5::Key key) {
  std::lock_guard lock(queue_->mutex);
  queue_->keys.push_back(key);
}

void HeadlessSession::SetLockBits(std::uint8_t bits) {
  std::lock_guard lock(queue_->mutex);
  queue_->lock_bits = bits;
}

void HeadlessSession::RunToInput() {
  std::unique_lock lock(queue_->mutex);
  if (!queue_->started) {
    queue_->started = true;
    // Set before the thread exists; otherwise the wait below could find running false and return
    // before the program ran.
    queue_->running = true;
    thread_ = std::thread([this] {
      int status = 0;
      std::exception_ptr failure;
      std::optional<std::string> program;
      try {
        status = program_(*pc_);
      } catch (const ProgramStart& start) {
        program = start.host_path;
      } catch (...) {
        failure = std::current_exception();
      }
      queue_->Finish(status, std::move(failure), std::move(program));  // the thread keeps no share of it
    });
  } else if (queue_->Wakes()) {
    queue_->running = true;
    queue_->changed.notify_all();
  }
  queue_->changed.wait(lock, [this] { return !queue_->running; });
  // The exchange clears the error, so it is rethrown once; later calls find finished set and
  // return at once.
  if (queue_->error) std::rethrow_exception(std::exchange(queue_->error, nullptr));
}

void HeadlessSession::Type(std::string_view text) {
  Keys(text);
  RunToInput();
}

bool HeadlessSession::finished() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->finished;
}

int HeadlessSession::exit_status() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->exit_status;
}

std::optional<std::string> HeadlessSession::started_program() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->started_program;
}

std::string HeadlessSession::Text(int row, int col, int len) const { return pc_->video.Text(row, col, len); }

std::string HeadlessSession::Row(int row) const { return pc_->video.Row(row); }

std::uint8_t HeadlessSession::Attr(int row, int col) const { return pc_->video.AttrAt(row, col); }

int HeadlessSession::cursor_row() const { return pc_->video.cursor_row(); }
int HeadlessSession::cursor_col() const { return pc_->video.cursor_col(); }
bool HeadlessSession::cursor_visible() const { return pc_->video.cursor_visible(); }

std::string HeadlessSession::Screen() const {
  std::string screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) screen += '\n';
    screen += Cp437ToUtf8(pc_->video.Row(row));
  }
  return screen;
}

// Hands out the live vector, not a copy, so tones played in a later run show up in it.
const std::vector<ToneRecord>& HeadlessSession::tones() const { return queue_->tones; }

std::string HeadlessSession::printed() const { return pc_->printer.printed(); }

int HeadlessSession::key_waits() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->key_waits;
}

}  // namespace ox5
