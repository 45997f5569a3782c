/*
 * Signals become flags that ordinary code polls, and each one also puts a byte into a pipe so that
 * a wait on the read end wakes. CatchTerminalSignals saves the previous actions and must run
 * before ReleaseTerminalSignals, which puts them back.
 */
#include "platform/pc/terminal/internal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace ox5 {

namespace {

// Set by the signal handlers; the self-pipe wakes a keyboard wait.
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
int g_wake_pipe[2] = {-1, -1};

void OnSignal(int number) {
  // write may change errno under the code that the signal interrupted.
  const int saved_errno = errno;
  if (number == SIGWINCH) {
    g_resized = 1;
  } else if (g_end_signal == 0) {
    // The first ending signal stays: SIGTERM after SIGHUP still reports SIGHUP.
    g_end_signal = number;
  }
  if (g_wake_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t ignored = write(g_wake_pipe[1], "!", 1);
  }
  errno = saved_errno;
}

constexpr int kHandledSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGWINCH};

std::array<struct sigaction, std::size(kHandledSignals)> g_old_actions{};

}  // namespace

void CatchTerminalSignals() {
  // Non-blocking at both ends: a full pipe cannot hang the handler, and DrainWake stops once the
  // pipe is empty.
  if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wake_pipe[0] = g_wake_pipe[1] = -1;
  g_end_signal = 0;
  g_resized = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &action, &g_old_actions[i]);
}

void ReleaseTerminalSignals() {
  // Handlers go first, so that a later signal does not write to a closed descriptor.
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &g_old_actions[i], nullptr);
  for (int& fd : g_wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int EndSignal() { return g_end_signal; }

void EndAsOn(int number) {
  if (g_end_signal == 0) g_end_signal = number;
}

bool TakeResize() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

int WakeFd() { return g_wake_pipe[0]; }

void DrainWake() {
  char drain[64];
  while (read(g_wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace ox5
