// The host names kept of directories read before: a directory asked for again and again stays
// while a walk passes through many others, one left behind goes when room is needed, and a
// folder larger than all that is kept stays while a program goes between it and another.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/host_drive/internal/host_directories.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// The generation of a directory's names as the cache keeps them (a new one when read again).
std::uint64_t NamesOf(HostNameCache& names, const FixtureTree& tree, const std::string& dir) {
  const std::string path = tree.Path(dir).string();
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return names.Of(path, st).generation;
}

TEST(HostNames, TheDirectoriesInUseStayWhileAWalkPassesThroughMany) {
  FixtureTree tree;
  tree.File("HOME/A.TXT", "a");
  tree.File("LEFT/B.TXT", "b");
  constexpr int kOthers = 1500;  // more directories than are kept
  for (int i = 0; i < kOthers; ++i) tree.Dir("TREE/D" + std::to_string(i));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // read well after the last change

  HostNameCache cache;
  auto names = [&](const std::string& dir) { return NamesOf(cache, tree, dir); };
  const std::uint64_t home = names("HOME");
  const std::uint64_t left = names("LEFT");
  for (int i = 0; i < kOthers; ++i) {
    names("TREE/D" + std::to_string(i));
    if (i % 100 == 0) {
      EXPECT_EQ(names("HOME"), home) << "read again after " << i << " others";
    }
  }
  EXPECT_EQ(names("HOME"), home);
  EXPECT_NE(names("LEFT"), left);  // read again: it went to make room
}

TEST(HostNames, AFolderLargerThanAllThatIsKeptStaysWhileAProgramGoesBetweenItAndAnother) {
  FixtureTree tree;
  for (int i = 0; i < 9000; ++i) tree.File("BIG/F" + std::to_string(i), "");
  tree.File("SMALL/A.TXT", "a");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  HostNameCache cache;
  const std::uint64_t big = NamesOf(cache, tree, "BIG");
  for (int round = 0; round < 3; ++round) {
    NamesOf(cache, tree, "SMALL");
    EXPECT_EQ(NamesOf(cache, tree, "BIG"), big) << "read again in round " << round;
  }
}

}  // namespace
}  // namespace ox5
