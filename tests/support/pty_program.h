#pragma once
// One of the built programs run on its real terminal front end, in a pseudo-terminal of
// 80 x 25, for the end-to-end benchmarks: keys are sent as the terminal's bytes and the time
// to the finished screen is read from what the program draws.
//
//   PtyProgram cat({BuiltProgram("ox5-cat")}, work_folder, {"HOME=" + home});
//   cat.WaitFor("Desired length");
//   const double ms = cat.SendAndWaitFor(keys, "LAST RECORD");
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ox5 {

// The host path of a program built beside the running binary (the build's bin folder).
std::filesystem::path BuiltProgram(std::string_view name);

class PtyProgram {
 public:
  // Starts argv[0] with the arguments argv[1...] in folder, its environment the caller's with
  // env ("NAME=value") added, TERM=xterm-256color and LANG=C.UTF-8. Throws std::runtime_error
  // when it cannot start.
  PtyProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder,
             const std::vector<std::string>& env = {});
  ~PtyProgram();  // kills the program when it still runs
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void Send(std::string_view bytes);
  // Reads the program's output until text shows in it, the escape sequences left out; throws
  // std::runtime_error (with the text seen last) when timeout passes first. Only output since
  // the last wait counts.
  void WaitFor(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Like WaitFor, for the first of several texts to show: its index in texts.
  std::size_t WaitForAny(const std::vector<std::string_view>& texts,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Sends the bytes and waits for text: the milliseconds from the first byte sent to the text.
  double SendAndWaitFor(std::string_view bytes, std::string_view text,
                        std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Reads the program's output until none has come for quiet (a field has opened and waits).
  void Settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(40));
  // Sends the bytes and reads the output until none has come for quiet: the milliseconds from
  // the first byte sent to the last byte drawn (the finished screen).
  double SendAndSettle(std::string_view bytes, std::chrono::milliseconds quiet = std::chrono::milliseconds(250));
  // Waits for the program to end: its exit status (128 + signal when a signal ended it).
  int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // The text of the output since the last wait (escape sequences left out), for messages.
  const std::string& Seen() const { return text_; }
  // The program's peak resident memory in KiB, known once it has ended.
  long peak_rss_kib() const { return peak_rss_kib_; }

 private:
  void ReadOutput(int timeout_ms);
  int master_ = -1;
  int pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  long peak_rss_kib_ = 0;
  std::size_t bytes_read_ = 0;
  std::chrono::steady_clock::time_point last_output_{};
  std::string text_;  // the output since the last wait, escape sequences left out
  int escape_ = 0;    // inside an escape sequence: 1 after ESC, 2 inside CSI, 3 inside OSC
};

}  // namespace ox5
