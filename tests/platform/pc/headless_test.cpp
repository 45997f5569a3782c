// The headless front end and the Pc services it records: keys, parking, unwinding, tones,
// printer bytes, the clock and program start.
#include "platform/pc/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/drive/errors.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// roots counts from 0 and current_drive from 1, so index 2 and number 3 are both C:.
DriveMap DrivesAt(const fs::path& c_root) {
  DriveMap drives;
  drives.roots[2] = c_root.string();
  drives.current_drive = 3;
  return drives;
}

// Echoes every key it reads on row 1 until Esc.
int EchoKeys(Pc& pc) {
  // The next free column, which makes the result the number of characters shown: "ab#73c" returns
  // 6.
  int col = 1;
  for (;;) {
    const Key key = pc.ReadKey();
    if (key.ascii == key::kEsc) return col - 1;
    // An extended key has no character, so it shows as its scan code, PgUp as "#73".
    const std::string shown = key.extended() ? "#" + std::to_string(key.scan) : std::string(1, char(key.ascii));
    pc.video.WriteDirect(shown, 1, col, 0x70);
    col += static_cast<int>(shown.size());
  }
}

TEST(Headless, RunsToEachKeyWaitAndDeliversKeysInOrder) {
  FixtureTree dir;
  HeadlessSession s(DrivesAt(dir.root()), EchoKeys);
  s.RunToInput();
  EXPECT_FALSE(s.finished());
  // The wait the program is parked in is already counted.
  EXPECT_EQ(s.key_waits(), 1);
  EXPECT_EQ(s.Row(1), std::string(80, ' '));

  s.Keys("ab");
  s.Extended(key::kPgUp);
  s.RunToInput();
  EXPECT_EQ(s.Text(1, 1, 5), "ab#73");
  EXPECT_EQ(s.Attr(1, 1), 0x70);
  // The three keys answered waits 1 to 3, and the program now stands in wait 4.
  EXPECT_EQ(s.key_waits(), 4);

  s.RunToInput();  // nothing queued: the program stays where it waits
  EXPECT_EQ(s.key_waits(), 4);

  // Type both queues the keys and runs the program, unlike Keys, which needs a RunToInput after
  // it.
  s.Type("c\x1b");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(s.exit_status(), 6);
  EXPECT_EQ(s.Screen().substr(0, 6), "ab#73c");
}

// Ending a session while its program is parked in ReadKey must run the destructors on the
// program's stack, or whatever it holds would stay open. The flag is declared outside the session
// because the guard writes to it during that ending.
TEST(Headless, EndingTheSessionUnwindsThePendingKeyRead) {
  FixtureTree dir;
  bool unwound = false;
  {
    HeadlessSession s(DrivesAt(dir.root()), [&](Pc& pc) {
      struct Guard {
        bool& flag;
        ~Guard() { flag = true; }
      } guard{unwound};
      pc.ReadKey();
      pc.ReadKey();
      return 0;
    });
    // Answers the first ReadKey, so the program is parked in the second when the scope ends.
    s.Type("x");
    EXPECT_FALSE(unwound);
  }
  EXPECT_TRUE(unwound);
}

TEST(Headless, AnExceptionEscapingTheProgramIsRethrown) {
  FixtureTree dir;
  HeadlessSession s(DrivesAt(dir.root()), [](Pc& pc) -> int {
    pc.ReadKey();
    throw FileError(err::kDiskFull);
  });
  // Stops at the key read; the throw comes in the run after the key, and RunToInput passes it to
  // the test.
  s.RunToInput();
  s.Keys("x");
  try {
    s.RunToInput();
    FAIL() << "no exception";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kDiskFull);
  }
  EXPECT_TRUE(s.finished());
}

