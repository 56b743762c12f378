// The street-name cache of a street dictionary: names by reference, in 256
// tables of 12 entries. A name of up to 11 characters is kept in its entry;
// a longer one as the bytes 0 and 0xFF and a pointer to a copy, which is
// released at every final unlock and read again when next found.
#ifndef QRAN_CACHE_DICT_CACHE_H
#define QRAN_CACHE_DICT_CACHE_H

#include "cache/qran_cache.h"

#include <functional>

constexpr uint32_t kDictCacheValueSize = 12;

class CDictCache : public CQranCache
{
public:
  // Reads the name of a reference, terminated, into `size` bytes; false
  // when it cannot be read.
  using NameReader = std::function<bool(uint32_t reference, char *name, uint32_t size)>;

  explicit CDictCache(NameReader read_name);
  ~CDictCache() override;

  // The name of a reference, or nullptr (see CQranCache::Find).
  const char *FindName(uint32_t reference)
  {
    return static_cast<const char *>(Find(reference));
  }

protected:
  void DeleteElementValue(_QranCacheEntry *entry) override;
  void *GetElementValue(_QranCacheEntry *entry) override;
  void *SetElementValue(_QranCacheEntry *entry, const uint8_t *source) override;
  bool ExternalRetrieve(uint32_t key, uint8_t *buffer, uint32_t size) override;

private:
  NameReader m_read_name;
};

#endif
