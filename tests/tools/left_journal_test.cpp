// The command-line tools on a catalog left half saved with its journal (checked and searched as
// of its last commit, nothing written), and ox5-check on a .DTA far longer than any catalog
// (checked in bounded memory).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/options.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/left_journal.h"
#include "tools/find/find_tool.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out, err;
  long peak_kb = 0;  // the largest resident set the tool had
};

// A tool of this build (it lies beside this test program) run in folder with args; its own
// peak memory from the child's resource usage.
ToolRun RunTool(const FixtureTree& tree, const std::string& tool, const std::vector<std::string>& args) {
  const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / tool).string();
  const std::string out = tree.Path("out").string(), err = tree.Path("err").string();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(tree.root().c_str()) != 0) _exit(126);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ToolRun run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = tree.Read("out");
  run.err = tree.Read("err");
  run.peak_kb = usage.ru_maxrss;
  return run;
}

class LeftJournalTools : public ::testing::Test {
 protected:
  LeftJournalTools() {
    builder_.Describe(0, "Header", "CAT.DTA catalog header record.");
    const int root = builder_.AddPath(builder_.AddDisk("WORK"), "", 0);
    described_ = builder_.AddFile(root, "REPORT", "DOC", 1234);
    const int last = builder_.AddFile(root, "SHEET", "WKS", 99);
    left_ = MakeLeftJournal(builder_, described_, last);
    WriteCatalogFiles(tree_.Path("CAT"), left_.left);
  }
  std::string Bytes(const std::vector<std::uint8_t>& bytes) const { return {bytes.begin(), bytes.end()}; }
  void ExpectFilesAsLeft() {
    EXPECT_EQ(tree_.Read("CAT.DTA"), Bytes(left_.left.dta));
    EXPECT_EQ(tree_.Read("CAT.DT2"), Bytes(*left_.left.dt2));
    EXPECT_EQ(tree_.Read("CAT.DTJ"), Bytes(*left_.left.journal));
  }

  CatalogBuilder builder_;
  int described_ = 0;
  LeftJournal left_;
  FixtureTree tree_;
};

TEST_F(LeftJournalTools, CheckSaysItCheckedTheLastCommitAndWritesNothing) {
  const ToolRun run = RunTool(tree_, "ox5-check", {"CAT.DTA"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out,
            "CAT.DTJ: the catalog was not closed; 1 commits not yet saved; checked as of the last commit, the "
            "journal applied in memory (nothing written; the next program to open the catalog saves them)\n"
            "CAT.DTA: no violations\n");
  const ToolRun tree = RunTool(tree_, "ox5-check", {"--tree", "CAT.DTA"});
  EXPECT_EQ(tree.status, 0) << tree.err;
  EXPECT_EQ(tree.out, RenderTree(left_.committed));
  EXPECT_NE(tree.out.find("FILE \"ADDED.TXT\" size 4321"), std::string::npos) << tree.out;
  ExpectFilesAsLeft();

  // A journal whose only frame was cut off never began to change the files: they are checked
  // as they are, and the tool says so.
  tree_.File("CAT.DTJ", Bytes(*left_.left.journal).substr(0, left_.left.journal->size() - 1));
  WriteCatalogFiles(tree_.Path("CAT"), builder_.Bytes());
  const ToolRun cut = RunTool(tree_, "ox5-check", {"CAT.DTA"});
  EXPECT_EQ(cut.status, 0) << cut.out;
  EXPECT_EQ(cut.out,
            "CAT.DTJ: the catalog was not closed; no commit in the journal is whole; the files checked as they "
            "are (the next program to open the catalog deletes the journal)\n"
            "CAT.DTA: no violations\n");
}

// Both ways ox5-find takes catalogs: named on the command line, and the data drive's.
TEST_F(LeftJournalTools, FindSearchesTheLastCommit) {
  const ToolRun run = RunTool(tree_, "ox5-find", {"*.*", "CAT.DTA"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "CAT.DTA\tWORK\t\\\tREPORT.DOC\t1234\t1980-01-01\tLEFT\tdescribed in the last commit\t\\\t\n"
            "CAT.DTA\tWORK\t\\\tSHEET.WKS\t99\t1980-01-01\t\t\t\\\t\n"
            "CAT.DTA\tWORK\t\\\tADDED.TXT\t4321\t1980-01-01\t\t\t\\\t\n");
  EXPECT_EQ(run.err, "");

  Dos dos(tree_.Drives());
  Options options;
  options[opt::kCatalogName] = "CAT";
  SaveOptions(dos, options);
  std::string error;
  const auto request = ParseFindArguments({"--category", "LEFT", "*.*"}, error);
  ASSERT_TRUE(request) << error;
  std::ostringstream out, err;
  EXPECT_EQ(RunFind(*request, dos, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "C:CAT.DTA\tWORK\t\\\tREPORT.DOC\t1234\t1980-01-01\tLEFT\tdescribed in the last commit\t\\\t\n");
  ExpectFilesAsLeft();
}

// A catalog holds at most 32,767 records: a 1 GiB .DTA is reported as damaged after its first
// megabyte, in bounded memory, where reading it whole took more than a gigabyte.
TEST_F(LeftJournalTools, CheckReadsAGigabyteCatalogInBoundedMemory) {
  fs::remove(tree_.Path("CAT.DTJ"));
  fs::resize_file(tree_.Path("CAT.DTA"), std::uint64_t{1} << 30);  // sparse: no disk space taken
  const ToolRun run = RunTool(tree_, "ox5-check", {"CAT.DTA"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "record 0: file length 1073741824 is more than a catalog can hold (32767 records of 32 bytes); only "
            "those records were read");
  EXPECT_EQ(run.err, "");
  // About 6 MB in a release build; the limit leaves room for a sanitizer's own memory.
  EXPECT_LT(run.peak_kb, 64 * 1024) << "ox5-check held " << run.peak_kb << " KB";
}

}  // namespace
}  // namespace ox5
