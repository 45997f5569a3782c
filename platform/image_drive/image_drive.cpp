// Disk image drives: the image file under a FAT volume, DOS paths through its directories,
// and the DOS services on them.
#include "platform/image_drive/image_drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "platform/image_drive/fat_volume.h"

namespace ox5 {

namespace {

bool SameFileState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The image file: read through one descriptor, written through another opened on the first
// write. Nothing outside the file's size as it was read is read or written.
class FileStore : public ImageStore {
 public:
  FileStore(std::string path, int fd, const struct stat& st) : path_(std::move(path)), read_fd_(fd), seen_(st) {}
  ~FileStore() override {
    close(read_fd_);
    if (write_fd_ >= 0) close(write_fd_);
  }
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  std::uint64_t Size() const override { return static_cast<std::uint64_t>(seen_.st_size); }

  void Read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    Check(offset, out.size());
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t got = pread(read_fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw ErrnoFailure(errno, Access::kRead, path_);
      if (got == 0) throw SectorNotFound(path_ + " ended while it was read");
      done += static_cast<std::size_t>(got);
    }
  }

  void Write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    Check(offset, data.size());
    if (write_fd_ < 0 && !OpenForWriting()) throw WriteProtected(path_);
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t put = pwrite(write_fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw ErrnoFailure(errno, Access::kWrite, path_);
      done += static_cast<std::size_t>(put);
    }
    // The image's new times are this drive's own doing, not another disk.
    fstat(write_fd_, &seen_);
  }

  bool OpenForWriting() {
    if (write_fd_ >= 0) return true;
    write_fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (write_fd_ < 0) return false;
    struct stat st {};
    if (fstat(write_fd_, &st) != 0 || st.st_ino != seen_.st_ino || st.st_dev != seen_.st_dev) {
      close(write_fd_);  // another file took the name meanwhile: it is another disk
      write_fd_ = -1;
      return false;
    }
    return true;
  }

  // What was written reaches the device.
  void Sync() {
    if (write_fd_ >= 0 && fdatasync(write_fd_) != 0) throw ErrnoFailure(errno, Access::kWrite, path_);
  }

  const struct stat& seen() const { return seen_; }

 private:
  void Check(std::uint64_t offset, std::size_t length) const {
    if (offset > Size() || length > Size() - offset) throw SectorNotFound(path_ + ": past its end");
  }
  std::string path_;
  int read_fd_;
  int write_fd_ = -1;
  struct stat seen_;
};

FcbName EntryFcb(const FatEntry& e) {
  FcbName fcb;
  for (std::size_t i = 0; i < fcb.size(); ++i) {
    fcb[i] = Cp437Upper(e.name[i]);  // as names typed are
  }
  return fcb;
}

DosStamp EntryStamp(const FatEntry& e) { return DosStamp{e.date, e.time}; }

// A path resolved down to the directory of its last component.
struct ImagePath {
  std::uint16_t dir = 0;  // cluster of the directory; 0 for the root
  std::string last;
};

std::string LastName(const ImagePath& where, std::string_view path, bool allow_wildcards) {
  const std::optional<std::string> name = NormalizeDosName(where.last, allow_wildcards);
  if (!name) throw BadFileName(std::string(path));
  return *name;
}

// The file or directory of that name in a directory (no label, no "." or "..").
std::optional<FatEntry> FindIn(const FatVolume& volume, std::uint16_t dir, const FcbName& name) {
  for (FatEntry& e : volume.ReadDirectory(dir)) {
    if (!e.is_label() && !e.is_dot() && EntryFcb(e) == name) return std::move(e);
  }
  return std::nullopt;
}

ImagePath ResolveIn(const FatVolume& volume, std::string_view path) {
  const std::string_view inside = PathInDrive(path);
  const DosPathParts parts = SplitDosPath(inside);
  ImagePath where;
  std::vector<std::uint16_t> above;
  for (std::string_view d : parts.dirs) {
    const std::optional<std::string> name = NormalizeDosName(d, false);
    const std::optional<FatEntry> entry = name ? FindIn(volume, where.dir, ToFcbName(*name)) : std::nullopt;
    if (!entry || !entry->is_directory()) throw PathNotFound(std::string(path));
    // Only ".." may lead back to the root; a directory whose entry names cluster 0 would.
    if (entry->cluster == 0) throw DiskMediaError(std::string(path) + ": a directory without clusters");
    // A directory that holds one of the directories above it would be a walk without end.
    if (std::find(above.begin(), above.end(), entry->cluster) != above.end()) {
      throw DiskMediaError(std::string(path) + ": a directory inside itself");
    }
    above.push_back(entry->cluster);
    where.dir = entry->cluster;
  }
  where.last = std::string(parts.last);
  return where;
}

}  // namespace

