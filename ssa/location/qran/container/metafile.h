// An open street database container: its header, its directory and the
// containers opened through it.
#ifndef QRAN_CONTAINER_METAFILE_H
#define QRAN_CONTAINER_METAFILE_H

#include "container/container_format.h"
#include "container/generic_file.h"

#include <cstdint>
#include <forward_list>
#include <memory>
#include <optional>
#include <string>

struct QRANLib;
class CQRANGenMetafile;

// Reading styles of GetFile.
constexpr int kBufferedStyle = 0;
constexpr int kPlainStyle = 1;

// Container states.
constexpr int32_t kContainerUsable = 0;
constexpr int32_t kContainerUnopenable = -3;
constexpr int32_t kContainerBadHeader = -4;

// The containers opened through a referring container, newest first. They
// live as long as the list: the referring container's file objects on them
// must be destroyed first, as for its own.
class CMetafileList
{
public:
  void Add(std::unique_ptr<CQRANGenMetafile> container);
  CQRANGenMetafile *Find(const std::string &path) const;
  // Whether the container was opened with `path`, without regard to case.
  static bool IsMatch(const std::string &path, const CQRANGenMetafile &container);

private:
  std::forward_list<std::unique_ptr<CQRANGenMetafile>> m_containers;
};

class CQRANGenMetafile
{
public:
  // Opens the container read-only. A failed open or a path that is not a
  // regular file gives state -3, a file without a whole header or the magic state -4; nothing is
  // raised.
  CQRANGenMetafile(QRANLib *library, const std::string &path);
  CQRANGenMetafile(const CQRANGenMetafile &) = delete;
  CQRANGenMetafile &operator=(const CQRANGenMetafile &) = delete;
  ~CQRANGenMetafile();

  int32_t State() const
  {
    return m_state;
  }
  const ContainerHeader &Header() const
  {
    return m_header;
  }
  const std::string &Path() const
  {
    return m_path;
  }
  QRANLib *Library() const
  {
    return m_library;
  }

  // The directory bytes, loaded on first use. Raises CQranX (1, 24) when
  // the directory does not lie inside the file, (1, 10) when it cannot be
  // read.
  const std::string &GetDirectory();
  void ReleaseDirectory();

  // A new file object for the first entry that matches the name (without
  // regard to case) and the file type (255 matches every type), in the
  // style asked for; nothing when none matches and the file is not
  // required, else raises CQranX (1, 5, file type, name). An internal file
  // that does not lie inside the container raises CQranX (1, 24).
  // Entries that name another container are followed at most
  // kExternalDepthLimit deep, so containers that name each other end.
  std::unique_ptr<CQRANGenericFile> GetFile(const char *name, uint8_t file_type, int style,
                                            bool required);

  // The container at `relative_path` resolved against `base_path`, found
  // among those opened through this one or opened now; raises CQranX (1,
  // 5, 1, resolved path) when it cannot be used.
  CQRANGenMetafile *GetBase(const std::string &base_path, const std::string &relative_path);

  // The number of database objects that use this container.
  int32_t m_reference_count = 0;

  static constexpr int kExternalDepthLimit = 8;

private:
  std::unique_ptr<CQRANGenericFile> FindFile(const char *name, uint8_t file_type, int style,
                                             bool required, int depth);
  std::unique_ptr<CQRANGenericFile> MakeFile(const _QRANMetafileInternalFile &internal,
                                             int style) const;

  ContainerHeader m_header;
  int m_descriptor = -1;
  uint64_t m_file_size = 0;
  std::optional<std::string> m_directory;
  std::unique_ptr<CMetafileList> m_opened;
  std::string m_path;
  QRANLib *m_library;
  int32_t m_state = kContainerUsable;
};

// Drops one reference to the container and destroys it at the last,
// clearing the reference.
void MetafileCheckedDelete(CQRANGenMetafile *&container);

#endif
