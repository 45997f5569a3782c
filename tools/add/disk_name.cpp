// The disk name of a source without a volume label.
#include <filesystem>

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "tools/add/add_tool.h"

namespace ox5 {

std::string NameFieldText(const std::string& name) {
  // The name field takes the printable ASCII characters, letters in upper case.
  std::string shown;
  for (std::size_t at = 0; at < name.size() && shown.size() < 11;) {
    const Utf8Char c = DecodeUtf8Char(std::string_view(name).substr(at));
    at += c.length == 0 ? 1 : c.length;
    const char32_t code = c.status == Utf8Char::Status::kChar ? c.code : U'_';
    shown += code >= U' ' && code <= U'~' ? Cp437Upper(static_cast<char>(code)) : '_';
  }
  return shown;
}

std::string DiskNameOf(const std::string& source) {
  const std::filesystem::path path = std::filesystem::path(source).lexically_normal();
  std::string name = (path.has_filename() ? path : path.parent_path()).filename().string();
  // A file's extension names its kind (".img", ".iso"); a folder's dot is part of its name
  // ("python3.11", "photos.2019").
  const std::size_t dot = name.rfind('.');
  std::error_code ec;
  if (dot != std::string::npos && dot > 0 && !std::filesystem::is_directory(path, ec)) name.resize(dot);
  const std::string shown = NameFieldText(name);
  return AllBlanks(shown) ? "DISK" : shown;
}

}  // namespace ox5
