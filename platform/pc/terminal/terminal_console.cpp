// The terminal as the PC's console. Apart from it: how the cells look in curses
// (curses_cells.cpp), the signals it catches (terminal_signals.cpp) and the terminal type
// (terminal_type.cpp). What stays here stays together because it shares one state under one
// lock: the key waits and polls that read the keyboard and draw, the drawing thread that draws
// output which waited, and the speaker, whose bell is a curses call too.
#define NCURSES_WIDECHAR 1
#include "platform/pc/terminal/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/codepage/cp437.h"
#include "platform/pc/key_decoder.h"
#include "platform/pc/terminal/internal/curses_cells.h"
#include "platform/pc/terminal/internal/terminal_signals.h"
#include "platform/pc/terminal/terminal_type.h"

namespace ox5 {

namespace {

// Polls redraw at most this often, so that a long operation is not slowed by the terminal.
constexpr auto kPollRedrawInterval = std::chrono::milliseconds(30);
// A poll asks the terminal for input at most this often: long work polls at every line or
// directory, and a system call each time would cost more than the work. Esc, Ctrl-C and the
// pause key are still seen within a few milliseconds.
constexpr auto kInputCheckInterval = std::chrono::milliseconds(5);
// While typed-ahead keys wait, a key wait hands the next one over without drawing, unless the
// terminal has not been drawn for this long: paging through a catalog at key repeat then
// costs one frame per interval instead of one per key.
constexpr auto kTypedAheadRedraw = std::chrono::milliseconds(40);
// Output that has waited this long for a keyboard wait or poll is drawn by the drawing thread,
// so that a text printed before long work ("Searching...") is seen while the work runs.
constexpr auto kWaitingOutput = std::chrono::milliseconds(40);
// How often the drawing thread looks for waiting output.
constexpr auto kWaitingOutputCheck = std::chrono::milliseconds(20);
// An animation step stays on the screen this long.
constexpr auto kAnimationFrame = std::chrono::milliseconds(12);
// Where the lock keys can be read, a wait looks at them this often: pressing one sends nothing.
constexpr int kLockPoll_ms = 100;
// Tones closer together than this ring the bell once.
constexpr auto kBellInterval = std::chrono::milliseconds(250);

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool CodesetIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// OX5_ASCII (any value but "" and "0") asks for the ASCII look-alikes whatever the locale, for
// a terminal or font that cannot draw the box characters.
bool AsciiAskedFor() {
  const char* value = std::getenv("OX5_ASCII");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// The user's character set when it is UTF-8; else a UTF-8 one, when the system has one.
// False when glyphs must be drawn as ASCII look-alikes. Only the character type is taken
// from the user: numbers are written and read the same way in every locale.
bool ChooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (CodesetIsUtf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) && CodesetIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "C");
  return false;
}

}  // namespace

struct TerminalConsole::State {
  SCREEN* screen = nullptr;
  bool active = false;
  bool utf8 = true;
  bool alternate_screen = false;  // the terminal keeps the shell's text apart from ours
  bool lock_leds_readable = true;
  bool tone_device = true;
  int signal_number = 0;

  // What the terminal shows now, to redraw only changed cells.
  std::array<Cell, kScreenRows * kScreenCols> shown{};
  HostTextRows shown_host_texts{};  // the host text drawn over each row, col 0 for none
  bool shown_valid = false;
  static constexpr int kCursorUnknown = -2;
  int shown_cursor = -1;  // row * 100 + col, -1 for hidden, kCursorUnknown to set it afresh
  bool shown_tall = false;
  std::atomic<bool> too_small_shown = false;
  std::atomic<bool> too_small = false;  // the terminal was smaller than 80 x 25 at the last draw
  std::atomic<std::int64_t> last_draw_ms = 0;
  std::int64_t last_input_check_ms = 0;  // the program's thread only

  // Everything that talks to curses holds this: the program's thread at its waits and the
  // drawing thread when output has waited.
  std::mutex curses_mutex;
  const Video* program_screen = nullptr;  // the program's screen, known from its first wait
  std::uint64_t drawn_version = 0;
  std::thread drawer;
  std::mutex drawer_mutex;
  std::condition_variable drawer_wake;
  bool drawer_stop = false;
  std::chrono::steady_clock::time_point last_bell{};

  std::optional<CursesCells> cells;  // made once the terminal's colours are known

  KeyDecoder decoder;
  std::deque<Key> ready;

  void CheckSignals() {
    if (EndSignal() != 0) {
      signal_number = EndSignal();
      throw Terminated();
    }
  }

  bool TooSmall() const { return too_small; }

  void HandleResize() {
    if (!TakeResize()) return;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resizeterm(size.ws_row, size.ws_col);
    clear();
    shown_valid = false;
    too_small_shown = false;
  }

  void DrawTooSmall() {
    if (too_small_shown) return;
    erase();
    const std::string lines[] = {
        "Please enlarge the terminal to at least 80 x 25.",
        "It is now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
    };
    for (int i = 0; i < 2 && i < LINES; ++i) mvaddnstr(i, 0, lines[i].c_str(), COLS);
    curs_set(0);
    refresh();
    too_small_shown = true;
    shown_valid = false;
    shown_cursor = kCursorUnknown;  // shown again with the program's screen
  }

