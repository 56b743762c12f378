// A whole internal file of unsigned 32-bit entries ("ZoneBox", "ZoneZip")
// as a discardable array; the array owns the file object.
#ifndef QRAN_RECORDS_LONG_ARRAY_H
#define QRAN_RECORDS_LONG_ARRAY_H

#include "container/generic_file.h"
#include "memory/discardable.h"

#include <cstdint>
#include <memory>

class CLongArray : public CWindowsDiscardableArray<uint32_t>
{
public:
  // The count is the file's size divided by 4.
  explicit CLongArray(std::unique_ptr<CQRANGenericFile> file);

  // Reads the entries from the start of the file.
  int Load() override;

private:
  std::unique_ptr<CQRANGenericFile> m_file;
};

#endif
