// A view of one internal file of a container, read through the container's
// descriptor at positions relative to the internal file's first byte.
#ifndef QRAN_CONTAINER_GENERIC_FILE_H
#define QRAN_CONTAINER_GENERIC_FILE_H

#include "container/container_format.h"

#include <cstdint>

class CQRANGenericFile
{
public:
  // The descriptor stays the container's; the file object must be
  // destroyed before the container.
  CQRANGenericFile(int descriptor, const _QRANMetafileInternalFile &internal);
  CQRANGenericFile(const CQRANGenericFile &) = delete;
  CQRANGenericFile &operator=(const CQRANGenericFile &) = delete;
  virtual ~CQRANGenericFile() = default;

  // Whence 0: to offset; 1: by offset; 2: to offset before the end. The
  // new position, or -1 (position kept) when it falls outside 0..size or
  // the whence is unknown. Raises CQranX (1, 9) when the move fails.
  int32_t Mseek(int32_t offset, int whence);
  // Reads up to `count` bytes at the position, cut at the end of the
  // internal file, and advances: the bytes read. Raises CQranX (1, 10) on
  // a failed or short read.
  int32_t Mread(void *buffer, int32_t count);
  // Mread straight from the container file, whatever the file's style.
  int32_t MHugeRead(void *buffer, int32_t count);
  // Writes up to `count` bytes at the position, cut at the end, and
  // advances: the bytes written. Raises CQranX (1, 11) on a failed or
  // short write.
  int32_t Mwrite(const void *buffer, int32_t count);
  // Reads exactly `count` bytes at `position` and leaves the position
  // behind them. Raises CQranX (1, 24, position) when they do not lie
  // inside the internal file, (1, 10) when they cannot be read.
  void ReadAt(int32_t position, void *buffer, int32_t count);

  const _QRANMetafileInternalFile &Internal() const
  {
    return m_internal;
  }
  int32_t Position() const
  {
    return m_position;
  }
  int32_t Size() const
  {
    return m_internal.size;
  }

protected:
  // The position to move to (already checked), or -1.
  virtual int32_t MseekImpl(int32_t position);
  virtual int32_t MreadImpl(void *buffer, int32_t count);
  int32_t MHugeReadImpl(void *buffer, int32_t count);

  // Reads `count` bytes at `position` of the internal file into the
  // buffer; raises CQranX (1, 10) unless all were read.
  void ReadExactly(void *buffer, int32_t count, int32_t position) const;

private:
  int32_t Remaining(int32_t count) const;

  _QRANMetafileInternalFile m_internal;
  int m_descriptor;
  int32_t m_position = 0;
};

#endif
