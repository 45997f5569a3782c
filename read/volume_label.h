#pragma once
// Change volume label on a disk: shows the label of the disk in a drive and writes a new one.
// The catalog is not touched.
#include <optional>
#include <string>
#include <string_view>

#include "read/context.h"

namespace ox5 {

// The label of the disk in drive (a letter) as it stood, 11 characters (blanks when it has
// none); then new_label is written when it is given and does not start with a blank.
// nullopt when the drive reported an error; result, when given, takes the label service's
// result code (70 for a write-protected disk).
std::optional<std::string> ReadOrWriteLabel(Dos& dos, char drive, std::string_view new_label = {},
                                            int* result = nullptr);
// The write-protected error as the label screens show it.
inline constexpr std::string_view kLabelWriteProtected = "Disk Write-Protected (error 70)";

}  // namespace ox5
