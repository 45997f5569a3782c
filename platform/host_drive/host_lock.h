#pragma once
// Whether a host file is held by a program of the system (for tools that read a catalog
// without opening it through the DOS services).
#include <string>

namespace ox5 {

// True when another program holds the advisory lock of the file (a catalog it has open);
// false when none does, or when the file cannot be opened at all.
bool HostFileInUse(const std::string& host_path);

}  // namespace ox5
