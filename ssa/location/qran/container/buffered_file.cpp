#include "container/buffered_file.h"

#include <cstring>

CQRANBufferedFileBuf::CQRANBufferedFileBuf(CQRANBufferedFile &file) : m_file(file)
{
  SetSize(static_cast<uint32_t>(file.Size() > 0 ? file.Size() : 0));
}

int CQRANBufferedFileBuf::Load()
{
  try {
    m_file.LoadBuffer(GetLPSTR());
  } catch (...) {
    Cleanup();
    throw;
  }
  return 1;
}

CQRANBufferedFile::CQRANBufferedFile(int descriptor, const _QRANMetafileInternalFile &internal)
    : CQRANGenericFile(descriptor, internal), m_buffer(*this)
{
}

void CQRANBufferedFile::LoadBuffer(uint8_t *block)
{
  ReadExactly(block, Size(), 0);
}

int32_t CQRANBufferedFile::MseekImpl(int32_t position)
{
  return position;
}

int32_t CQRANBufferedFile::MreadImpl(void *buffer, int32_t count)
{
  m_buffer.LockFilled();
  std::memcpy(buffer, m_buffer.GetLPSTR() + Position(), static_cast<size_t>(count));
  m_buffer.Unlock();
  return count;
}
