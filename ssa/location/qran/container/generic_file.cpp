#include "container/generic_file.h"

#include "status/qran_status.h"

#include <cerrno>
#include <unistd.h>

CQRANGenericFile::CQRANGenericFile(int descriptor, const _QRANMetafileInternalFile &internal)
    : m_internal(internal), m_descriptor(descriptor)
{
}

int32_t CQRANGenericFile::Mseek(int32_t offset, int whence)
{
  int64_t target;
  switch (whence) {
  case 0:
    target = offset;
    break;
  case 1:
    target = static_cast<int64_t>(m_position) + offset;
    break;
  case 2:
    target = static_cast<int64_t>(m_internal.size) - offset;
    break;
  default:
    return -1;
  }
  if (target < 0 || target > m_internal.size)
    return -1;
  const int32_t moved = MseekImpl(static_cast<int32_t>(target));
  if (moved == -1)
    RaiseQranX(1, 9);
  m_position = moved;
  return moved;
}

int32_t CQRANGenericFile::MseekImpl(int32_t position)
{
  const off_t place = static_cast<off_t>(m_internal.offset) + position;
  const off_t reached = lseek(m_descriptor, place, SEEK_SET);
  if (reached < 0)
    return -1;
  return static_cast<int32_t>(reached - static_cast<off_t>(m_internal.offset));
}

int32_t CQRANGenericFile::Remaining(int32_t count) const
{
  const int32_t left = m_internal.size - m_position;
  if (count <= 0 || left <= 0)
    return 0;
  return count < left ? count : left;
}

int32_t CQRANGenericFile::Mread(void *buffer, int32_t count)
{
  count = Remaining(count);
  if (count == 0)
    return 0;
  const int32_t read = MreadImpl(buffer, count);
  m_position += read;
  return read;
}

int32_t CQRANGenericFile::MHugeRead(void *buffer, int32_t count)
{
  count = Remaining(count);
  if (count == 0)
    return 0;
  const int32_t read = MHugeReadImpl(buffer, count);
  m_position += read;
  return read;
}

int32_t CQRANGenericFile::MreadImpl(void *buffer, int32_t count)
{
  ReadExactly(buffer, count, m_position);
  return count;
}

int32_t CQRANGenericFile::MHugeReadImpl(void *buffer, int32_t count)
{
  ReadExactly(buffer, count, m_position);
  return count;
}

void CQRANGenericFile::ReadExactly(void *buffer, int32_t count, int32_t position) const
{
  auto *out = static_cast<uint8_t *>(buffer);
  off_t place = static_cast<off_t>(m_internal.offset) + position;
  while (count > 0) {
    const ssize_t got = pread(m_descriptor, out, static_cast<size_t>(count), place);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      RaiseQranX(1, 10, got < 0 ? errno : 0);
    out += got;
    place += got;
    count -= static_cast<int32_t>(got);
  }
}

int32_t CQRANGenericFile::Mwrite(const void *buffer, int32_t count)
{
  count = Remaining(count);
  if (count == 0)
    return 0;
  const off_t place = static_cast<off_t>(m_internal.offset) + m_position;
  ssize_t written;
  do
    written = pwrite(m_descriptor, buffer, static_cast<size_t>(count), place);
  while (written < 0 && errno == EINTR);
  if (written != count)
    RaiseQranX(1, 11, written < 0 ? errno : 0);
  m_position += count;
  return count;
}

void CQRANGenericFile::ReadAt(int32_t position, void *buffer, int32_t count)
{
  if (position < 0 || count < 0 ||
      static_cast<int64_t>(position) + count > static_cast<int64_t>(m_internal.size))
    RaiseQranX(1, 24, position, m_internal.name);
  Mseek(position, 0);
  if (Mread(buffer, count) != count)
    RaiseQranX(1, 10, position, m_internal.name);
}
