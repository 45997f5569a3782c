// LPT1 on the host: a print job is an open file (appended) or a pipe into a print command.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/codepage/cp437.h"
#include "platform/codepage/host_text.h"
#include "platform/drive/errors.h"
#include "platform/pc/pc.h"

namespace ox5 {

namespace {
constexpr std::string_view kDefaultPrinterFile = "LPT1.PRN";
// A print command that takes no bytes for this long counts as a printer that does not answer.
constexpr int kPrinterTimeout_ms = 30'000;

// How long a print command that stopped reading is given to end by itself.
constexpr auto kCommandEndWait = std::chrono::seconds(1);

// The first word of a command line, the name the user knows it by.
std::string CommandName(std::string_view command) {
  const std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = command.find_first_of(" \t", start);
  return std::string(command.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string CommandFailure(std::string_view command, int status) {
  std::string text = "print command \"" + CommandName(command) + "\" ";
  if (WIFSIGNALED(status)) return text + "was ended by signal " + std::to_string(WTERMSIG(status));
  text += "ended with status " + std::to_string(WEXITSTATUS(status));
  if (WEXITSTATUS(status) == 127) text += " (not found)";
  if (WEXITSTATUS(status) == 126) text += " (cannot be run)";
  return text;
}

}  // namespace

// A plain text file ends its lines in LF alone.
std::string PrintedAsText(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\n' || byte == '\t' || byte == '\f') {
      text += c;
    } else if (byte >= 0x20 && byte != 0x7F) {
      text += Cp437ToUtf8(std::string_view(&c, 1));
    }
  }
  return text;
}

PrinterCommandError::PrinterCommandError(const std::string& text) : FileError(err::kDeviceFault, text), text_(text) {}

struct Printer::Job {
  int fd = -1;
  pid_t command = -1;  // the print command's process when the job is a pipe

  // Closes the job; the command's wait status (0 for a file), or -1 when the file could not
  // be closed. Unless abandoned, a command is awaited; abandoned, it is given a moment and
  // then ended.
  int Finish(bool abandon) {
    int result = 0;
    if (fd >= 0 && close(fd) != 0) result = -1;
    fd = -1;
    if (command > 0) {
      int status = 0;
      if (abandon) {
        const auto deadline = std::chrono::steady_clock::now() + kCommandEndWait;
        while (waitpid(command, &status, WNOHANG) == 0) {
          if (std::chrono::steady_clock::now() >= deadline) {
            kill(command, SIGTERM);
            while (waitpid(command, &status, 0) < 0 && errno == EINTR) {
            }
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      } else {
        while (waitpid(command, &status, 0) < 0 && errno == EINTR) {
        }
      }
      if (result == 0) result = status;
      command = -1;
    }
    return result;
  }
};

Printer::Printer(std::string target, bool text) : target_(std::move(target)), text_(text) {}

Printer::~Printer() {
  if (job_) job_->Finish(false);
}

namespace {
// Starts "sh -c command" with a pipe into its standard input.
void StartCommand(const std::string& command, int& fd, pid_t& pid) {
  // A print command that ends early must give a device fault, not kill the program.
  signal(SIGPIPE, SIG_IGN);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw FileError(err::kOutOfPaper, "printer pipe");
  // What the command says ("request id is ...") must not land on the program's screen.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid = fork();
  if (pid < 0) {
    for (int open_fd : {ends[0], ends[1], quiet}) close(open_fd);
    throw FileError(err::kOutOfPaper, "printer command");
  }
  if (pid == 0) {
    dup2(ends[0], STDIN_FILENO);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (quiet >= 0) close(quiet);
  close(ends[0]);
  // Non-blocking, so that a command that stops reading is noticed by the time-out.
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  fd = ends[1];
}
}  // namespace

void Printer::Print(std::string_view printed) {
  if (!text_) {
    Send(printed);
    return;
  }
  Send(PrintedAsText(printed));
}

void Printer::PrintHostText(std::string_view host_text) {
  Send(text_ ? HostTextInUtf8(host_text) : HostTextInCp437(host_text));
}

void Printer::Send(std::string_view bytes) {
  if (!job_) {
    auto job = std::make_unique<Job>();
    if (!target_.empty() && target_.front() == '|') {
      StartCommand(target_.substr(1), job->fd, job->command);
    } else {
      const std::string path = target_.empty() ? std::string(kDefaultPrinterFile) : target_;
      // Opened without waiting: a named pipe that nobody reads is a printer that is not there,
      // not a program that hangs. A pipe stays non-blocking so that the time-out covers it;
      // anything else blocks as a device may need.
      job->fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
      if (job->fd < 0) throw FileError(err::kOutOfPaper, "printer file " + path);
      struct stat st {};
      if (fstat(job->fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        fcntl(job->fd, F_SETFL, fcntl(job->fd, F_GETFL) & ~O_NONBLOCK);
      }
    }
    job_ = std::move(job);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    pollfd ready{job_->fd, POLLOUT, 0};
    const int polled = poll(&ready, 1, kPrinterTimeout_ms);
    if (polled < 0 && errno == EINTR) continue;
    int number = 0;
    ssize_t written = -1;
    if (polled == 0) {
      number = err::kDeviceTimeout;
    } else {
      written = write(job_->fd, bytes.data() + done, bytes.size() - done);
      if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (written <= 0) number = err::kDeviceFault;
    }
    if (number != 0) {
      // A command that stopped reading has usually ended: its status tells why.
      const bool ended = number == err::kDeviceFault && job_->command > 0;
      const int status = job_->Finish(true);
      job_.reset();
      if (ended && status > 0 && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)) {
        throw PrinterCommandError(CommandFailure(target_.substr(1), status));
      }
      throw FileError(number, "printer");
    }
    printed_.append(bytes.substr(done, static_cast<std::size_t>(written)));
    done += static_cast<std::size_t>(written);
  }
}

void Printer::EndJob() {
  if (!job_) return;
  const bool command = job_->command > 0;
  const int status = job_->Finish(false);
  job_.reset();
  if (status == 0) return;
  if (command && status > 0) throw PrinterCommandError(CommandFailure(target_.substr(1), status));
  throw FileError(err::kDeviceFault, "printer");
}

}  // namespace ox5
