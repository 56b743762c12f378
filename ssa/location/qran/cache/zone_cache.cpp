#include "cache/zone_cache.h"

#include <utility>

CZoneCache::CZoneCache(ZoneLoader load_zone)
    : CQranCache(48000, 64, 0, sizeof(_QranCacheEntry) + kZoneRecordSize),
      m_load_zone(std::move(load_zone))
{
}

bool CZoneCache::ExternalRetrieve(uint32_t key, uint8_t *buffer, uint32_t size)
{
  return size >= kZoneRecordSize && m_load_zone(key, buffer);
}
