#pragma once
// The virtual PC a program runs on: screen, keyboard, drives and files, printer, speaker,
// clock and program start. A program gets one Pc and touches nothing else of the host.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"

namespace ox5 {

struct DateTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Thrown by Pc::RunProgram: the running program is replaced by another program file.
// main() catches it, restores the terminal and starts host_path in place of itself.
struct ProgramStart {
  std::string host_path;
};

// A print command that could not run or failed (not found, a non-zero exit status): error 25,
// with text naming the command and its status ("print command "lp" ended with status 127").
class PrinterCommandError : public FileError {
 public:
  explicit PrinterCommandError(const std::string& text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// LPT1. Bytes of one print job go to the configured file (appended) or command (one pipe per
// job); with no setting, to the file "LPT1.PRN" in the current working directory.
// Failures throw FileError with 24 (time-out), 25 (fault) or 27 (not ready / out of paper).
// A text printer is sent UTF-8 text instead: the CP437 characters converted, control codes
// left out (the printer codes of the options are not sent to it either).
// What a text printer, or a text file, is sent: the CP437 bytes as UTF-8, without the control
// codes; line feeds, tabs and form feeds stay, a carriage return goes.
std::string PrintedAsText(std::string_view bytes);

class Printer {
 public:
  explicit Printer(std::string target, bool text = false);
  ~Printer();
  void Print(std::string_view bytes);
  // A host name (UTF-8): itself on a text printer (HostTextInUtf8), its code-page form on any
  // other (HostTextInCp437).
  void PrintHostText(std::string_view host_text);
  void EndJob();  // closes the pipe or file of the job; the next Print starts a new one
  const std::string& target() const { return target_; }
  bool text() const { return text_; }
  // Bytes printed so far in this run (the headless front end reads them).
  const std::string& printed() const { return printed_; }

 private:
  struct Job;
  void Send(std::string_view bytes);  // to the job, started with the first bytes
  std::string target_;
  bool text_ = false;
  std::string printed_;
  std::unique_ptr<Job> job_;
};

class Pc {
 public:
  // program_dir: the host folder of the running program, where its sibling programs lie.
  Pc(Console& console, DriveMap drives, std::string program_dir);

  Video video;
  Dos dos;
  Printer printer;

  // Keyboard. These run the idle hooks first (pending catalog writes reach the disk) and show
  // the screen. They throw Terminated when the program must end. KeyWaiting never blocks, and
  // a headless program parks only in ReadKey and WaitKeyOrLocks: wait for a key with one of
  // them, never by polling.
  Key ReadKey();
  bool KeyWaiting();
  // Until a key is waiting (true) or the Caps/Num lock bits differ from lock_bits (false).
  bool WaitKeyOrLocks(std::uint8_t lock_bits);
  std::uint8_t LockBits();
  void AnimationFrame();  // show the cells now, briefly (one step of an animation)

  void Tone(double hz, double ticks);
  DateTime Now() const;
  void SetFixedClock(const DateTime& when);  // tests

  // Runs before every keyboard wait or poll; told which of the two it is.
  enum class Idle { kWait, kPoll };
  void AddIdleHook(std::function<void(Idle)> hook);

  // A program file "D:NAME.EXE" exists when drive D holds it (any case, with or without .EXE)
  // or when NAME is one of this system's own programs installed beside the running one.
  bool ProgramFileExists(std::string_view dos_path);
  // Replaces the running program by that program file: throws ProgramStart, or FileError 53.
  [[noreturn]] void RunProgram(std::string_view dos_path);

  Console& console() { return console_; }

  // A message for the terminal once the program's screen is gone (a failure that ends the
  // program): the front end writes it to standard error after giving the terminal back.
  void SetExitMessage(std::string text) { exit_message_ = std::move(text); }
  const std::string& exit_message() const { return exit_message_; }

 private:
  void RunIdleHooks(Idle idle);
  Console& console_;
  std::string program_dir_;
  std::vector<std::function<void(Idle)>> idle_hooks_;
  std::string exit_message_;
  bool clock_fixed_ = false;
  DateTime fixed_clock_;
};

}  // namespace ox5
