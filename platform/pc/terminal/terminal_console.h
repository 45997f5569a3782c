#pragma once
// The terminal front end: the 80 x 25 cells drawn at the top left of the terminal with
// ncursesw, keys read as bytes and decoded. The terminal is refreshed when the program waits
// for or polls the keyboard, or shows an animation frame; and by a drawing thread of the front
// end when output has waited for more than a few tens of milliseconds without one of those
// (a text printed before long work).
#include <memory>

#include "platform/pc/console.h"

namespace ox5 {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal. Throws std::runtime_error when standard input and output are
  // not a terminal.
  TerminalConsole();
  ~TerminalConsole() override;  // gives the terminal back if Restore has not
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // A hang-up or termination signal makes these throw Terminated.
  Key WaitKey(const Video& video) override;
  bool KeyWaiting(const Video& video) override;
  bool WaitKeyOrLocks(const Video& video, std::uint8_t lock_bits) override;
  void AnimationFrame(const Video& video) override;
  std::uint8_t LockBits() override;
  void Tone(double hz, double ticks) override;

  // Gives the terminal back as it was. With a last screen, its text is printed after the
  // program's screen is gone, so that it stays readable in the shell's scroll-back.
  void Restore(const Video* last_screen);
  // The signal that ended the program (SIGHUP, SIGTERM, ...), 0 when none did.
  int signal_number() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ox5