  void Draw(const Video& program_video) {
    const std::lock_guard lock(curses_mutex);
    program_screen = &program_video;
    DrawLocked(program_video);
  }

  // Draws the screen as it stands; curses_mutex is held.
  void DrawLocked(const Video& program_video) {
    last_draw_ms = NowMs();
    HandleResize();
    too_small = LINES < kScreenRows || COLS < kScreenCols;
    if (too_small) {
      DrawTooSmall();
      return;
    }
    too_small_shown = false;
    const VideoSnapshot video = program_video.Snapshot();
    drawn_version = video.version;
    bool changed = !shown_valid;
    for (int row = 1; row <= kScreenRows; ++row) {
      // A row with a host text is drawn whole when the text or any cell of the row changed;
      // once the text has gone, every cell of the row is drawn again.
      const HostTextOverlay* host = utf8 ? video.HostTextAt(row) : nullptr;
      HostTextOverlay& drawn_host = shown_host_texts[static_cast<std::size_t>(row - 1)];
      const bool host_changed = host ? !(drawn_host == *host) : drawn_host.col != 0;
      if (host_changed) drawn_host = host ? *host : HostTextOverlay{};
      Cell* shown_row = &shown[static_cast<std::size_t>((row - 1) * kScreenCols)];
      const Cell* row_cells = &video.At(row, 1);
      if (host) {
        if (shown_valid && !host_changed && std::equal(row_cells, row_cells + kScreenCols, shown_row)) continue;
        cells->DrawRowWithHostText(video, row, *host);
        std::copy(row_cells, row_cells + kScreenCols, shown_row);
        changed = true;
        continue;
      }
      for (int col = 1; col <= kScreenCols; ++col) {
        const Cell& cell = video.At(row, col);
        Cell& was = shown_row[col - 1];
        if (shown_valid && !host_changed && was == cell) continue;
        cells->Draw(row, col, cell);
        was = cell;
        changed = true;
      }
    }
    shown_valid = true;
    const int cursor = video.cursor_visible ? video.cursor_row * 100 + video.cursor_col : -1;
    const bool tall = video.cursor_shape == CursorShape::kTall;
    if (cursor != shown_cursor || tall != shown_tall) {
      curs_set(cursor < 0 ? 0 : (tall ? 2 : 1));
      shown_cursor = cursor;
      shown_tall = tall;
      changed = true;
    }
    move(video.cursor_row - 1, video.cursor_col - 1);
    if (changed) refresh();
  }

  // The drawing thread: output that has waited since the last draw is drawn, at most once
  // every kWaitingOutput, so that printing in a loop stays batched.
  void DrawWaitingOutput() {
    std::unique_lock wait_lock(drawer_mutex);
    while (!drawer_wake.wait_for(wait_lock, kWaitingOutputCheck, [this] { return drawer_stop; })) {
      const std::lock_guard lock(curses_mutex);
      if (program_screen == nullptr || program_screen->version() == drawn_version) continue;
      if (NowMs() - last_draw_ms < kWaitingOutput.count()) continue;
      DrawLocked(*program_screen);
    }
  }

  // Started with every signal blocked, so that the handlers run on the program's thread.
  void StartDrawer() {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    drawer = std::thread([this] { DrawWaitingOutput(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

  void StopDrawer() {
    if (!drawer.joinable()) return;
    {
      const std::lock_guard lock(drawer_mutex);
      drawer_stop = true;
    }
    drawer_wake.notify_all();
    drawer.join();
  }

  // Reads what the terminal has sent, waiting up to timeout_ms (-1: until something comes).
  void ReadInput(int timeout_ms) {
    last_input_check_ms = NowMs();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
    const int n = poll(fds, 2, timeout_ms);
    if (n > 0 && (fds[1].revents & POLLIN)) DrainWake();
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char bytes[256];
      const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
      if (got > 0) {
        decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), NowMs());
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone away: end as on a hang-up.
        EndAsOn(SIGHUP);
      }
    }
    // Keys pressed while the enlarge request is shown are dropped: the user cannot see what
    // they would do behind it.
    while (auto key = decoder.Next(NowMs())) {
      if (!too_small_shown) ready.push_back(*key);
    }
  }

  // True when a key typed ahead can be handed over without a frame first: keys are waiting
  // (those the terminal has sent are read without waiting) and the last frame is recent.
  // The drawing thread draws the screen within kWaitingOutput all the same.
  bool TypedAheadKey() {
    if (ready.empty()) ReadInput(0);
    return !ready.empty() && !TooSmall() && NowMs() - last_draw_ms < kTypedAheadRedraw.count();
  }
};

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) throw std::runtime_error("this program needs a terminal");
  State& s = *state_;
  s.utf8 = ChooseUtf8Locale() && !AsciiAskedFor();
  const std::string type = ChooseTerminalType();
  s.screen = newterm(type.c_str(), stdout, stdin);
  if (!s.screen) throw std::runtime_error("the terminal type \"" + type + "\" cannot be used");
  set_term(s.screen);
  s.active = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  const char* smcup = tigetstr("smcup");
  s.alternate_screen = smcup != nullptr && smcup != reinterpret_cast<char*>(-1) && *smcup;
  const bool colour = has_colors();
  if (colour) start_color();
  s.cells.emplace(s.utf8, colour);

  CatchTerminalSignals();
  erase();
  refresh();
  s.StartDrawer();
}

