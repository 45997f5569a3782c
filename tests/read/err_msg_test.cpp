// ERR.MSG (installed in share/orbinex5, beside the programs in a build) explains every error number the programs can
// show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/drive/errors.h"

namespace ox5 {
namespace {

// The entries of ERR.MSG: the file layer's numbers, then (after the heading "Errors reading a
// directory") the DOS codes, each number with the first line of its meaning.
struct Listed {
  std::map<int, std::string> errors, dos_codes;
};

Listed ReadErrMsg() {
  // The build copies ERR.MSG into the folder of the programs and of this test.
  const auto file = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ERR.MSG";
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  Listed listed;
  std::map<int, std::string>* section = &listed.errors;
  const std::regex entry(R"(^ {0,2}(\d{1,3})  (\S.*)$)");
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (line == "Errors reading a directory") section = &listed.dos_codes;
    if (std::regex_match(line, m, entry)) (*section)[std::stoi(m[1])] = m[2];
  }
  return listed;
}

// Every number an error screen or a "reading directory" line can show has its entry, which
// begins with the meaning the screens show beside the number; nothing else is listed.
TEST(ErrMsg, ListsEveryNumberTheScreensShowWithTheirMeaning) {
  const Listed listed = ReadErrMsg();
  const struct {
    const std::map<int, std::string>& entries;
    std::vector<int> known;
    std::string_view (*text)(int);
  } families[] = {{listed.errors, KnownErrorNumbers(), ErrorText},
                  {listed.dos_codes, KnownDosResults(), DosResultText}};
  for (const auto& family : families) {
    for (int number : family.known) {
      const auto it = family.entries.find(number);
      ASSERT_NE(it, family.entries.end()) << "ERR.MSG does not explain " << number;
      EXPECT_EQ(it->second, family.text(number)) << number;
      EXPECT_LE(family.text(number).size(), 80u) << number;
    }
    EXPECT_EQ(family.entries.size(), family.known.size());
  }
  // Every code the disk services can give for a failed search is among them.
  for (int code : {doserr::kFileNotFound, doserr::kPathNotFound, doserr::kTooManyOpen, doserr::kAccessDenied,
                   doserr::kInvalidDrive, doserr::kNotSameDevice, doserr::kWriteProtected, doserr::kNotReady,
                   doserr::kGeneralFailure}) {
    EXPECT_FALSE(DosResultText(code).empty()) << code;
  }
}

}  // namespace
}  // namespace ox5