bool IsFatImageFile(const std::string& host_path) {
  const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  std::uint8_t sector[512];
  ssize_t got = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = pread(fd, sector, sizeof sector, 0);
  close(fd);
  return got > 0 && ReadBootSector({sector, static_cast<std::size_t>(got)}).has_value();
}

struct ImageDrive::Image {
  Image(std::string image_path, const HostUser& the_user, LocalDates& the_dates)
      : path(std::move(image_path)), user(the_user), dates(the_dates) {}

  // The volume as the image is now: read again when the file is another one or changed.
  FatVolume& Current() {
    struct stat now {};
    if (stat(path.c_str(), &now) != 0) {
      Forget();
      throw NotReady(path + " is not there");
    }
    if (store && SameFileState(now, store->seen())) {
      if (failure) throw *failure;
      return *volume;
    }
    Forget();
    if (!S_ISREG(now.st_mode)) throw NotReady(path + " is not a disk image");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw NotReady(path + " cannot be read");
    struct stat opened {};
    fstat(fd, &opened);
    store = std::make_unique<FileStore>(path, fd, opened);
    try {
      volume = std::make_unique<FatVolume>(*store);
    } catch (const HostFailure& f) {
      failure = f;
      throw;
    }
    return *volume;
  }

  // Whether the image may be written: a write bit for this user, and a writable file system.
  bool Writable() { return user.MayWrite(store->seen()) && store->OpenForWriting(); }
  void RequireWritable(std::string_view what) {
    if (!Writable()) throw WriteProtected(std::string(what));
  }

  DosStamp Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return dates.Stamp(now);
  }

  void Forget() {
    volume.reset();
    store.reset();
    failure.reset();
    ++generation;
  }

  std::string path;
  const HostUser& user;
  LocalDates& dates;
  std::unique_ptr<FileStore> store;
  std::unique_ptr<FatVolume> volume;
  std::optional<HostFailure> failure;  // why the image as it is cannot be read
  std::uint64_t generation = 0;        // counts the images read, so open files see a swap
};

namespace {

// A file open on an image. Its directory entry is written whenever its size or clusters
// change, and with the time of the last write when it is closed.
class ImageFile : public OpenFile {
 public:
  ImageFile(std::shared_ptr<ImageDrive::Image> image, FatEntry entry, bool read_only, bool append)
      : image_(std::move(image)), generation_(image_->generation), entry_(std::move(entry)), read_only_(read_only),
        write_pos_(append ? entry_.size : 0) {
    chain_ = image_->volume->Chain(entry_.cluster);
  }

  std::uint64_t Size() override { return entry_.size; }

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    FatVolume& volume = Volume();
    if (offset >= entry_.size) return 0;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), entry_.size - offset));
    volume.ReadData(chain_, offset, out.first(count));
    return count;
  }

  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    FatVolume& volume = Volume();
    if (data.empty()) return;
    const std::uint64_t end = offset + data.size();
    if (end > 0xFFFFFFFFu) throw HostFailure(err::kDiskFull, doserr::kAccessDenied, "a file of 4 GiB");
    const std::uint32_t cluster_bytes = volume.layout().cluster_bytes;
    const std::uint64_t needed = (end + cluster_bytes - 1) / cluster_bytes;
    bool entry_changed = end > entry_.size;
    if (needed > chain_.size()) {
      entry_changed = true;
      const auto more = static_cast<std::uint32_t>(needed - chain_.size());
      if (chain_.empty()) {
        entry_.cluster = volume.Allocate(more);
      } else {
        volume.Extend(chain_.back(), more);
      }
      chain_ = volume.Chain(entry_.cluster);
    }
    if (offset > entry_.size) {  // the gap reads as zero bytes, as on the host
      const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(offset - entry_.size), 0);
      volume.WriteData(chain_, entry_.size, zeros);
    }
    volume.WriteData(chain_, offset, data);
    written_ = true;
    if (entry_changed) {
      entry_.size = static_cast<std::uint32_t>(std::max<std::uint64_t>(end, entry_.size));
      volume.WriteEntry(entry_);
    }
  }

  std::size_t ReadNext(std::span<std::uint8_t> out) override {
    const std::size_t got = ReadAt(read_pos_, out);
    read_pos_ += got;
    return got;
  }

  void WriteNext(std::string_view data) override {
    WriteAt(write_pos_, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    write_pos_ += data.size();
  }

  bool read_only() const override { return read_only_; }

  // The directory entry lies in the same image file as the data.
  void Sync(bool) override {
    Volume();
    image_->store->Sync();
  }

  void Close() override {
    if (!written_) return;
    written_ = false;
    FatVolume& volume = Volume();
    const DosStamp stamp = image_->Now();
    entry_.date = stamp.date;
    entry_.time = stamp.time;
    entry_.attribute |= attr::kArchive;
    volume.WriteEntry(entry_);
  }

 private:
  // The volume the file was opened on; another disk in the drive meanwhile is "not ready".
  FatVolume& Volume() {
    FatVolume& volume = image_->Current();
    if (image_->generation != generation_) throw NotReady("the disk was changed");
    return volume;
  }

  std::shared_ptr<ImageDrive::Image> image_;
  std::uint64_t generation_;
  FatEntry entry_;
  std::vector<std::uint16_t> chain_;
  bool read_only_;
  bool written_ = false;
  std::uint64_t read_pos_ = 0;
  std::uint64_t write_pos_;
};

}  // namespace

