// LPT1 on the host: a print job is an open file (appended) or a pipe into a print command.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/pc.h"

namespace ox5 {

namespace {
constexpr std::string_view kDefaultPrinterFile = "LPT1.PRN";
// A print command that takes no bytes for this long counts as a printer that does not answer.
constexpr int kPrinterTimeout_ms = 30'000;
}  // namespace

struct Printer::Job {
  int fd = -1;
  pid_t command = -1;  // the print command's process when the job is a pipe

  // Closes the job; false when the file could not be closed or the command failed.
  bool Finish(bool abandon) {
    bool ok = true;
    if (fd >= 0 && close(fd) != 0) ok = false;
    fd = -1;
    if (command > 0) {
      if (abandon) kill(command, SIGTERM);
      int status = 0;
      while (waitpid(command, &status, 0) < 0 && errno == EINTR) {
      }
      ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      command = -1;
    }
    return ok;
  }
};

Printer::Printer(std::string target) : target_(std::move(target)) {}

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

void Printer::Print(std::string_view bytes) {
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
      job_->Finish(true);
      job_.reset();
      throw FileError(number, "printer");
    }
    printed_.append(bytes.substr(done, static_cast<std::size_t>(written)));
    done += static_cast<std::size_t>(written);
  }
}

void Printer::EndJob() {
  if (!job_) return;
  const bool ok = job_->Finish(false);
  job_.reset();
  if (!ok) throw FileError(err::kDeviceFault, "printer command failed");
}

}  // namespace ox5
