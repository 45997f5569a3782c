#pragma once
// A run ended at a write point of a catalog commit, as a kill at that moment would end it: the
// run goes on in a child process that leaves at once (no destructors, no clean-up) when
// CatalogWriter::Commit reaches the point.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace ox5::testing {

enum class PointRun { kEnded, kFinished, kFailed };

// Runs `run` in a child process, ended at write point `point` (from 1; 0 never ends it).
// kFinished: the run passed every point and returned; kFailed: it threw or died otherwise.
PointRun RunEndedAtWritePoint(const std::function<void()>& run, int point);

// Every file of a folder (not below it) by name, with its bytes.
using FolderFiles = std::map<std::string, std::string>;
FolderFiles ReadFolder(const std::filesystem::path& folder);

}  // namespace ox5::testing
