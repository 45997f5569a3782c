// What ox5-add prints: a summary line or a JSON object per disk, and the progress line.
#include <chrono>
#include <ostream>

#include "catalog/catalog_check.h"
#include "platform/codepage/cp437.h"
#include "tools/add/add_tool.h"

namespace ox5 {

namespace {
// Formats a DiskOutcome as a summary line or a JSON object, and draws the progress line. Both
// formats branch on the status: a failed source shows only its reason, and the four update counts
// appear only for an updated disk. ProgressLine remembers when it last drew and whether a line is
// showing, so that Show can limit redraws and Clear knows if there is anything to erase.
std::string Counts(const DiskOutcome& o) {
  std::string text = "files " + std::to_string(o.files) + ", paths " + std::to_string(o.paths);
  if (o.status == DiskOutcome::Status::kUpdated) {
    text += "; same " + std::to_string(o.same) + ", chng " + std::to_string(o.chng) + ", dltd " +
            std::to_string(o.dltd) + ", new " + std::to_string(o.added);
  }
  return text;
}
}  // namespace

std::string OutcomeLine(const DiskOutcome& o) {
  if (o.status == DiskOutcome::Status::kFailed) return o.source + ": not read: " + o.reason;
  return o.source + ": disk " + Cp437ToUtf8(o.disk) +
         (o.status == DiskOutcome::Status::kAdded ? " added: " : " updated: ") + Counts(o);
}

std::string OutcomeJson(const DiskOutcome& o) {
  const char* status = o.status == DiskOutcome::Status::kAdded     ? "added"
                       : o.status == DiskOutcome::Status::kUpdated ? "updated"
                                                                   : "failed";
  std::string json = "{\"source\":" + JsonString(o.source) + ",\"status\":\"" + status + "\"";
  if (o.status == DiskOutcome::Status::kFailed) return json + ",\"reason\":" + JsonString(o.reason) + "}";
  json += ",\"disk\":" + JsonString(Cp437ToUtf8(o.disk)) + ",\"files\":" + std::to_string(o.files) +
          ",\"paths\":" + std::to_string(o.paths);
  if (o.status == DiskOutcome::Status::kUpdated) {
    json += ",\"same\":" + std::to_string(o.same) + ",\"chng\":" + std::to_string(o.chng) +
            ",\"dltd\":" + std::to_string(o.dltd) + ",\"new\":" + std::to_string(o.added);
  }
  return json + "}";
}

void ProgressLine::Show(int done, int total, int files, const std::string& path, bool now) {
  if (columns_ <= 0) return;
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  // A forced call skips the wait but still restarts the 100 ms for the calls after it.
  if (!now && ms - last_ms_ < 100) return;
  last_ms_ = ms;
  std::string line = "disk " + std::to_string(done + 1) + " of " + std::to_string(total) + ", " +
                     std::to_string(files) + " files read  " + path;
  // One line of the terminal: the end of a long path is what changes.
  const auto width = static_cast<std::size_t>(columns_ - 1);
  // Cut before the conversion, while each character is one byte; cutting the UTF-8 text could
  // split a character. With 80 columns, 79 characters remain, and the free last column keeps the
  // line from wrapping, so "\r" returns to its start.
  std::string shown = Cp437ToUtf8(line.substr(0, width));
  err_ << "\r" << shown << "\x1b[K" << std::flush;
  shown_ = true;
}

void ProgressLine::Clear() {
  // With no line drawn, nothing is written, so an error stream that is not a terminal gets no
  // escape sequences.
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace ox5
