#pragma once
// The layers of the source tree and the check of every #include against them: a file may
// include headers of its own folder and of folders in lower layers, never one of a higher or
// the same layer, and never a header in another folder's internal/ subfolder. The tests
// (tests/<folder>/), the benchmarks and the fuzz targets stand above every layer; the tests
// of a folder may include its internal headers.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ox5 {

struct Layer {
  std::string_view folder;  // "platform/dos", relative to the tree's root
  int level;                // 1 at the bottom; a file may include only lower levels
};

// The tree's layers, as docs/DESIGN.md draws them.
std::span<const Layer> SourceLayers();

// One line for every #include "..." that breaks the layers, and for every source file
// outside the layers: "path:line: why". Files under build folders and hidden folders are
// not read.
std::vector<std::string> LayeringFaults(const std::filesystem::path& root, std::span<const Layer> layers);

}  // namespace ox5
