// The zone cache of a street database: 16-byte zone records by reference,
// in 64 tables of 31 entries.
#ifndef QRAN_CACHE_ZONE_CACHE_H
#define QRAN_CACHE_ZONE_CACHE_H

#include "cache/qran_cache.h"

#include <functional>

constexpr uint32_t kZoneRecordSize = 16;

class CZoneCache : public CQranCache
{
public:
  // Reads the zone record of a reference into 16 bytes; false when it
  // cannot be read.
  using ZoneLoader = std::function<bool(uint32_t reference, uint8_t *record)>;

  explicit CZoneCache(ZoneLoader load_zone);

protected:
  bool ExternalRetrieve(uint32_t key, uint8_t *buffer, uint32_t size) override;

private:
  ZoneLoader m_load_zone;
};

#endif