ImageDrive::ImageDrive(std::string image_path, const HostUser& user, LocalDates& dates)
    : image_(std::make_shared<Image>(std::move(image_path), user, dates)) {}
ImageDrive::~ImageDrive() = default;

// The entries in directory order, as DOS lists them; hidden and system files and directories
// only when the mask asks for them, the label only in the root and only when asked for.
std::vector<FindRecord> ImageDrive::Search(std::uint8_t mask, std::string_view search) {
  const FatVolume& volume = image_->Current();
  const ImagePath where = ResolveIn(volume, search);
  if (where.last.empty()) throw PathNotFound(std::string(search));
  const std::optional<std::string> pattern_text = NormalizeDosName(where.last, true);
  if (!pattern_text) throw BadFileName(std::string(search));
  const FcbName pattern = ToFcbName(*pattern_text);

  std::vector<FindRecord> found;
  for (const FatEntry& e : volume.ReadDirectory(where.dir)) {
    if (!FcbMatches(pattern, EntryFcb(e))) continue;
    if (e.is_label()) {
      if (where.dir == 0 && (mask & attr::kVolumeLabel) != 0) {
        found.push_back(MakeFindRecord(e.attribute, EntryStamp(e), 0, DottedName({e.name.data(), 11})));
      }
      continue;
    }
    if (mask == attr::kVolumeLabel) continue;  // the label alone, as DOS does
    const std::uint8_t asked = attr::kHidden | attr::kSystem | attr::kDirectory;
    if ((e.attribute & asked & ~mask) != 0) continue;
    const std::uint64_t size = e.is_directory() ? 0 : e.size;
    const std::string dotted = DottedName({e.name.data(), 11});
    found.push_back(MakeFindRecord(e.attribute, EntryStamp(e), size, dotted));
    // A long name read from the disk, where it says more than the 8.3 name (images are only
    // read so: a file written here gets an 8.3 name alone).
    if (!e.long_name.empty() && e.long_name != dotted) found.back().host_name = e.long_name;
  }
  return found;
}

FreeSpaceInfo ImageDrive::FreeSpace() {
  try {
    const FatVolume& volume = image_->Current();
    const FatLayout& l = volume.layout();
    return FreeSpaceInfo{static_cast<std::uint16_t>(l.sectors_per_cluster),
                         static_cast<std::uint16_t>(volume.FreeClusters()),
                         static_cast<std::uint16_t>(l.bytes_per_sector), static_cast<std::uint16_t>(l.clusters)};
  } catch (const HostFailure&) {
    return FreeSpaceInfo{};
  }
}

MediaInfo ImageDrive::Media() {
  try {
    return MediaInfo{image_->Current().layout().media, 0};
  } catch (const HostFailure&) {
    return MediaInfo{0, 0xFF};
  }
}

