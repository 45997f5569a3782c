#pragma once
// Shared pieces of the fuzz targets: cutting one input into parts, and a drive C: in a
// temporary folder of this process for the targets that go through the DOS services.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace ox5::fuzz {

// Splits data at each occurrence of the 4-byte separator "|ox|" into up to `parts` parts.
inline std::vector<std::vector<std::uint8_t>> Parts(const std::uint8_t* data, std::size_t size, std::size_t parts) {
  std::vector<std::vector<std::uint8_t>> out(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (out.size() < parts && i + 4 <= size && data[i] == '|' && data[i + 1] == 'o' && data[i + 2] == 'x' &&
        data[i + 3] == '|') {
      out.emplace_back();
      i += 3;
      continue;
    }
    out.back().push_back(data[i]);
  }
  out.resize(parts);
  return out;
}

// Drive C: in a folder of its own, emptied for every input.
class ScratchDrive {
 public:
  ScratchDrive() {
    root_ = std::filesystem::temp_directory_path() / ("ox5-fuzz-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(root_);
  }
  ~ScratchDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  void Clear() {
    for (const auto& entry : std::filesystem::directory_iterator(root_)) std::filesystem::remove_all(entry.path());
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(root_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  DriveMap Drives() const {
    DriveMap map;
    map.Map('C', root_.string());
    map.current_drive = 3;
    return map;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace ox5::fuzz
