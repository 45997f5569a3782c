#pragma once
// One source read by OX5-READ's disk reading into the working copy of the catalog, and
// carried into the catalog when it was read whole.
#include <filesystem>
#include <functional>
#include <string>

#include "tools/add/add_tool.h"

namespace ox5 {

// The working copy's name on its drive C:.
inline constexpr std::string_view kStagedCatalog = "C:OX5-ADD.DTA";

struct SourceRead {
  std::string source;             // host path, as given
  std::filesystem::path staging;  // the folder of the working copy (drive C:)
  std::string name;               // the disk name to give, "" for the label or DiskNameOf
  bool new_disk = false;
  CatalogStore* catalog = nullptr;  // open: the catalog the disk is carried into
  // Called at the reading's polls, at most every 100 ms: files of the disk so far, the path being read (CP437).
  std::function<void(int files, const std::string& path)> progress;
};

// Reads the source; the catalog has it when the outcome is not kFailed, and is untouched
// otherwise (the working copy is then as the read left it).
DiskOutcome ReadSource(const SourceRead& read);

}  // namespace ox5