TerminalConsole::~TerminalConsole() { Restore(nullptr); }

void TerminalConsole::Restore(const Video* last_screen) {
  State& s = *state_;
  if (!s.active) return;
  s.active = false;
  s.StopDrawer();
  // Without an alternate screen the last screen stays where it is drawn: it is drawn now,
  // since the program may have ended without a key wait after its last lines.
  if (last_screen && !s.alternate_screen) {
    s.DrawLocked(*last_screen);
    if (!s.TooSmall()) {
      move(kScreenRows - 1, 0);
      refresh();
    }
  }
  endwin();
  delscreen(s.screen);
  s.screen = nullptr;
  ReleaseTerminalSignals();
  // Without an alternate screen the program's last screen is still there to read.
  if (!last_screen || !s.alternate_screen) return;
  int first = kScreenRows + 1, last = 0;
  std::string rows[kScreenRows];
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string bytes = last_screen->Row(row);
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) bytes.pop_back();
    if (bytes.empty()) continue;
    first = std::min(first, row);
    last = row;
    if (s.utf8) {
      rows[row - 1] = Cp437ToUtf8(bytes);
    } else {
      for (char& c : bytes) c = Cp437ToAscii(static_cast<std::uint8_t>(c));
      rows[row - 1] = bytes;
    }
  }
  for (int row = first; row <= last; ++row) std::printf("%s\n", rows[row - 1].c_str());
  std::fflush(stdout);
}

int TerminalConsole::signal_number() const { return state_->signal_number; }

Key TerminalConsole::WaitKey(const Video& video) {
  State& s = *state_;
  for (;;) {
    s.CheckSignals();
    if (!s.TypedAheadKey()) s.Draw(video);
    if (!s.ready.empty() && !s.TooSmall()) {
      const Key key = s.ready.front();
      s.ready.pop_front();
      return key;
    }
    s.ReadInput(s.decoder.TimeoutIn_ms(NowMs()));
  }
}

bool TerminalConsole::WaitKeyOrLocks(const Video& video, std::uint8_t lock_bits) {
  State& s = *state_;
  for (;;) {
    s.CheckSignals();
    if (!s.TypedAheadKey()) s.Draw(video);
    if (!s.ready.empty() && !s.TooSmall()) return true;
    if ((LockBits() ^ lock_bits) & key::kLockKeyBits) return false;
    int timeout_ms = s.decoder.TimeoutIn_ms(NowMs());
    if (s.lock_leds_readable) timeout_ms = timeout_ms < 0 ? kLockPoll_ms : std::min(timeout_ms, kLockPoll_ms);
    s.ReadInput(timeout_ms);
  }
}

bool TerminalConsole::KeyWaiting(const Video& video) {
  State& s = *state_;
  s.CheckSignals();
  const std::int64_t now = NowMs();
  if (now - s.last_draw_ms >= kPollRedrawInterval.count()) s.Draw(video);
  if (s.ready.empty() && now - s.last_input_check_ms >= kInputCheckInterval.count()) s.ReadInput(0);
  s.CheckSignals();
  return !s.ready.empty() && !s.TooSmall();
}

void TerminalConsole::AnimationFrame(const Video& video) {
  State& s = *state_;
  s.CheckSignals();
  s.Draw(video);
  if (!s.TooSmall())
    usleep(static_cast<useconds_t>(std::chrono::duration_cast<std::chrono::microseconds>(kAnimationFrame).count()));
}

std::uint8_t TerminalConsole::LockBits() {
  State& s = *state_;
  if (!s.lock_leds_readable) return 0;
  // Only the Linux console can tell the lock states; elsewhere they read as off.
  char flags = 0;
  if (ioctl(STDIN_FILENO, KDGKBLED, &flags) != 0) {
    s.lock_leds_readable = false;
    return 0;
  }
  return static_cast<std::uint8_t>(((flags & K_CAPSLOCK) ? key::kCapsLockBit : 0) |
                                   ((flags & K_NUMLOCK) ? key::kNumLockBit : 0));
}

void TerminalConsole::Tone(double hz, double ticks) {
  State& s = *state_;
  if (hz <= 0 || ticks <= 0) return;
  // The Linux console has a speaker of its own: the tone at its pitch and length.
  if (s.tone_device) {
    const auto duration_ms = static_cast<unsigned long>(ticks * 1000 / 18.2);
    const auto period = static_cast<unsigned long>(1193180 / hz);
    if (ioctl(STDOUT_FILENO, KDMKTONE, (duration_ms << 16) | (period & 0xFFFF)) == 0) return;
    s.tone_device = false;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - s.last_bell < kBellInterval) return;
  s.last_bell = now;
  const std::lock_guard lock(s.curses_mutex);
  beep();
}

}  // namespace ox5
