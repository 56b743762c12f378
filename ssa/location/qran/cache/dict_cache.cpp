#include "cache/dict_cache.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{

constexpr uint8_t kLongNameMark = 0xFF;
constexpr size_t kLongestInPlaceName = kDictCacheValueSize - 1;
constexpr uint32_t kNameBufferSize = 256;

uint8_t *ValueOf(_QranCacheEntry *entry)
{
  return reinterpret_cast<uint8_t *>(entry + 1);
}

bool HoldsLongName(const uint8_t *value)
{
  return value[0] == 0 && value[1] == kLongNameMark;
}

char *LongNameOf(const uint8_t *value)
{
  char *copy;
  std::memcpy(&copy, value + 2, sizeof copy);
  return copy;
}

void SetLongName(uint8_t *value, char *copy)
{
  value[0] = 0;
  value[1] = kLongNameMark;
  std::memcpy(value + 2, &copy, sizeof copy);
}

static_assert(2 + sizeof(char *) <= kDictCacheValueSize, "a long name's pointer fits its entry");

} // namespace

CDictCache::CDictCache(NameReader read_name)
    : CQranCache(65520, 256, 3, sizeof(_QranCacheEntry) + kDictCacheValueSize),
      m_read_name(std::move(read_name))
{
}

CDictCache::~CDictCache()
{
  ForceUnlock();
}

void CDictCache::DeleteElementValue(_QranCacheEntry *entry)
{
  uint8_t *value = ValueOf(entry);
  if (!HoldsLongName(value))
    return;
  std::free(LongNameOf(value));
  SetLongName(value, nullptr);
}

void *CDictCache::GetElementValue(_QranCacheEntry *entry)
{
  uint8_t *value = ValueOf(entry);
  if (!HoldsLongName(value))
    return value;
  if (LongNameOf(value) == nullptr) {
    char name[kNameBufferSize] = {};
    if (!ExternalRetrieve(entry->key, reinterpret_cast<uint8_t *>(name), sizeof name))
      return nullptr;
    SetLongName(value, strdup(name));
  }
  return LongNameOf(value);
}

void *CDictCache::SetElementValue(_QranCacheEntry *entry, const uint8_t *source)
{
  const char *name = reinterpret_cast<const char *>(source);
  uint8_t *value = ValueOf(entry);
  const size_t length = strnlen(name, kNameBufferSize - 1);
  if (length <= kLongestInPlaceName) {
    std::memset(value, 0, kDictCacheValueSize);
    std::memcpy(value, name, length);
    return value;
  }
  char *copy = strndup(name, length);
  if (copy == nullptr)
    return nullptr;
  SetLongName(value, copy);
  return copy;
}

bool CDictCache::ExternalRetrieve(uint32_t key, uint8_t *buffer, uint32_t size)
{
  if (!m_read_name(key, reinterpret_cast<char *>(buffer), size))
    return false;
  buffer[size - 1] = 0;
  return true;
}
