#include "container/metafile.h"

#include "container/buffered_file.h"
#include "container/open_file.h"
#include "status/qran_status.h"

#include <cerrno>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Reads `size` bytes at `place`: false when fewer were read.
bool ReadAt(int descriptor, void *buffer, size_t size, off_t place)
{
  auto *out = static_cast<uint8_t *>(buffer);
  while (size > 0) {
    const ssize_t got = pread(descriptor, out, size, place);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    out += got;
    place += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool SameName(const char *a, const std::string &b)
{
  return strcasecmp(a, b.c_str()) == 0;
}

bool TypeMatches(uint8_t requested, int8_t entry_type)
{
  return requested == kAnyFileType || static_cast<int8_t>(requested) == entry_type;
}

} // namespace

void CMetafileList::Add(std::unique_ptr<CQRANGenMetafile> container)
{
  m_containers.push_front(std::move(container));
}

CQRANGenMetafile *CMetafileList::Find(const std::string &path) const
{
  for (const auto &container : m_containers)
    if (IsMatch(path, *container))
      return container.get();
  return nullptr;
}

bool CMetafileList::IsMatch(const std::string &path, const CQRANGenMetafile &container)
{
  return strcasecmp(container.Path().c_str(), path.c_str()) == 0;
}

CQRANGenMetafile::CQRANGenMetafile(QRANLib *library, const std::string &path)
    : m_path(path), m_library(library)
{
  try {
    m_descriptor = QRANOpenFile(path.c_str(), 2);
  } catch (const CQranX &) {
    m_state = kContainerUnopenable;
    return;
  }
  struct stat status;
  if (fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    m_state = kContainerUnopenable;
    return;
  }
  m_file_size = static_cast<uint64_t>(status.st_size);
  uint8_t header[kContainerHeaderSize];
  const std::optional<ContainerHeader> read =
      ReadAt(m_descriptor, header, sizeof header, 0) ? ReadContainerHeader(header) : std::nullopt;
  if (!read) {
    m_state = kContainerBadHeader;
    return;
  }
  m_header = *read;
}

CQRANGenMetafile::~CQRANGenMetafile()
{
  m_opened.reset();
  if (m_descriptor != -1)
    close(m_descriptor);
}

const std::string &CQRANGenMetafile::GetDirectory()
{
  if (m_directory)
    return *m_directory;
  const uint64_t size = m_header.directory_size;
  if (m_state != kContainerUsable || kContainerHeaderSize + size > m_file_size)
    RaiseQranX(1, 24, static_cast<int32_t>(m_header.directory_size), m_path.c_str());
  std::string directory(size, '\0');
  if (!ReadAt(m_descriptor, directory.data(), size, kContainerHeaderSize))
    RaiseQranX(1, 10, 0, m_path.c_str());
  m_directory = std::move(directory);
  return *m_directory;
}

void CQRANGenMetafile::ReleaseDirectory()
{
  m_directory.reset();
}

std::unique_ptr<CQRANGenericFile>
CQRANGenMetafile::MakeFile(const _QRANMetafileInternalFile &internal, int style) const
{
  const bool inside =
      internal.size >= 0 &&
      static_cast<uint64_t>(internal.offset) + static_cast<uint64_t>(internal.size) <= m_file_size;
  if (!inside)
    RaiseQranX(1, 24, internal.size, internal.name);
  if (style == kBufferedStyle)
    return std::make_unique<CQRANBufferedFile>(m_descriptor, internal);
  return std::make_unique<CQRANGenericFile>(m_descriptor, internal);
}

std::unique_ptr<CQRANGenericFile> CQRANGenMetafile::GetFile(const char *name, uint8_t file_type,
                                                            int style, bool required)
{
  return FindFile(name, file_type, style, required, 0);
}

std::unique_ptr<CQRANGenericFile> CQRANGenMetafile::FindFile(const char *name, uint8_t file_type,
                                                             int style, bool required, int depth)
{
  const std::string requested = name != nullptr ? name : "";
  const std::string &directory = GetDirectory();
  uint32_t position = 0;
  for (int32_t entry_index = 0; entry_index < m_header.entry_count; ++entry_index) {
    const std::optional<DirectoryEntry> entry = ReadDirectoryEntry(directory, position);
    if (!entry)
      RaiseQranX(1, 24, entry_index, m_path.c_str());
    if (entry->kind == 0)
      break;
    const bool named =
        name == nullptr ||
        SameName(entry->kind == kEntryInternal ? entry->internal.name : entry->path.c_str(),
                 requested);
    if (entry->kind == kEntryMember || !named || !TypeMatches(file_type, entry->internal.file_type))
      continue;
    if (entry->kind == kEntryInternal)
      return MakeFile(entry->internal, style);
    if (depth >= kExternalDepthLimit)
      RaiseQranX(1, 5, file_type, requested.c_str());
    CQRANGenMetafile *other = GetBase(m_path, entry->path);
    return other->FindFile(entry->external_name.c_str(), file_type, kPlainStyle, required,
                           depth + 1);
  }
  if (!required)
    return nullptr;
  RaiseQranX(1, 5, file_type, requested.c_str());
}

CQRANGenMetafile *CQRANGenMetafile::GetBase(const std::string &base_path,
                                            const std::string &relative_path)
{
  const std::optional<std::string> resolved = MakeExternalName(base_path, relative_path);
  if (!resolved)
    RaiseQranX(1, 5, 1, relative_path.c_str());
  if (m_opened)
    if (CQRANGenMetafile *found = m_opened->Find(*resolved))
      return found;
  auto opened = std::make_unique<CQRANGenMetafile>(m_library, *resolved);
  if (opened->State() != kContainerUsable)
    RaiseQranX(1, 5, 1, resolved->c_str());
  if (!m_opened)
    m_opened = std::make_unique<CMetafileList>();
  CQRANGenMetafile *container = opened.get();
  // The list holds a reference, so the databases made on the container
  // never delete it.
  ++container->m_reference_count;
  m_opened->Add(std::move(opened));
  return container;
}

void MetafileCheckedDelete(CQRANGenMetafile *&container)
{
  if (container == nullptr)
    return;
  if (--container->m_reference_count <= 0) {
    delete container;
    container = nullptr;
  }
}
