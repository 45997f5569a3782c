/*
 * Walks a source tree and reports each #include "..." that breaks a table of layers, as sorted
 * lines of text. LayeringFaults skips the folders that hold no sources, picks the include lines
 * out of the .cpp and .h files and hands them one at a time to CheckInclude, which compares the
 * layers LayerOf finds for the two paths. Paths are compared purely as text with '/' between
 * folders, so an included header need not exist on disk.
 */
#include "tests/layering/layers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

namespace ox5 {

namespace {

// The order of the entries does not matter, as the longest matching folder wins. Folders that
// share a level may not include each other: a file of sort cannot include a header of read, both
// at 9.
constexpr Layer kLayers[] = {
    {"platform/codepage", 1},
    {"platform/drive", 2},
    {"platform/host_drive", 3},
    {"platform/image_drive", 3},
    {"platform/archive_drive", 3},
    {"platform/dos", 4},
    {"platform/pc", 5},
    {"platform/pc/terminal", 6},
    {"catalog", 7},
    {"kit", 8},
    {"read", 9},
    {"cat", 9},
    {"sort", 9},
    {"copy", 9},
    {"conv", 9},
    {"tools/add", 10},
    {"tools/check", 10},
    {"tools/find", 10},
    {"tools/keys", 10},
};

// Folders whose files stand above every layer.
constexpr std::string_view kTopFolders[] = {"tests", "bench", "fuzz"};

bool Within(std::string_view path, std::string_view folder) {
  // The size test comes first so that the index stays in range. The slash test keeps "catalog/x.h"
  // out of "cat", since the character after the prefix is 'a'.
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The layer a path lies in: the one of the longest folder that holds it.
const Layer* LayerOf(std::string_view path, std::span<const Layer> layers) {
  const Layer* found = nullptr;
  for (const Layer& layer : layers) {
    // Nested layers both match: "platform/pc/terminal/a.h" lies in "platform/pc" and in
    // "platform/pc/terminal", and the longer one has to win to give 6 instead of 5.
    if (Within(path, layer.folder) && (!found || layer.folder.size() > found->folder.size())) {
      found = &layer;
    }
  }
  return found;
}

bool AtTop(std::string_view path) {
  for (std::string_view top : kTopFolders) {
    if (Within(path, top)) return true;
  }
  return false;
}

// The folder a file speaks for: its own layer's, or for a test under tests/<folder>/ that
// folder's.
const Layer* OwnerOf(std::string_view path, std::span<const Layer> layers) {
  // Dropping the six characters of "tests/" turns "tests/platform/dos/x.cpp" into
  // "platform/dos/x.cpp". A test folder that matches no layer has no owner and gets nullptr.
  if (Within(path, "tests")) return LayerOf(path.substr(6), layers);
  return LayerOf(path, layers);
}

// The folder whose internal/ subfolder holds a header, if one does.
std::optional<std::string_view> InternalTo(std::string_view header) {
  const std::size_t at = header.find("/internal/");
  if (at == std::string_view::npos) return std::nullopt;
  // The result is a view into header's characters, so it must not outlive them.
  return header.substr(0, at);
}

bool IsSource(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h";
}

// Hidden folders and build folders ("build", "build-asan" ...) hold no sources of the tree.
bool SkippedFolder(const std::filesystem::path& relative) {
  const std::string name = relative.filename().string();
  return name.starts_with('.') || name.starts_with("build");
}

std::string Fault(const std::string& file, int line, const std::string& why) {
  return file + ":" + std::to_string(line) + ": " + why;
}

// The faults of one #include of file.
std::optional<std::string> CheckInclude(const std::string& file, const std::string& header,
                                        std::span<const Layer> layers) {
  const Layer* owner = OwnerOf(file, layers);
  const std::optional<std::string_view> internal_to = InternalTo(header);
  // This runs before the AtTop exit because tests, benchmarks and fuzz targets are bound by it
  // too.
  if (internal_to && (!owner || owner->folder != *internal_to)) {
    return "includes " + header + ", internal to " + std::string(*internal_to);
  }
  if (AtTop(file)) return std::nullopt;
  // Never null here: LayeringFaults passes on only files that are at the top or in a layer, and
  // the top ones have just returned.
  const Layer* from = LayerOf(file, layers);
  const Layer* to = LayerOf(header, layers);
  if (to == from) return std::nullopt;
  if (!to) return "includes " + header + ", which lies above every layer";
  // Equal levels are refused as well; a file's own folder has already passed by the pointer
  // comparison above.
  if (to->level >= from->level) {
    return "includes " + header + " of " + std::string(to->folder) + " (layer " + std::to_string(to->level) +
           ") from " + std::string(from->folder) + " (layer " + std::to_string(from->level) + ")";
  }
  return std::nullopt;
}

}  // namespace

std::span<const Layer> SourceLayers() { return kLayers; }

std::vector<std::string> LayeringFaults(const std::filesystem::path& root, std::span<const Layer> layers) {
  static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> faults;
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::filesystem::path relative = it->path().lexically_relative(root);
    if (it->is_directory()) {
      // This has to happen before the iterator is advanced, which is when it would enter the
      // folder.
      if (SkippedFolder(relative)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !IsSource(it->path())) continue;
    const std::string file = relative.generic_string();
    if (!AtTop(file) && !LayerOf(file, layers)) {
      faults.push_back(Fault(file, 1, "lies in no layer"));
      continue;
    }
    std::ifstream in(it->path());
    std::string text;
    std::smatch match;
    for (int line = 1; std::getline(in, text); ++line) {
      if (!std::regex_search(text, match, include_line)) continue;
      if (auto why = CheckInclude(file, match[1].str(), layers)) faults.push_back(Fault(file, line, *why));
    }
  }
  // Directory iteration has no fixed order, so sorting makes the report repeatable. It sorts as
  // text: "a.cpp:10" comes before "a.cpp:2".
  std::sort(faults.begin(), faults.end());
  return faults;
}

}  // namespace ox5
