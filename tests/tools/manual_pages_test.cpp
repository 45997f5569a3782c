// The manual pages: one for every program and tool built, each naming exactly the options
// that the program's --help names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

const fs::path kBin = fs::read_symlink("/proc/self/exe").parent_path();
const fs::path kManual = fs::path(OX5_SOURCE_DIR) / "man";

// Every "--word" of a text; in a page, after its roff escapes ("\-", "\fB") are taken out.
std::set<std::string> Options(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  std::set<std::string> options;
  const std::regex option(R"(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  return options;
}

std::set<std::string> Programs() {
  std::set<std::string> programs;
  for (const auto& entry : fs::directory_iterator(kBin)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ox5-", 0) == 0 && entry.is_regular_file()) programs.insert(name);
  }
  return programs;
}

TEST(ManualPages, EveryProgramHasOneAndItNamesTheOptionsOfItsHelp) {
  const std::set<std::string> programs = Programs();
  ASSERT_GE(programs.size(), 8u);
  std::set<std::string> pages;
  for (const auto& entry : fs::directory_iterator(kManual)) pages.insert(entry.path().stem().string());
  EXPECT_EQ(pages, programs);

  FixtureTree tree;
  for (const std::string& program : programs) {
    const std::string command = "'" + (kBin / program).string() + "' --help > '" + tree.Path("help").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << program;
    const std::string help = tree.Read("help");
    const std::string page = FileText(kManual / (program + ".1"));
    EXPECT_EQ(Options(page), Options(help)) << program;
    EXPECT_NE(page.find(".SH NAME\n" + program + " \\- "), std::string::npos) << program;
  }
}

}  // namespace
}  // namespace ox5
