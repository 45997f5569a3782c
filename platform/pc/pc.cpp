#include "platform/pc/pc.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/codepage/dos_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
// This system's own programs: started from the folder of the running program whatever drive
// the options name, since their program files are host executables, not files on a drive.
constexpr std::array<std::string_view, 5> kOwnPrograms = {"ox5-read", "ox5-cat", "ox5-sort", "ox5-copy", "ox5-conv"};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return out;
}

bool EndsWithExe(std::string_view name) { return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".exe"; }

// "C:\OX5\OX5-CAT.EXE" -> "ox5-cat" when that is one of the own programs, else "".
std::string OwnProgramName(std::string_view dos_path) {
  const std::string trimmed = TrimBlanks(dos_path);
  std::string_view name = trimmed;
  const auto sep = name.find_last_of(":\\/");
  if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
  if (EndsWithExe(name)) name.remove_suffix(4);
  const std::string lower = Lower(TrimBlanks(name));
  for (std::string_view own : kOwnPrograms)
    if (lower == own) return lower;
  return {};
}
}  // namespace

Pc::Pc(Console& console, DriveMap drives, std::string program_dir)
    : dos(drives), printer(drives.printer, drives.printer_text), console_(console),
      program_dir_(std::move(program_dir)) {}

void Pc::RunIdleHooks(Idle idle) {
  for (auto& hook : idle_hooks_) hook(idle);
}

Key Pc::ReadKey() {
  RunIdleHooks(Idle::kWait);
  dos.Release();
  return console_.WaitKey(video);
}

bool Pc::KeyWaiting() {
  RunIdleHooks(Idle::kPoll);
  return console_.KeyWaiting(video);
}

bool Pc::WaitKeyOrLocks(std::uint8_t lock_bits) {
  RunIdleHooks(Idle::kWait);
  dos.Release();
  return console_.WaitKeyOrLocks(video, lock_bits);
}

std::uint8_t Pc::LockBits() { return console_.LockBits(); }

void Pc::AnimationFrame() { console_.AnimationFrame(video); }

void Pc::Tone(double hz, double ticks) { console_.Tone(hz, ticks); }

DateTime Pc::Now() const {
  if (clock_fixed_) return fixed_clock_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Pc::SetFixedClock(const DateTime& when) {
  clock_fixed_ = true;
  fixed_clock_ = when;
}

void Pc::AddIdleHook(std::function<void(Idle)> hook) { idle_hooks_.push_back(std::move(hook)); }

namespace {
// The host path of the program file a DOS path names, or nothing when there is none.
std::optional<std::string> FindProgramFile(Dos& dos, const std::string& program_dir, std::string_view dos_path) {
  const std::string own = OwnProgramName(dos_path);
  if (!own.empty() && !program_dir.empty()) {
    const std::filesystem::path candidate = std::filesystem::path(program_dir) / own;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  // A program file on a drive, named with or without its .EXE.
  const std::string path = TrimBlanks(dos_path);
  std::string variants[2] = {path, EndsWithExe(path) ? path.substr(0, path.size() - 4) : path + ".EXE"};
  for (const std::string& variant : variants) {
    try {
      if (dos.Exists(variant)) return dos.HostPath(variant);
    } catch (const FileError&) {
      // An unmapped drive or a bad name holds no program file.
    }
  }
  return std::nullopt;
}
}  // namespace

bool Pc::ProgramFileExists(std::string_view dos_path) {
  return FindProgramFile(dos, program_dir_, dos_path).has_value();
}

void Pc::RunProgram(std::string_view dos_path) {
  std::optional<std::string> host_path = FindProgramFile(dos, program_dir_, dos_path);
  if (!host_path) throw FileError(err::kFileNotFound, std::string(dos_path));
  throw ProgramStart{*host_path};
}

}  // namespace ox5
