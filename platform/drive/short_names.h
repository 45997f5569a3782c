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
// every other name gets a short name BAS~TAIL.EXT: up to 3 of the characters DOS accepts
// (non-ASCII as its CP437 byte, upper-cased in the code page, or "_"), "~", 4 characters from a hash of the whole host
// name, and the extension cut to 3. A short name thus depends on its own host name alone: adding, removing or renaming
// other files never moves it. Only when two names of one directory would meet does the later of them in byte order
// probe further hashes.
std::vector<std::string> ShortNames(const std::vector<std::string>& host_names);

}  // namespace ox5
