// The disk and path choosers, run alone.
#include "read/choosers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/codepage/dos_text.h"
#include "tests/read/two_disks_fixture.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

// Each session ends at the chosen record.
struct Chosen {
  int disk = 0;
  int path = 0;
};

TEST(DiskChooser, ScrollsAroundTheChainAndRemembersTheLastDisk) {
  ReadSession rs;
  for (const char* name : {"ONE", "TWO", "THREE"}) rs.AddDisk(name, {{"", 0, {}}});
  rs.StartFunction([](ReadContext& ctx) { ChooseDisk(ctx); });
  auto& s = rs.session();
  EXPECT_EQ(s.Text(12, 30, 23), "Disk name:  ONE        ");
  EXPECT_EQ(s.Text(14, 17, 46), "Enter name or use cursor keys to scroll names.");
  s.Extended(key::kUp);  // before the end was ever reached: stays on the first
  s.RunToInput();
  EXPECT_EQ(s.Text(12, 42, 5), "ONE  ");
  const char* down[] = {"TWO  ", "THREE", "ONE  "};  // Down on the last shows the first
  for (const char* name : down) {
    s.Extended(key::kDown);
    s.RunToInput();
    EXPECT_EQ(s.Text(12, 42, 5), name);
  }
  s.Extended(key::kUp);  // and Up on the first then shows the last
  s.RunToInput();
  EXPECT_EQ(s.Text(12, 42, 5), "THREE");
  s.Extended(key::kUp);
  s.RunToInput();
  EXPECT_EQ(s.Text(12, 42, 5), "TWO  ");
}

TEST(DiskChooser, ATypedNameIsLookedUpAndNoMatchOffersTheFieldAgain) {
  ReadSession rs;
  rs.AddDisk("ONE", {});
  const int two = rs.AddDisk("TWO", {});
  auto chosen = std::make_shared<int>(0);
  rs.StartFunction([chosen](ReadContext& ctx) { *chosen = ChooseDisk(ctx); });
  rs->Type("NOPE\r");
  EXPECT_EQ(rs->Text(16, 36, 9), "NO MATCH.");
  EXPECT_EQ(rs->Text(12, 42, 3), "ONE");  // the same disk shown again
  EXPECT_EQ(rs->cursor_row(), 12);
  EXPECT_EQ(rs->cursor_col(), 42);
  EXPECT_FALSE(rs.function_done());
  rs->Type("two\r");
  ASSERT_TRUE(rs.function_done());
  EXPECT_EQ(*chosen, two);
}

TEST(DiskChooser, TheShownDiskIsChosenWithoutASearch) {
  // Two disks of one name: a search would find the first, the shown one is the second.
  ReadSession rs;
  rs.AddDisk("TWIN", {});
  const int second = rs.AddDisk("TWIN", {});
  auto chosen = std::make_shared<int>(0);
  rs.StartFunction([chosen](ReadContext& ctx) { *chosen = ChooseDisk(ctx); });
  rs->Extended(key::kDown);
  rs->Type("\r");
  ASSERT_TRUE(rs.function_done());
  EXPECT_EQ(*chosen, second);
}

TEST(DiskChooser, EscAndAnEmptyCatalog) {
  {
    ReadSession rs;
    rs.AddDisk("ONE", {});
    auto chosen = std::make_shared<int>(0);
    rs.StartFunction([chosen](ReadContext& ctx) { *chosen = ChooseDisk(ctx); });
    rs->Type("\x1b");
    EXPECT_EQ(*chosen, kChooserEscaped);
  }
  {
    ReadSession rs;
    rs.StartFunction([](ReadContext& ctx) { ChooseDisk(ctx); });
    EXPECT_EQ(rs->Text(12, 30, 19), "No DISKs in catalog");
    rs->Type("\r");
    EXPECT_TRUE(rs.function_done()) << "back to the menu";
  }
}

