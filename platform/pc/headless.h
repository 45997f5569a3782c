#pragma once
// The headless front end: a program runs in-process on its own thread against a Pc whose
// console is a key queue. When the program asks for a key and none is queued it parks, and
// the test goes on: it reads the cells, queues more keys and lets the program run to its next
// key wait. Nothing here sleeps or times anything, so every run is the same.
//
//   HeadlessSession s(drives, [](Pc& pc) { return ReadProgram(pc).Run(); });
//   s.Keys("X"); s.RunToInput();
//   EXPECT_EQ(s.Text(9, 23, 24), "Drive for OX5 programs..");
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/pc.h"

namespace ox5 {

struct ToneRecord {
  double hz;
  double ticks;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessSession {
 public:
  // The program runs on its own thread from the first RunToInput. The clock is fixed at
  // 1990-06-15 12:00:00 unless the test sets another.
  HeadlessSession(DriveMap drives, std::function<int(Pc&)> program, std::string program_dir = {});
  // Ends the program: a pending or later key read throws Terminated; then joins the thread.
  ~HeadlessSession();

  Pc& pc() { return *pc_; }

  // Queue keys: each byte of text as an ASCII key ("\r" is Enter, "\x1b" is Esc).
  void Keys(std::string_view text);
  void Key(ox5::Key key);
  void Extended(std::uint8_t scan) { Key(key::Extended(scan)); }
  // The keyboard's lock bits; a program parked in WaitKeyOrLocks wakes at the next RunToInput.
  void SetLockBits(std::uint8_t bits);

  // Runs the program until it waits for a key with none queued (and, in WaitKeyOrLocks, the
  // lock bits as it last saw them), or ends. An exception that escapes the program is
  // rethrown here.
  void RunToInput();
  // Keys(text), then RunToInput().
  void Type(std::string_view text);

  bool finished() const;
  int exit_status() const;  // the program's return value once finished
  // The program file the program asked to be replaced by (ProgramStart), if any.
  std::optional<std::string> started_program() const;

  // Reading the screen: CP437 bytes as they stand in the cells.
  std::string Text(int row, int col, int len) const;
  std::string Row(int row) const;
  std::uint8_t Attr(int row, int col) const;
  int cursor_row() const;
  int cursor_col() const;
  bool cursor_visible() const;
  // All 25 rows as UTF-8 text joined by "\n" (for failure messages and snapshots).
  std::string Screen() const;

  const std::vector<ToneRecord>& tones() const;
  std::string printed() const;  // every byte sent to the printer
  // How many times the program waited for or polled the keyboard.
  int key_waits() const;

 private:
  class Queue;
  std::unique_ptr<Queue> queue_;
  std::unique_ptr<Pc> pc_;
  std::function<int(Pc&)> program_;
  std::thread thread_;
};

}  // namespace ox5
