// ERR.MSG (installed in share/orbinex5, beside the programs in a build) explains every error number the programs can show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "platform/errors.h"

namespace ox5 {
namespace {

TEST(ErrMsg, ListsEveryKnownErrorNumberWithItsMeaning) {
  // The build copies ERR.MSG into the folder of the programs and of this test.
  const auto file = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ERR.MSG";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::set<int> listed;
  const std::regex entry(R"(^ {0,2}(\d{2,3})  (\S.*)$)");
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, entry)) listed.insert(std::stoi(m[1]));
  }
  for (int number : KnownErrorNumbers()) {
    EXPECT_TRUE(listed.count(number)) << "ERR.MSG does not explain error " << number;
  }
  for (int number : listed) {
    EXPECT_FALSE(ErrorText(number).empty()) << "ERR.MSG explains " << number
                                            << ", which no program shows";
  }
}

}  // namespace
}  // namespace ox5
