// The ZIP-to-box index of a street database, from "ZipBox": u32 count,
// then count entries {u32 ZIP, u32 number of boxes, u32 offset of the box
// list}, each box list that many u32 box numbers.
#ifndef QRAN_GRID_ZIP_MANAGER_H
#define QRAN_GRID_ZIP_MANAGER_H

#include "container/generic_file.h"

#include <cstdint>
#include <vector>

struct ZipBoxes {
  uint32_t zip = 0;
  std::vector<uint32_t> boxes;
};

class CZipMan
{
public:
  // Reads every entry with its box list, in file order: true when all were
  // read. A file that ends early, or a box list outside it, gives false
  // and keeps the entries read before.
  bool Load(CQRANGenericFile &file);
  // The first entry of the ZIP, or nullptr.
  const ZipBoxes *FindZip(uint32_t zip) const;

  size_t Count() const
  {
    return m_zips.size();
  }

private:
  std::vector<ZipBoxes> m_zips;
};

#endif
