#pragma once
// The DOS 8.3 names under which a host directory's entries are shown.
#include <string>
#include <vector>

namespace ox5 {

// True when a host name is already a DOS name: 1-8 characters, optionally a dot and 1-3
// more, ASCII only, none of the characters DOS refuses. Case does not matter.
bool IsValidShortName(const std::string& host_name);

// The DOS name ("NAME.EXT", CP437 bytes, upper case) of every host name of one directory,
// in the order given. A valid 8.3 name is shown in upper case unless another name of the
// directory upper-cases to the same text (the one already spelled in upper case keeps it);
// every other name gets a short name BASE~N.EXT: the characters DOS accepts, non-ASCII as
// its CP437 byte or "_", the base cut to make room for ~N, and N the lowest number not yet
// taken. Names get their numbers in byte order of the host names, so the same directory
// contents always give the same short names.
std::vector<std::string> ShortNames(const std::vector<std::string>& host_names);

}  // namespace ox5
