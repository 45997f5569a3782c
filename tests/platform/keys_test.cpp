/*
 * Checks the scan codes that letters give with Alt: small letters count as capitals, and
 * characters that are not letters give 0.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace ox5 {
namespace {

TEST(Keys, AltLetterScanCodesOfTheEditorCommands) {
  const std::pair<char, int> cases[] = {
      {'Q', 16}, {'R', 19}, {'P', 25}, {'S', 31}, {'D', 32}, {'F', 33}, {'K', 37},
      {'C', 46}, {'V', 47}, {'B', 48}, {'N', 49}, {'M', 50}, {'A', 30}, {'L', 38},
      {'Z', 44}, {'k', 37}, {'1', 0},  {'@', 0},  {'[', 0},
  };
  for (auto [letter, scan] : cases) EXPECT_EQ(key::AltLetterScan(letter), scan) << letter;
}

}  // namespace
}  // namespace ox5