int ImageDrive::VolumeLabel(LabelBuffer& buffer, int drive) {
  constexpr std::size_t kNewLabel = 2;
  constexpr std::uint8_t kFailed = 0xFF;
  try {
    FatVolume& volume = image_->Current();
    std::optional<FatEntry> label;
    for (FatEntry& e : volume.ReadDirectory(0)) {
      if (e.is_label()) {
        label = std::move(e);
        break;
      }
    }
    if (label) PutFoundLabel(buffer, drive, EntryStamp(*label), label->name);
    if (buffer[kNewLabel] == ' ') return 0;

    if (!image_->Writable()) {  // as a write-protected floppy
      buffer[1] = kFailed;
      return err::kWriteProtected;
    }
    std::array<char, 11> text;
    std::copy(buffer.begin() + kNewLabel, buffer.begin() + kNewLabel + 11, text.begin());
    const DosStamp now = image_->Now();
    if (!label) {
      const std::optional<std::uint64_t> slot = volume.FreeEntry(0);
      if (!slot) {  // a full root directory: the call fails, no critical error
        buffer[1] = kFailed;
        return 0;
      }
      label = FatEntry{};
      label->offset = *slot;
      label->attribute = attr::kVolumeLabel;
    }
    label->name = text;
    label->date = now.date;
    label->time = now.time;
    volume.WriteEntry(*label);
    volume.WriteBootLabel(text);  // the boot sector keeps the same label
    buffer[1] = 0;
    return 0;
  } catch (const HostFailure&) {
    buffer[1] = kFailed;
    return err::kNotReady;
  }
}

std::unique_ptr<OpenFile> ImageDrive::Open(std::string_view path, OpenMode mode) {
  FatVolume& volume = image_->Current();
  const ImagePath where = ResolveIn(volume, path);
  const FcbName name = ToFcbName(LastName(where, path, false));
  const std::string what(path);
  std::optional<FatEntry> entry = FindIn(volume, where.dir, name);
  bool read_only = false;
  if (entry) {
    if (entry->is_directory()) throw ErrnoFailure(EISDIR, Access::kRead, what);
    if (mode != OpenMode::kInput && ((entry->attribute & attr::kReadOnly) != 0 || !image_->Writable())) {
      if (mode != OpenMode::kRandom) throw WriteProtected(what);
      read_only = true;  // records can be read; a write fails with 70
    }
    if (mode == OpenMode::kOutput && entry->cluster != 0) {
      const std::uint16_t old = entry->cluster;
      entry->cluster = 0;
      entry->size = 0;
      volume.WriteEntry(*entry);
      volume.Free(old);
    } else if (mode == OpenMode::kOutput) {
      entry->size = 0;
      volume.WriteEntry(*entry);
    }
  } else {
    if (mode == OpenMode::kInput) throw ErrnoFailure(ENOENT, Access::kRead, what);
    image_->RequireWritable(what);
    const std::optional<std::uint64_t> slot = volume.FreeEntry(where.dir);
    if (!slot) throw HostFailure(err::kTooManyFiles, doserr::kAccessDenied, what + ": the root directory is full");
    entry = FatEntry{};
    std::copy(name.begin(), name.end(), entry->name.begin());
    entry->offset = *slot;
    entry->attribute = attr::kArchive;
    const DosStamp now = image_->Now();
    entry->date = now.date;
    entry->time = now.time;
    volume.WriteEntry(*entry);
  }
  return std::make_unique<ImageFile>(image_, std::move(*entry), read_only, mode == OpenMode::kAppend);
}

bool ImageDrive::Exists(std::string_view path) {
  try {
    const FatVolume& volume = image_->Current();
    const ImagePath where = ResolveIn(volume, path);
    const std::optional<std::string> name = NormalizeDosName(where.last, false);
    if (!name) return false;
    const std::optional<FatEntry> entry = FindIn(volume, where.dir, ToFcbName(*name));
    return entry && !entry->is_directory();
  } catch (const HostFailure&) {
    return false;
  }
}

