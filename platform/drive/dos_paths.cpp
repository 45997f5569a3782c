// DOS paths taken apart, the same for every kind of drive.
#include "platform/drive/drive_support.h"

namespace ox5 {

// The cut at the zero byte comes first, so a colon behind it is not taken for a drive's.
std::string_view PathInDrive(std::string_view path) {
  path = path.substr(0, path.find('\0'));
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  return path;
}

// The parts are views into path, so its text must outlive the result. "\GAMES\..\DOS\*.*" gives
// the directory DOS and the last component "*.*".
DosPathParts SplitDosPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // The extra round at path.size() closes the last component, so parts.back() exists even for an
    // empty path.
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  DosPathParts result;
  result.last = parts.back();
  parts.pop_back();
  if (result.last == "." || result.last == "..") {
    parts.push_back(result.last);
    result.last = {};
  }
  for (std::string_view p : parts) {
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      if (!result.dirs.empty()) result.dirs.pop_back();  // never above the root
      continue;
    }
    result.dirs.push_back(p);
  }
  return result;
}

}  // namespace ox5
