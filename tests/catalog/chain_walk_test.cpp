// The one walk every program follows a chain with: where it ends, where it stops, and how
// many members it gives before it stops.
#include "catalog/chain_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox5 {
namespace {

// A small catalog as records alone: index 0 is the header, each further record is given by
// its kind, parent and next link.
struct Link {
  char kind;
  int parent;
  int next;
};

std::vector<Record> Records(const std::vector<Link>& links) {
  std::vector<Record> records(links.size() + 1);
  records[0].set_kind(kind::kHeader);
  for (std::size_t i = 0; i < links.size(); ++i) {
    records[i + 1].set_kind(links[i].kind);
    records[i + 1].set_parent(links[i].parent);
    records[i + 1].set_next(links[i].next);
  }
  return records;
}

struct Walked {
  std::vector<int> members;
  ChainStop stop;
  int at;
  std::string fault;
};

Walked Walk(const std::vector<Record>& records, int first, char member_kind, int owner) {
  ChainWalk walk(static_cast<int>(records.size()), member_kind, owner);
  Walked walked;
  for (int i = first; walk.Enter(i) && walk.Holds(records[static_cast<std::size_t>(i)]);
       i = records[static_cast<std::size_t>(i)].next()) {
    walked.members.push_back(i);
  }
  walked.stop = walk.stop();
  walked.at = walk.at();
  walked.fault = walk.Fault();
  EXPECT_EQ(walk.members(), static_cast<int>(walked.members.size()));
  EXPECT_EQ(walk.damaged(), walked.stop != ChainStop::kEnd);
  return walked;
}

constexpr char P = kind::kPath;
constexpr char F = kind::kFile;

TEST(ChainWalk, EndsAtTheZeroLinkAndStopsAtEveryFault) {
  struct Case {
    const char* what;
    std::vector<Link> links;  // records 1, 2, ...
    int first;
    char kind;
    int owner;
    std::vector<int> members;
    ChainStop stop;
    int at;
  } cases[] = {
      {"an empty chain", {{P, 9, 0}}, 0, P, 9, {}, ChainStop::kEnd, 0},
      {"one member", {{P, 9, 0}}, 1, P, 9, {1}, ChainStop::kEnd, 0},
      {"members out of index order", {{P, 9, 0}, {P, 9, 3}, {P, 9, 1}}, 2, P, 9, {2, 3, 1}, ChainStop::kEnd, 0},
      // Every record but the header in one chain: the most a catalog of 4 records can hold.
      {"as long as the catalog holds", {{F, 9, 2}, {F, 9, 3}, {F, 9, 0}}, 1, F, 9, {1, 2, 3}, ChainStop::kEnd, 0},
      // One step more than the catalog holds is a circle: no member is given twice.
      {"a circle through every record", {{F, 9, 2}, {F, 9, 3}, {F, 9, 1}}, 1, F, 9, {1, 2, 3}, ChainStop::kTooLong, 1},
      {"a record linked to itself", {{F, 9, 1}}, 1, F, 9, {1}, ChainStop::kTooLong, 1},
      // The walk counts its steps, it does not remember them: a short circle in a larger
      // catalog goes round until the steps are more than the catalog holds.
      {"a short circle", {{F, 9, 1}, {F, 9, 0}, {F, 9, 0}}, 1, F, 9, {1, 1, 1}, ChainStop::kTooLong, 1},
      {"a circle that leaves the start", {{F, 9, 2}, {F, 9, 3}, {F, 9, 2}}, 1, F, 9, {1, 2, 3}, ChainStop::kTooLong, 2},
      {"into a record of another kind", {{F, 9, 2}, {P, 9, 3}, {F, 9, 0}}, 1, F, 9, {1}, ChainStop::kWrongKind, 2},
      {"into a free record", {{F, 9, 2}, {kind::kFree, 9, 0}}, 1, F, 9, {1}, ChainStop::kWrongKind, 2},
      {"into another owner's chain", {{F, 9, 2}, {F, 8, 0}}, 1, F, 9, {1}, ChainStop::kOtherOwner, 2},
      {"any owner", {{F, 9, 2}, {F, 8, 0}}, 1, F, ChainWalk::kAnyOwner, {1, 2}, ChainStop::kEnd, 0},
      {"any kind", {{F, 9, 2}, {P, 9, 0}}, 1, ChainWalk::kAnyKind, 9, {1, 2}, ChainStop::kEnd, 0},
      {"any kind, a circle still stops",
       {{F, 9, 2}, {P, 9, 1}},
       1,
       ChainWalk::kAnyKind,
       ChainWalk::kAnyOwner,
       {1, 2},
       ChainStop::kTooLong,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Walked walked = Walk(Records(c.links), c.first, c.kind, c.owner);
    EXPECT_EQ(walked.members, c.members);
    EXPECT_EQ(walked.stop, c.stop);
    EXPECT_EQ(walked.at, c.at);
  }
}

TEST(ChainWalk, SaysWhyItStopped) {
  const std::vector<Record> circle = Records({{F, 9, 2}, {F, 9, 1}});
  EXPECT_EQ(Walk(circle, 1, F, 9).fault, "a chain runs in a circle");
  const std::vector<Record> strays = Records({{F, 9, 2}, {P, 9, 3}, {F, 8, 0}});
  EXPECT_EQ(Walk(strays, 1, F, 9).fault, "record 2 is no \"F\" record of record 9 where its chain leads");
  EXPECT_EQ(Walk(strays, 3, F, 9).fault, "record 3 is no \"F\" record of record 9 where its chain leads");
  EXPECT_EQ(Walk(strays, 2, ChainWalk::kAnyKind, 8).fault, "record 2 is no record of record 8 where its chain leads");
  EXPECT_EQ(Walk(strays, 3, F, 8).fault, "");
}

TEST(ChainWalk, TakesNoStepOnceStopped) {
  const std::vector<Record> records = Records({{F, 9, 0}, {P, 9, 0}});
  ChainWalk walk(static_cast<int>(records.size()), F, 9);
  ASSERT_TRUE(walk.Enter(2));
  EXPECT_FALSE(walk.Holds(records[2]));
  // A caller that goes on regardless is refused every further member.
  EXPECT_FALSE(walk.Enter(1));
  EXPECT_FALSE(walk.Holds(records[1]));
  EXPECT_EQ(walk.stop(), ChainStop::kWrongKind);
  EXPECT_EQ(walk.members(), 0);
}

TEST(ChainWalk, AnEmptyCatalogHoldsNoMember) {
  // A file of no records opens as a catalog of record_count 0: any link is a chain too long.
  for (const int record_count : {0, 1}) {
    ChainWalk walk(record_count, F);
    EXPECT_FALSE(walk.Enter(1)) << record_count;
    EXPECT_EQ(walk.stop(), ChainStop::kTooLong) << record_count;
  }
}

}  // namespace
}  // namespace ox5