TEST(Headless, PollingSeesQueuedKeysWithoutTakingThem) {
  FixtureTree dir;
  HeadlessSession s(DrivesAt(dir.root()), [](Pc& pc) {
    int polls_without_key = 0;
    while (!pc.KeyWaiting()) ++polls_without_key;  // never loops here: the key is queued
    const bool still_waiting = pc.KeyWaiting();
    // Gives 100 when no poll missed the key, and -1 if polling had taken or lost it.
    return pc.ReadKey().ascii == 'q' && still_waiting ? 100 + polls_without_key : -1;
  });
  s.Keys("q");
  s.RunToInput();
  EXPECT_EQ(s.exit_status(), 100);
  // Two polls and one read: a poll counts as a wait too.
  EXPECT_EQ(s.key_waits(), 3);
}

TEST(Headless, ALockKeyWakesAWaitForKeyOrLocksButNotAKeyRead) {
  FixtureTree dir;
  HeadlessSession s(DrivesAt(dir.root()), [](Pc& pc) {
    std::uint8_t shown = 0;
    std::string seen;
    // Returns false when the lock bits differ from those in shown and true when a key is there.
    // The loop has to store the new bits each time, or the next wait would return at once.
    while (!pc.WaitKeyOrLocks(shown)) {
      shown = pc.LockBits() & key::kLockKeyBits;
      seen += std::to_string(shown) + " ";
      pc.video.WriteDirect(seen, 1, 1, 7);
    }
    // The wait did not take the key, so it is read here.
    pc.ReadKey();
    pc.video.WriteDirect("read", 2, 1, 7);
    return pc.ReadKey().ascii;
  });
  s.RunToInput();
  s.SetLockBits(0x10);  // not a lock key: no change
  s.RunToInput();
  EXPECT_EQ(s.Text(1, 1, 3), "   ");
  s.SetLockBits(key::kCapsLockBit);
  s.RunToInput();
  EXPECT_EQ(s.Text(1, 1, 3), "64 ");
  s.SetLockBits(key::kCapsLockBit | key::kNumLockBit);
  s.RunToInput();
  // Caps Lock is 64 and Num Lock 32, so both together show as 96.
  EXPECT_EQ(s.Text(1, 1, 6), "64 96 ");
  s.Type("a");
  EXPECT_EQ(s.Text(2, 1, 4), "read");
  s.SetLockBits(0);  // a plain key read does not wake for it
  s.RunToInput();
  EXPECT_FALSE(s.finished());
  s.Type("b");
  EXPECT_EQ(s.exit_status(), 'b');
  // Nothing was added after "96", so the last lock change did not wake the program.
  EXPECT_EQ(s.Text(1, 1, 7), "64 96  ");
}

TEST(Headless, IdleHooksRunBeforeEveryWaitAndPollAndKnowWhich) {
  FixtureTree dir;
  std::vector<Pc::Idle> runs;
  HeadlessSession s(DrivesAt(dir.root()), [&](Pc& pc) {
    // The hook writes to runs, which is declared before the session and so outlives it.
    pc.AddIdleHook([&](Pc::Idle idle) { runs.push_back(idle); });
    pc.KeyWaiting();
    pc.ReadKey();
    return 0;
  });
  s.RunToInput();
  // KeyWaiting reports a poll and ReadKey a wait, in the order of the calls.
  EXPECT_EQ(runs, (std::vector<Pc::Idle>{Pc::Idle::kPoll, Pc::Idle::kWait}));
}

TEST(Headless, RecordsTonesPrinterBytesLockBitsAndTheFixedClock) {
  FixtureTree dir;
  HeadlessSession s(DrivesAt(dir.root()), [](Pc& pc) {
    pc.Tone(160, 4);
    pc.printer.Print("\x1b@Page 1\f");
    pc.printer.EndJob();
    const DateTime now = pc.Now();
    // Packs the date into one number: 1990 * 10000 + 6 * 100 + 15 = 19900615.
    pc.video.WriteDirect(std::to_string(now.year * 10000 + now.month * 100 + now.day), 1, 1, 7);
    pc.ReadKey();
    pc.Tone(80, 2);
    return pc.LockBits();
  });
  s.RunToInput();
  EXPECT_EQ(s.Text(1, 1, 8), "19900615");
  EXPECT_EQ(s.printed(), "\x1b@Page 1\f");
  s.SetLockBits(key::kCapsLockBit);
  s.Type("x");
  EXPECT_EQ(s.exit_status(), key::kCapsLockBit);
  // The second tone comes after the key wait, so the list runs across both parts of the program.
  EXPECT_EQ(s.tones(), (std::vector<ToneRecord>{{160, 4}, {80, 2}}));
}

