/*
 * Looks up result codes with DosErrorText and compares each against its exact notice; codes
 * without one, success and a negative number among them, must give an empty text.
 */
#include "platform/drive/errors.h"

#include <gtest/gtest.h>

namespace ox5 {
namespace {

TEST(DosErrorText, TheNoticeOfEachResultCode) {
  struct Case {
    int code;
    std::string_view text;
  } cases[] = {{doserr::kInvalidFunction, "INVALID FUNC.#"},
               {doserr::kPathNotFound, "PATH NOT FOUND"},
               {doserr::kTooManyOpen, "TOO MANY OPEN FILES"},
               {doserr::kAccessDenied, "ACCESS DENIED"},
               {12, "INVALID ACCESS CODE"},
               {13, ""},
               {14, ""},
               {doserr::kInvalidDrive, "INVALID DRIVE WAS SPECIFIED"},
               {16, "TRIED TO REMOVE THE CUR. DIR."},
               {doserr::kNotSameDevice, "NOT SAME DEVICE"},
               {doserr::kNoMoreFiles, "NO MORE FILES"},
               {doserr::kOk, ""},
               {doserr::kWriteProtected, ""},
               {-1, ""}};
  // The code is printed on failure because every row fails at the same source line.
  for (const Case& c : cases) EXPECT_EQ(DosErrorText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace ox5