void ImageDrive::Rename(std::string_view from, std::string_view to) {
  FatVolume& volume = image_->Current();
  const ImagePath source = ResolveIn(volume, from);
  std::optional<FatEntry> entry = FindIn(volume, source.dir, ToFcbName(LastName(source, from, false)));
  if (!entry) throw ErrnoFailure(ENOENT, Access::kWrite, std::string(from));
  const ImagePath target = ResolveIn(volume, to);
  const FcbName new_name = ToFcbName(LastName(target, to, false));
  if (FindIn(volume, target.dir, new_name)) throw ErrnoFailure(EEXIST, Access::kWrite, std::string(to));
  image_->RequireWritable(from);
  FatEntry renamed = *entry;
  std::copy(new_name.begin(), new_name.end(), renamed.name.begin());
  if (target.dir == source.dir) {
    volume.WriteEntry(renamed);
    volume.DropLongName(*entry);  // it belonged to the old short name
    return;
  }
  // A directory keeps its ".." entry pointing at its parent: it is not moved.
  if (entry->is_directory()) throw ErrnoFailure(EXDEV, Access::kWrite, std::string(to));
  const std::optional<std::uint64_t> slot = volume.FreeEntry(target.dir);
  if (!slot) throw HostFailure(err::kTooManyFiles, doserr::kAccessDenied, std::string(to));
  renamed.offset = *slot;
  renamed.long_name_slots.clear();
  volume.WriteEntry(renamed);
  volume.MarkDeleted(*entry);
}

void ImageDrive::Delete(std::string_view pattern) {
  FatVolume& volume = image_->Current();
  const ImagePath where = ResolveIn(volume, pattern);
  const FcbName match = ToFcbName(LastName(where, pattern, true));
  const std::string what(pattern);
  // Files only, as DOS deletes them: no directories, no hidden or system files.
  std::vector<FatEntry> doomed;
  for (FatEntry& e : volume.ReadDirectory(where.dir)) {
    if (e.is_label() || e.is_directory() || e.is_dot()) continue;
    if ((e.attribute & (attr::kHidden | attr::kSystem)) != 0 || !FcbMatches(match, EntryFcb(e))) continue;
    if ((e.attribute & attr::kReadOnly) != 0) throw WriteProtected(what);
    doomed.push_back(std::move(e));
  }
  if (doomed.empty()) throw ErrnoFailure(ENOENT, Access::kWrite, what);
  image_->RequireWritable(what);
  for (const FatEntry& e : doomed) {
    volume.MarkDeleted(e);  // the entry first: a stop between leaves lost clusters, never shared ones
    volume.Free(e.cluster);
  }
}

// The new contents go into clusters of their own; the entry then names them, and only then
// are the old clusters freed.
// Every write goes straight into the image file, so both durabilities are the same here.
void ImageDrive::WriteFileAtomically(std::string_view path, std::string_view contents, Durability) {
  FatVolume& volume = image_->Current();
  const ImagePath where = ResolveIn(volume, path);
  const FcbName name = ToFcbName(LastName(where, path, false));
  const std::string what(path);
  std::optional<FatEntry> entry = FindIn(volume, where.dir, name);
  if (entry && entry->is_directory()) throw ErrnoFailure(EISDIR, Access::kWrite, what);
  if (entry && (entry->attribute & attr::kReadOnly) != 0) throw WriteProtected(what);
  image_->RequireWritable(what);
  if (contents.size() > 0xFFFFFFFFu) throw HostFailure(err::kDiskFull, doserr::kAccessDenied, what);
  const std::uint32_t cluster_bytes = volume.layout().cluster_bytes;
  const auto clusters = static_cast<std::uint32_t>((contents.size() + cluster_bytes - 1) / cluster_bytes);
  std::optional<std::uint64_t> slot;
  if (!entry) {
    slot = volume.FreeEntry(where.dir);
    if (!slot) throw HostFailure(err::kTooManyFiles, doserr::kAccessDenied, what + ": the root directory is full");
  }
  const std::uint16_t first = volume.Allocate(clusters);
  volume.WriteData(volume.Chain(first), 0, {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
  const DosStamp now = image_->Now();
  std::uint16_t old = 0;
  if (!entry) {
    entry = FatEntry{};
    std::copy(name.begin(), name.end(), entry->name.begin());
    entry->offset = *slot;
  } else {
    old = entry->cluster;
  }
  entry->attribute |= attr::kArchive;
  entry->cluster = first;
  entry->size = static_cast<std::uint32_t>(contents.size());
  entry->date = now.date;
  entry->time = now.time;
  volume.WriteEntry(*entry);
  volume.Free(old);
}

std::string ImageDrive::FileIdentity(std::string_view path) {
  const FatVolume& volume = image_->Current();
  const ImagePath where = ResolveIn(volume, path);
  const struct stat& st = image_->store->seen();
  return "image " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + " " + std::to_string(where.dir) +
         " " + LastName(where, path, false);
}

}  // namespace ox5