TEST(Headless, ThePrinterCanBeMadeToFail) {
  FixtureTree dir;
  DriveMap drives = DrivesAt(dir.root());
  // The folder does not exist, so the printer file cannot be created and Print throws.
  drives.printer = (dir.root() / "no such folder" / "lpt1").string();
  HeadlessSession s(drives, [](Pc& pc) {
    try {
      pc.printer.Print("x");
    } catch (const FileError& e) {
      return e.number();
    }
    return 0;
  });
  s.RunToInput();
  EXPECT_EQ(s.exit_status(), err::kOutOfPaper);
  EXPECT_EQ(s.printed(), "");
}

TEST(Headless, ProgramStartEndsTheProgramAndIsRecorded) {
  FixtureTree dir;
  fs::create_directory(dir.root() / "bin");
  Touch(dir.root() / "bin" / "ox5-cat");
  // The lambda states its int result because it has no return statement: RunProgram leaves by an
  // exception, which the session records as the started program. The last argument is the folder
  // of the running program, where OX5-CAT.EXE is found as ox5-cat.
  HeadlessSession s(
      DrivesAt(dir.root()), [](Pc& pc) -> int { pc.RunProgram("A:OX5-CAT.EXE"); }, (dir.root() / "bin").string());
  s.RunToInput();
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(s.started_program(), (dir.root() / "bin" / "ox5-cat").string());
}

TEST(Pc, ProgramFilesOnADriveOrBesideTheRunningProgram) {
  FixtureTree dir;
  fs::create_directory(dir.root() / "bin");
  fs::create_directory(dir.root() / "c");
  Touch(dir.root() / "bin" / "ox5-sort");
  Touch(dir.root() / "c" / "Tool.exe");
  Touch(dir.root() / "c" / "plain");
  // The program is never run; the session just supplies a Pc for direct calls.
  HeadlessSession s(
      DrivesAt(dir.root() / "c"), [](Pc&) { return 0; }, (dir.root() / "bin").string());
  Pc& pc = s.pc();
  struct Case {
    std::string_view dos_path;
    std::string host_path;  // "" when there is no such program file
  };
  const Case cases[] = {
      {"C:OX5-SORT.EXE", (dir.root() / "bin" / "ox5-sort").string()},
      {"Q:ox5-sort", (dir.root() / "bin" / "ox5-sort").string()},  // any drive, any case
      {"C:OX5-CAT.EXE", ""},                                       // not installed
      {"C:TOOL.EXE", (dir.root() / "c" / "Tool.exe").string()},
      {"C:TOOL", (dir.root() / "c" / "Tool.exe").string()},
      {"C:PLAIN.EXE", (dir.root() / "c" / "plain").string()},
      {"C:MISSING.EXE", ""},
      {"Q:TOOL.EXE", ""},  // an unmapped drive
  };
  // Asks both ways for every path, since ProgramFileExists and RunProgram must agree. RunProgram
  // answers by throwing: ProgramStart with the host path it found, or FileError when there is
  // none.
  for (const Case& c : cases) {
    EXPECT_EQ(pc.ProgramFileExists(c.dos_path), !c.host_path.empty()) << c.dos_path;
    try {
      pc.RunProgram(c.dos_path);
    } catch (const ProgramStart& start) {
      EXPECT_EQ(start.host_path, c.host_path) << c.dos_path;
    } catch (const FileError& e) {
      EXPECT_TRUE(c.host_path.empty()) << c.dos_path;
      EXPECT_EQ(e.number(), err::kFileNotFound) << c.dos_path;
    }
  }
}

}  // namespace
}  // namespace ox5
