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
// nullopt when the drive reported an error.
std::optional<std::string> ReadOrWriteLabel(Dos& dos, char drive, std::string_view new_label = {});

}  // namespace ox5