TEST(PathChooser, ScrollsThePathsOfTheDiskWithTheirPathTexts) {
  ReadSession rs;
  fixture::AddTwoDisks(rs);
  rs.StartFunction([](ReadContext& ctx) {
    ChooseDisk(ctx);
    ChoosePath(ctx);
  });
  rs->Type("\r");  // GAMES
  EXPECT_EQ(rs->Text(13, 3, 11), "Path name: ");
  EXPECT_EQ(rs->cursor_col(), 14);
  const char* texts[] = {"\\GAMES      ",  "\\GAMES\\SAVE ", "\\UTIL       ",
                         "\\UTIL\\SAVE  ", "\\DOCS       ",  "            "};  // Down from the last: the first
  for (const char* text : texts) {
    rs->Extended(key::kDown);
    rs->RunToInput();
    EXPECT_EQ(rs->Text(13, 14, 12), text);
  }
  // Up from the first starts again at the first; Up from a later path shows the one before,
  // with the path text of its own parent directories.
  rs->Extended(key::kUp);
  rs->RunToInput();
  EXPECT_EQ(rs->Text(13, 14, 12), std::string(12, ' '));
  for (int i = 0; i < 4; ++i) rs->Extended(key::kDown);
  rs->Extended(key::kUp);
  rs->Extended(key::kUp);
  rs->RunToInput();
  EXPECT_EQ(rs->Text(13, 14, 12), "\\GAMES\\SAVE ");
}

TEST(PathChooser, TypedPathsAreLookedUpLevelByLevel) {
  struct Case {
    std::string typed;
    std::string chosen;  // "level NAME", or "" when the field is offered again
  } cases[] = {
      {"", "0 "},
      {"\\", "0 "},
      {"\\GAMES\\SAVE", "2 SAVE"},
      {"\\UTIL\\SAVE", "2 SAVE"},
      {"GAMES", "1 GAMES"},      // no leading "\": a directory of the root
      {"\\GAMES\\", "1 GAMES"},  // a closing "\" ends the path
      {"\\DOCS\\SAVE", ""},      // SAVE is not under DOCS
      {"\\SAVE", ""},            // nor in the root
  };
  for (const Case& c : cases) {
    ReadSession rs;
    fixture::AddTwoDisks(rs);
    auto chosen = std::make_shared<Chosen>();
    auto parent_name = std::make_shared<std::string>();
    rs.StartFunction([chosen, parent_name](ReadContext& ctx) {
      chosen->disk = ChooseDisk(ctx);
      chosen->path = ChoosePath(ctx);
      if (chosen->path > 0) {
        // The directory before the chosen one at the level above it, walking back.
        int index = chosen->path;
        const int level = ctx.store.record().level();
        *parent_name = "";
        while (index != 0) {
          ctx.store.ReadRecord(index);
          if (ctx.store.record().level() == level - 1) {
            *parent_name = TrimRight(ctx.store.record().dir_name());
            break;
          }
          index = ctx.store.record().prev();
        }
        ctx.store.ReadRecord(chosen->path);
        *parent_name = std::to_string(level) + " " + TrimRight(ctx.store.record().dir_name()) + " in " + *parent_name;
      }
    });
    rs->Type("\r");
    rs->Keys(c.typed);
    rs->Type("\r");
    if (c.chosen.empty()) {
      EXPECT_FALSE(rs.function_done()) << c.typed;
      EXPECT_EQ(rs->Text(13, 14, static_cast<int>(c.typed.size())), c.typed);
      continue;
    }
    ASSERT_TRUE(rs.function_done()) << c.typed;
    EXPECT_EQ(parent_name->substr(0, c.chosen.size()), c.chosen) << c.typed;
    if (c.typed == "\\UTIL\\SAVE") {
      EXPECT_EQ(*parent_name, "2 SAVE in UTIL");
    }
    if (c.typed == "\\GAMES\\SAVE") {
      EXPECT_EQ(*parent_name, "2 SAVE in GAMES");
    }
  }
}

TEST(PathChooser, ADiskWithoutPathsGivesNoPath) {
  ReadSession rs;
  rs.AddDisk("BARE", {});
  auto chosen = std::make_shared<Chosen>();
  rs.StartFunction([chosen](ReadContext& ctx) {
    chosen->disk = ChooseDisk(ctx);
    chosen->path = ChoosePath(ctx);
  });
  rs->Type("\r");
  ASSERT_TRUE(rs.function_done());
  EXPECT_EQ(chosen->path, 0);
}

// Deleting, run alone so that the last screen (with its progress marks) can be read.

}  // namespace
}  // namespace ox5
