/*
 * Runs a program on a pseudo-terminal and drives it through the master side. Send writes keys, and
 * ReadOutput alone takes in the output, adding its printable text to text_. The waits for text
 * search text_ and cut it off behind the match, while the settle calls watch bytes_read_ and
 * last_output_. WaitForExit collects the exit status and sets ended_, which tells the destructor
 * that no process is left to kill.
 */
#include "tests/support/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ox5 {

namespace {
using Clock = std::chrono::steady_clock;

// Stops at 0 because poll takes a negative timeout as waiting without end. Fractions are cut off,
// so less than a millisecond left counts as none.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}
}  // namespace

std::filesystem::path BuiltProgram(std::string_view name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                       const std::vector<std::string>& env) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The child leaves with _exit, so the exit handlers and stream buffers copied from the test
    // process do not run twice. WaitForExit reports 126 for a folder that cannot be entered and
    // 127 for a failed execv.
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // putenv keeps the pointer instead of a copy, which works because env outlives the execv.
    // Coming after the two setenv calls, env can override TERM and LANG.
    for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] has to be a path, and a relative one counts from
    // folder.
    execv(args[0], args.data());
    _exit(127);
  }
  // Non-blocking, so a full terminal input buffer makes write fail with EAGAIN and Send can go on
  // to drain the output.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    // Waiting after the kill keeps the ended child from staying behind as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProgram::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error(std::string("writing to the terminal: ") + std::strerror(errno));
    } else {
      ReadOutput(1);  // the program reads its keys only while its output can go somewhere
    }
  }
}

// Keeps the printable text of the output: an escape sequence (ESC then one character, a CSI
// sequence up to its final byte, an OSC string up to BEL) is left out.
void PtyProgram::ReadOutput(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return;
  char bytes[65536];
  const ssize_t n = read(master_, bytes, sizeof bytes);
  if (n > 0) {
    bytes_read_ += static_cast<std::size_t>(n);
    last_output_ = Clock::now();
  }
  for (ssize_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // escape_ lives across calls, so a sequence split between two reads is still left out. ESC [ 2
    // J runs through states 1, 2, 2 and back to 0. Control characters outside sequences are
    // dropped too, so texts of neighbouring lines join without a break.
    switch (escape_) {
      case 0:
        if (c == 0x1B) {
          escape_ = 1;
        } else if (c >= 0x20) {
          text_ += static_cast<char>(c);
        }
        break;
      case 1: escape_ = c == '[' ? 2 : c == ']' ? 3 : 0; break;
      case 2:
        if (c >= 0x40 && c <= 0x7E) escape_ = 0;
        break;
      default:
        if (c == 0x07) escape_ = 0;
        break;
    }
  }
}

void PtyProgram::WaitFor(std::string_view text, std::chrono::milliseconds timeout) { WaitForAny({text}, timeout); }

std::size_t PtyProgram::WaitForAny(const std::vector<std::string_view>& texts, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::size_t first_at = std::string::npos, found = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto at = text_.find(texts[i]);
      // npos is the largest value, so a text not found never wins. When two texts start at the
      // same place, the earlier in the list is kept.
      if (at < first_at) first_at = at, found = i;
    }
    if (first_at != std::string::npos) {
      // What follows the match stays for the next wait: after finding READY in "abcREADYxyz",
      // "xyz" is left.
      text_.erase(0, first_at + texts[found].size());
      return found;
    }
    if (MsLeft(deadline) == 0) {
      const std::string seen = text_.size() > 400 ? text_.substr(text_.size() - 400) : text_;
      throw std::runtime_error("the terminal never showed \"" + std::string(texts.front()) +
                               "\" (or the others looked for); last seen: " + seen);
    }
    ReadOutput(MsLeft(deadline));
  }
}

double PtyProgram::SendAndWaitFor(std::string_view bytes, std::string_view text, std::chrono::milliseconds timeout) {
  // Earlier output is forgotten, or an old copy of text would end the wait at once.
  text_.clear();
  const auto start = Clock::now();
  Send(bytes);
  WaitFor(text, timeout);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PtyProgram::Settle(std::chrono::milliseconds quiet) {
  // seen starts off different from bytes_read_ so that at least one read is tried; the loop ends
  // when a whole quiet period adds no byte.
  for (std::size_t seen = bytes_read_ + 1; seen != bytes_read_;) {
    seen = bytes_read_;
    ReadOutput(static_cast<int>(quiet.count()));
  }
}

double PtyProgram::SendAndSettle(std::string_view bytes, std::chrono::milliseconds quiet) {
  text_.clear();
  const auto start = Clock::now();
  // A program that draws nothing thus gives 0 ms. The quiet period at the end is not part of the
  // result either.
  last_output_ = start;
  Send(bytes);
  Settle(quiet);
  return std::chrono::duration<double, std::milli>(last_output_ - start).count();
}

int PtyProgram::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!ended_) {
    int status = 0;
    rusage usage{};
    // WNOHANG returns 0 while the program runs, and wait4 also hands over its resource usage when
    // it ends.
    const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      peak_rss_kib_ = usage.ru_maxrss;
      break;
    }
    if (MsLeft(deadline) == 0) throw std::runtime_error("the program did not end");
    ReadOutput(10);  // drain what it still draws, so that it can end
  }
  return status_;
}

}  // namespace ox5
