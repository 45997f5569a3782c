// The options file read from any text, and read again in place.
#include "catalog/options.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ox5::fuzz::ScratchDrive drive;
  drive.Clear();
  drive.Write("OX5-PGM.DTA", std::vector<std::uint8_t>(data, data + size));
  ox5::Dos dos(drive.Drives());
  try {
    ox5::Options options = ox5::LoadOptions(dos, [] { return std::string("X"); });
    ox5::ReadOptionsFile(dos, options);
  } catch (const ox5::FileError&) {
  }
  return 0;
}
