// Main-menu item 8: the volume label of the disk in a chosen drive, read and replaced (or
// created when the disk has none), until Esc at the drive question.
#include "read/volume_label.h"

#include <algorithm>

#include "catalog/records.h"
#include "kit/screen.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
// The service's buffer holds the drive letter and colon in bytes 0 and 1, the new label in bytes 2
// to 12 and the label found on the disk in bytes 21 to 31.
constexpr std::size_t kLabelWidth = 11;
constexpr std::size_t kNewLabelAt = 2;
constexpr std::size_t kCurrentLabelAt = 21;
constexpr std::uint8_t kNoLabelMark = 255;  // a label starting with it counts as blanks
}  // namespace

// One service call both reads and writes: with new_label left empty, its field stays eleven blanks
// and the call only reads.
std::optional<std::string> ReadOrWriteLabel(Dos& dos, char drive, std::string_view new_label, int* result) {
  LabelBuffer buffer;
  buffer.fill(' ');
  buffer[0] = static_cast<std::uint8_t>(drive);
  buffer[1] = ':';
  const std::string label = PadRight(new_label, kLabelWidth);
  std::copy(label.begin(), label.end(), buffer.begin() + kNewLabelAt);
  const int code = dos.VolumeLabel(buffer);
  // Stored before the failure return, so a caller that gets nullopt can still tell which error it
  // was.
  if (result != nullptr) *result = code;
  if (code != 0) return std::nullopt;
  if (buffer[kCurrentLabelAt] == kNoLabelMark) return std::string(kLabelWidth, ' ');
  return std::string(buffer.begin() + kCurrentLabelAt, buffer.begin() + kCurrentLabelAt + kLabelWidth);
}

void ChangeVolumeLabel(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  auto not_ready = [&](std::string_view message = "DISK not ready") {
    screen.PrintAt(message, 12, 25);
    screen.ErrorTone();
    // Esc at this wait throws ReturnToMenu, which leaves the loop below as well.
    screen.PressToContinue();
  };
  for (;;) {
    screen.ExpandBox(7, 19, 12, 40);
    screen.PrintAt("Enter drive ", 12, 25);
    screen.Locate(12, 37);
    const EditResult drive = screen.AskKey();
    if (drive.ending_key == key::kEsc) return;
    if (drive.text.empty()) continue;

    // A read alone, so a drive that fails is reported before a new label is asked for.
    const std::optional<std::string> current = ReadOrWriteLabel(ctx.dos(), drive.text[0]);
    if (!current) {
      not_ready();
      continue;
    }
    screen.PrintAt("Current label is " + *current, 13, 25);
    screen.PrintAt("Enter new label: ", 14, 25);
    screen.Locate(14, 42);
    const EditResult answer = screen.EditLine(211);
    // Esc here gives up this disk only and goes back to the drive question; nothing has been
    // written.
    if (answer.ending_key == key::kEsc) continue;
    int result = 0;
    // The old label returned here is not needed, only whether the call failed.
    if (!ReadOrWriteLabel(ctx.dos(), drive.text[0], answer.text, &result)) {
      not_ready(result == err::kWriteProtected ? kLabelWriteProtected : "DISK not ready");
    }
  }
}

}  // namespace ox5
