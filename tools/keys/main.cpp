// ox5-keys: shows, for each key pressed, the code that the programs receive for it; for
// users whose terminal sends something unusual. Esc twice in a row ends it.
#include <deque>
#include <string>

#include "platform/pc/pc.h"
#include "platform/pc/terminal/run_program.h"

namespace ox5 {
namespace {

// Draws a fixed screen, then loops: it waits for a key or a change of the lock keys, shows the
// key's code in the highlighted field and adds it to a scrolling list. main hands ShowKeys to
// RunWithTerminal, which supplies the Pc it reads from and draws on. The loop ends only on a
// second Esc in a row.
constexpr std::uint8_t kNormal = 0x07;
constexpr std::uint8_t kHighlight = 0x0F;
constexpr std::uint8_t kReverse = 0x70;
constexpr int kFirstListRow = 11;
// Rows 11 to 22, both included, give the list 12 lines, just above the lock keys on row 23.
constexpr int kLastListRow = 22;
constexpr int kFieldWidth = 40;

// What the programs see: "Key: 107 (k)" or "Key: 0 + 106 (Alt-F3)".
std::string KeyLine(Key key) {
  // An extended key is told by its scan code after a 0, any other by its ASCII code alone.
  std::string line = "Key: " + (key.extended() ? "0 + " + std::to_string(key.scan) : std::to_string(key.ascii));
  const std::string name = key::Name(key);
  if (!name.empty()) line += " (" + name + ")";
  return line;
}

std::string Padded(std::string text, std::size_t width) {
  // resize cuts a longer text as well as filling a shorter one, so the result is exactly width
  // characters; the blanks wipe what a longer text left on the screen.
  text.resize(width, ' ');
  return text;
}

// A double-line frame around rows 1-24.
void DrawFrame(Video& video) {
  video.Clear(kNormal);
  // 78 bars and the two corners fill the 80 columns.
  const std::string bar(78, '\xCD');
  video.WriteDirect("\xC9" + bar + "\xBB", 1, 1, kNormal);
  for (int row = 2; row <= 23; ++row) {
    video.WriteDirect("\xBA", row, 1, kNormal);
    video.WriteDirect("\xBA", row, 80, kNormal);
  }
  video.WriteDirect("\xC8" + bar + "\xBC", 24, 1, kNormal);
}

void DrawScreen(Video& video) {
  DrawFrame(video);
  const std::string_view title = "ORBINEX 5 key codes";
  // Centres the title: its 19 characters start at column 40 - 9 = 31 and end at 49.
  video.WriteDirect(title, 2, 40 - static_cast<int>(title.size()) / 2, kHighlight);
  video.WriteDirect("Press any key to see the code the programs receive for it:", 4, 4, kNormal);
  video.WriteDirect("an ASCII code, or 0 and an extended code (Up is 0 + 72).", 5, 4, kNormal);
  video.WriteDirect("Last key:", 8, 4, kNormal);
  video.WriteDirect(Padded("", kFieldWidth), 8, 14, kReverse);
  video.WriteDirect("Keys so far:", 10, 4, kNormal);
  video.WriteDirect("Press Esc twice to quit.", 25, 2, kNormal);
  video.SetCursor(8, 14);
  video.ShowCursor(false);
}

// The lock keys as the programs see them.
void ShowLocks(Video& video, std::uint8_t locks) {
  // The blank after "on" makes it as wide as "off", so the rest of the line stays in place and no
  // letter is left over.
  video.WriteDirect(std::string("Caps Lock ") + (locks & key::kCapsLockBit ? "on " : "off") + "   Num Lock " +
                        (locks & key::kNumLockBit ? "on " : "off") + "   (known on the Linux console only)",
                    23, 4, kNormal);
}

int ShowKeys(Pc& pc) {
  Video& video = pc.video;
  DrawScreen(video);
  std::deque<std::string> list;
  bool last_was_esc = false;
  // The state last shown is kept here, and WaitKeyOrLocks is given it to tell a change from it.
  auto locks = static_cast<std::uint8_t>(pc.LockBits() & key::kLockKeyBits);
  ShowLocks(video, locks);
  for (;;) {
    // A lock key sends nothing: its change is shown as soon as it is seen.
    while (!pc.WaitKeyOrLocks(locks)) {
      locks = static_cast<std::uint8_t>(pc.LockBits() & key::kLockKeyBits);
      ShowLocks(video, locks);
    }
    const Key key = pc.ReadKey();
    // Tested before last_was_esc is updated, so it still speaks of the key before. Esc, a, Esc
    // does not quit; the second of two Escs quits without being listed.
    if (key == key::Ascii(key::kEsc) && last_was_esc) return 0;
    last_was_esc = key == key::Ascii(key::kEsc);

    const std::string line = KeyLine(key);
    video.WriteDirect(Padded(" " + line, kFieldWidth), 8, 14, kReverse);
    list.push_back(line);
    // 22 - 11 + 1 = 12 keys fit; the 13th pushes out the oldest.
    if (list.size() > kLastListRow - kFirstListRow + 1) list.pop_front();
    // Every row is written again, since dropping the oldest key moves the others up by one.
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
      video.WriteDirect(Padded(list[static_cast<std::size_t>(i)], 40), kFirstListRow + i, 6, kNormal);

    // Row 25 lies below the frame; the prompt changes back as soon as another key follows an Esc.
    video.WriteDirect(Padded(last_was_esc ? "Press Esc again to quit." : "Press Esc twice to quit.", 40), 25, 2,
                      kNormal);
  }
}

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  return ox5::RunWithTerminal(argc, argv,
                              {"ox5-keys", "Shows, for each key pressed, the code that the ORBINEX 5 programs receive.",
                               "Press Esc twice in a row to quit. Keys your terminal sends in a way the programs do\n"
                               "not know show nothing, or show as Esc followed by other keys."},
                              ox5::ShowKeys);
}
