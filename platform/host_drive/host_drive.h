#pragma once
// A host folder as a drive: its directories, files and label file, with 8.3 names for the
// host names. The walk and the directory name cache are in host_paths.cpp, the search in
// host_search.cpp, the label in host_label.cpp, the file services in host_files.cpp.
#include <memory>
#include <string>
#include <vector>

#include "platform/drive/drive.h"
#include "platform/drive/drive_support.h"
#include "platform/host_drive/internal/host_directories.h"
#include "platform/host_drive/internal/read_ahead.h"

namespace ox5 {

// What the host folder drives of one Dos share: the user and the dates' cache (which the other
// kinds of drive use too), one cache of their directories' names, and the read-ahead of a walk.
struct HostFolders {
  HostFolders(const HostUser& the_user, LocalDates& the_dates) : user(the_user), dates(the_dates) {}
  const HostUser& user;
  LocalDates& dates;
  HostNameCache names;
  // While a disk read walks a tree, the directories ahead of it (Dos::ReadTreeAhead).
  std::unique_ptr<ReadAhead> read_ahead;
};

class HostDrive : public Drive {
 public:
  // root: the host folder; letter: "C" and the like, for messages.
  HostDrive(std::string root, char letter, HostFolders& host) : root_(std::move(root)), letter_(letter), host_(host) {}

  std::vector<FindRecord> Search(std::uint8_t mask, std::string_view search) override;
  FreeSpaceInfo FreeSpace() override;
  MediaInfo Media() override;
  int VolumeLabel(LabelBuffer& buffer, int drive) override;

  std::unique_ptr<OpenFile> Open(std::string_view path, OpenMode mode) override;
  bool Exists(std::string_view path) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Delete(std::string_view pattern) override;
  void WriteFileAtomically(std::string_view path, std::string_view contents, Durability durability) override;
  std::string FileIdentity(std::string_view path) override;
  void Release() override { trail_.clear(); }

  // The host path a DOS path resolves to: only a host folder's files have one.
  std::string HostPath(std::string_view path);

 private:
  ResolvedPath Resolve(std::string_view path) { return ResolvePath(root_, letter_, host_.names, path); }
  // File contents are read and written inside the drive's folder only: a file link whose
  // target lies outside it is a file that is not there.
  bool OpenedInside(int fd, bool through_link, const std::string& host_path) const;
  bool LinkedFileInside(const std::string& host_path) const;

  // The directories of the last search from the root down, each held open, so that a search
  // of a directory next to or below them opens only the new ones, each relative to its parent.
  struct TrailDirectory {
    std::string dos_name;       // as its parent lists it ("" for the root)
    std::uint64_t listing = 0;  // the generation of the parent's listing it was found in
    std::string host_path;
    std::shared_ptr<const HostFd> fd;  // shared with the read-ahead of the directories below
    struct stat st {};                 // as of the current search
    // When it was read ahead: its entries' stats, for the first search of its names.
    std::vector<EntryStat> ahead;
    std::uint64_t ahead_names = 0;  // the generation of the names they go with
    bool queued = false;            // the directories below it are read ahead already
  };
  // The trail down to a search's directory: every component walked through the directories'
  // DOS names, never above the root and never through a link, as ResolvePath does. from_root:
  // the root's path and every directory kept on the trail are looked at again; else only the
  // search's directory and its parent, by their descriptors.
  void WalkTrail(const DosPathParts& parts, std::string_view path, bool from_root);
  // Step k of the trail as the read-ahead left it, when the directory is still as it was read.
  bool TakeReadAhead(std::size_t k, const std::string& dos_name, std::uint64_t listing, std::string& host_path,
                     const std::string& host_name);
  // The directories below the search's one, and those after it in its parent, to read ahead.
  void QueueReadAhead();
  ReadAhead::Place PlaceOf(std::size_t k) const;
  std::vector<TrailDirectory> trail_;

  std::string root_;
  char letter_;
  HostFolders& host_;
};

}  // namespace ox5
