// An internal file read whole into memory at its first read and then
// served by copying.
#ifndef QRAN_CONTAINER_BUFFERED_FILE_H
#define QRAN_CONTAINER_BUFFERED_FILE_H

#include "container/generic_file.h"
#include "memory/discardable.h"

class CQRANBufferedFile;

// The block of a buffered file: as large as the internal file, loaded from
// it whole.
class CQRANBufferedFileBuf : public CWindowsDiscardable
{
public:
  explicit CQRANBufferedFileBuf(CQRANBufferedFile &file);
  int Load() override;

private:
  CQRANBufferedFile &m_file;
};

class CQRANBufferedFile : public CQRANGenericFile
{
public:
  CQRANBufferedFile(int descriptor, const _QRANMetafileInternalFile &internal);

  // Reads the whole internal file into the block; raises CQranX (1, 10)
  // unless every byte was read, leaving the block empty.
  void LoadBuffer(uint8_t *block);

protected:
  int32_t MseekImpl(int32_t position) override;
  int32_t MreadImpl(void *buffer, int32_t count) override;

private:
  CQRANBufferedFileBuf m_buffer;
};

#endif
