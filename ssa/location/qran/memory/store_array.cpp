#include "memory/store_array.h"

#include <cstring>

namespace
{

uint32_t PageShift(uint32_t element_size, uint32_t page_bytes)
{
  const uint32_t per_page = element_size != 0 ? page_bytes / element_size : 0;
  uint32_t shift = 1;
  while (shift < 16 && (1u << shift) <= per_page)
    ++shift;
  return shift;
}

} // namespace

CStoreArray::CStoreArray(uint32_t element_size, uint32_t initial_pages, uint32_t page_bytes)
    : m_element_size(element_size), m_shift(PageShift(element_size, page_bytes)),
      m_store(ElementsPerPage() * element_size)
{
  m_pages.reserve(initial_pages);
}

void *CStoreArray::Append(const void *element)
{
  const uint32_t slot = m_count & (ElementsPerPage() - 1);
  if (slot == 0) {
    const uint32_t handle = m_store.Store(nullptr, PageBytes());
    uint8_t *page = handle != kNoStoreHandle ? m_store.GetObject(handle) : nullptr;
    if (page == nullptr)
      return nullptr;
    m_pages.push_back(page);
  }
  uint8_t *address = m_pages.back() + static_cast<size_t>(slot) * m_element_size;
  std::memcpy(address, element, m_element_size);
  ++m_count;
  return address;
}

void *CStoreArray::At(uint32_t index) const
{
  if (index >= m_count)
    return nullptr;
  return m_pages[index >> m_shift] +
         static_cast<size_t>(index & (ElementsPerPage() - 1)) * m_element_size;
}
