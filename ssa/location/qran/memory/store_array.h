// A paged array: elements are appended, never removed, and keep their
// address while the array grows.
#ifndef QRAN_MEMORY_STORE_ARRAY_H
#define QRAN_MEMORY_STORE_ARRAY_H

#include "memory/store_buffer.h"

#include <cstdint>
#include <vector>

class CStoreArray
{
public:
  // Pages hold the smallest power of two elements greater than
  // page_bytes / element_size (at least 2).
  CStoreArray(uint32_t element_size, uint32_t initial_pages, uint32_t page_bytes);

  // Appends a copy of the element: its address, or nullptr when no page
  // can be allocated.
  void *Append(const void *element);
  // The element at `index`, or nullptr past the end.
  void *At(uint32_t index) const;

  uint32_t Count() const
  {
    return m_count;
  }
  uint32_t ElementsPerPage() const
  {
    return 1u << m_shift;
  }
  uint32_t PageBytes() const
  {
    return ElementsPerPage() * m_element_size;
  }

private:
  uint32_t m_element_size;
  uint32_t m_shift = 1;
  uint32_t m_count = 0;
  std::vector<uint8_t *> m_pages;
  CStoreBuf m_store;
};

#endif
