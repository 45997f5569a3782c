// Open files: random-access records and text lines over the bytes of a drive's file.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/drive/drive.h"
#include "platform/drive/drive_support.h"

namespace ox5 {

namespace {

// One size serves both directions: ReadLine asks the drive for this many bytes at a time, and
// Write hands its buffer on once it holds at least as many.
constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void NotOpen() { throw HostFailure(err::kBadFileNumber, doserr::kGeneralFailure, "the file is not open"); }

HostFailure BadFileMode(const std::string& what) { return HostFailure(err::kBadFileMode, doserr::kAccessDenied, what); }

}  // namespace

DosFile::DosFile() = default;

DosFile::DosFile(std::unique_ptr<OpenFile> file, std::string path, OpenMode mode)
    : file_(std::move(file)), mode_(mode), path_(std::move(path)) {}

// The members have their defaults by now, so the Close() inside the assignment finds no file and
// returns at once.
DosFile::DosFile(DosFile&& other) noexcept { *this = std::move(other); }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this == &other) return *this;
  try {
    Close();
  } catch (const FileError&) {
    // the file being replaced fails to close; its successor takes over regardless
  }
  // The moved-from object is left without a file, so its destructor closes nothing.
  file_ = std::move(other.file_);
  mode_ = other.mode_;
  path_ = std::move(other.path_);
  out_buffer_ = std::move(other.out_buffer_);
  in_buffer_ = std::move(other.in_buffer_);
  in_pos_ = other.in_pos_;
  in_eof_ = other.in_eof_;
  return *this;
}

DosFile::~DosFile() {
  try {
    Close();
  } catch (const FileError&) {
    // a destructor cannot report; callers that care call Close()
  }
}

std::uint64_t DosFile::Size() const {
  if (!file_) NotOpen();
  // Text still in the buffer counts: 1000 bytes on the drive and 24 waiting give 1024.
  return file_->Size() + out_buffer_.size();
}

void DosFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  if (!file_) NotOpen();
  if (mode_ == OpenMode::kOutput || mode_ == OpenMode::kAppend) throw BadFileMode(path_);
  // A 128-byte record that starts 28 bytes before the end gets 28 bytes of the file and 100 zeros.
  const std::size_t done = file_->ReadAt(offset, out);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::uint8_t{0});
}

void DosFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
  if (!file_) NotOpen();
  if (mode_ == OpenMode::kInput) throw BadFileMode(path_);
  if (file_->read_only()) throw WriteProtected(path_);
  file_->WriteAt(offset, data);
}

bool DosFile::TryLock() {
  if (!file_) NotOpen();
  return file_->TryLock();
}

void DosFile::Sync(bool with_directory) {
  if (!file_) NotOpen();
  // Buffered text must reach the drive first, or the sync would not cover it.
  FlushOutput();
  file_->Sync(with_directory);
}

bool DosFile::ReadLine(std::string& line) {
  if (!file_) NotOpen();
  if (mode_ == OpenMode::kOutput || mode_ == OpenMode::kAppend) throw BadFileMode(path_);
  line.clear();
  // Tells an empty line from the end of the file: "A\n\nB" gives "A", "", "B" and then false.
  bool any = false;
  for (;;) {
    if (in_pos_ < in_buffer_.size()) {
      const std::size_t end = in_buffer_.find('\n', in_pos_);
      const std::size_t stop = end == std::string::npos ? in_buffer_.size() : end;
      line.append(in_buffer_, in_pos_, stop - in_pos_);
      any = true;
      in_pos_ = end == std::string::npos ? in_buffer_.size() : end + 1;
      if (end != std::string::npos) break;
    }
    if (in_eof_) {
      if (!any) return false;
      break;
    }
    in_buffer_.resize(kChunk);
    in_pos_ = 0;
    std::size_t got = 0;
    try {
      got = file_->ReadNext({reinterpret_cast<std::uint8_t*>(in_buffer_.data()), in_buffer_.size()});
    } catch (const FileError&) {
      // The buffer was already grown to a full chunk; left so, the next call would take its filler
      // for text.
      in_buffer_.clear();
      throw;
    }
    in_buffer_.resize(got);
    // Only a read of no bytes means the end; a short one just leads to another round.
    in_eof_ = got == 0;
  }
  // Done on the joined line, so a CR LF split between two chunks is still removed whole.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void DosFile::Write(std::string_view text) {
  if (!file_) NotOpen();
  if (mode_ == OpenMode::kInput) throw BadFileMode(path_);
  // Checked before buffering, so the caller learns of it here and not at a later flush.
  if (file_->read_only()) throw WriteProtected(path_);
  out_buffer_ += text;
  if (out_buffer_.size() >= kChunk) FlushOutput();
}

void DosFile::FlushOutput() {
  if (out_buffer_.empty()) return;
  // Emptied before the write: if that throws, Close() does not send the same text again.
  const std::string pending = std::move(out_buffer_);
  out_buffer_.clear();
  file_->WriteNext(pending);
}

void DosFile::Close() {
  if (!file_) return;
  // The first failure is held back until the file is released, so the object is closed even when
  // this throws, and a second Close() does nothing.
  std::optional<FileError> failure;
  try {
    FlushOutput();
  } catch (const FileError& f) {
    failure = f;
  }
  try {
    file_->Close();
  } catch (const FileError& f) {
    if (!failure) failure = f;
  }
  file_.reset();
  in_buffer_.clear();
  in_pos_ = 0;
  in_eof_ = false;
  if (failure) throw *failure;
}

}  // namespace ox5
