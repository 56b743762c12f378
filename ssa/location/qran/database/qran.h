// A single street database on one container: its internal files, grid,
// box and ZIP indexes, dictionaries and caches, and the lookups by chain
// identifier and by location.
#ifndef QRAN_DATABASE_QRAN_H
#define QRAN_DATABASE_QRAN_H

#include "cache/cache_lock.h"
#include "cache/zone_cache.h"
#include "database/qran_base.h"
#include "dictionaries/plain_dict.h"
#include "dictionaries/zone_dict.h"
#include "grid/base_size.h"
#include "grid/box_manager.h"
#include "grid/box_rect.h"
#include "grid/zip_manager.h"
#include "iterators/shape_iterator.h"
#include "iterators/street_source.h"
#include "records/long_array.h"
#include "records/packed_records.h"

#include <memory>
#include <string>
#include <vector>

// The parts of a street's full name, each as the name tables give it.
struct StreetNameParts {
  std::string prefix_direction;
  std::string prefix_type;
  std::string name;
  std::string type;
  std::string suffix_direction;
  // The non-empty parts joined by single blanks.
  std::string full;
};

// The zone cache and the street-name cache, locked in that order for the
// life of the guard.
struct CachesLock {
  CacheLock zones;
  CacheLock names;
};

// Capitalises the words of a name in place: "main st" becomes "Main St",
// "us hwy" "US Hwy", "mcdonald" "McDonald".
void MakeFirstCapitals(std::string &text);

class CQRAN : public CQRANBase
{
public:
  // Opens the database's files and reads its description. A failure leaves
  // status 1 with the raised extended code (2 for a failed allocation, 1
  // for anything else) and the members not made as none.
  CQRAN(QRANLib *library, CQRANGenMetafile *container);
  ~CQRAN() override;

  using CQRANBase::FindAddress;
  using CQRANBase::FindShape;
  int32_t FindAddress(CSearchCase &search) override;
  int32_t FindShape(CSearchCase &search) override;
  std::unique_ptr<CQRANBaseRequestor> GetShapeRequestor(const _ESRect &rect) override;
  std::unique_ptr<CQRANBaseRequestor> GetChainRequestor(const _ESRect &rect) override;
  std::unique_ptr<CQRANBaseRequestor> GetChainCFCCRequestor(const _ESRect &rect) override;
  std::unique_ptr<CQRANBaseRequestor> GetStreetRequestor(const _ESRect &rect) override;

  int32_t ContainsBox(int32_t box) override;
  int32_t ContainsPointCheck(_ESIPoint point) override;
  int32_t GetChain(int32_t chain_id, _QRANStreetChain &chain) override;
  // The chain with the street it belongs to and its box.
  int32_t GetChain(int32_t chain_id, _QRANStreetChain &chain, ESStreetComplete &street,
                   ESFullBox &box);
  int32_t GetShape(int32_t chain_id, _ESIPoint *&points, int32_t &count) override;
  int32_t SelectByLocation(_QRANStreetChain *chain, int32_t x, int32_t y, int32_t x2, int32_t y2,
                           _ESIPoint *points, int32_t max_points, int32_t &count,
                           int32_t expand) override;
  void GetGridSize(int32_t &width, int32_t &height) const override;
  int32_t SetGeocodeComparisonFunc(QRANNameComparisonFunc compare, void *user_data) override;

  // Chain identifiers: the database's handle bits OR the global chain
  // number plus 1.
  int32_t GetDBHandleAsLong() const;
  int32_t GetChainID(const ESBox &box, int32_t ordinal) const;
  bool IsThisChainMy(int32_t chain_id) const;
  int32_t GetGlobalOrdNo(int32_t chain_id) const;

  // Fills a chain record from an unpacked chain of the box. Without
  // `with_street` the record keeps the name parts and state it holds.
  void FillQRANChainStructWithResult(const ESFullBox &box, int32_t ordinal,
                                     const ESStreetComplete &street,
                                     const ESStreetChain &unpacked, int32_t feature_class,
                                     const char *class_code, _QRANStreetChain &chain,
                                     bool with_street = true);

  // Every address search, shape search and chain lookup runs under it.
  CachesLock LockCaches();
  // The same lock held until the pointer is dropped.
  std::unique_ptr<CachesLock> LockCachesHeld()
  {
    return std::unique_ptr<CachesLock>(new CachesLock(LockCaches()));
  }
  // The zone record of a reference, from the zone cache while it is locked.
  ESZone GetZone(uint32_t reference);
  std::string GetStreetName(const ESStreetComplete &street);
  StreetNameParts GetFullStreetName(const ESStreetComplete &street);
  // Reads the shape at `offset` of the box's shape area (from `base`) into
  // the scratch points.
  void GetShape_(int32_t offset, int32_t base, int32_t box);
  // The points GetShape_ read last.
  const std::vector<_ESIPoint> &ShapePoints() const
  {
    return m_scratch;
  }

  const CQRANBaseSize &Grid() const
  {
    return m_grid;
  }
  const StreetSource &Source() const
  {
    return m_source;
  }
  CBoxMan *BoxManager() const
  {
    return m_boxes.get();
  }
  CZipMan *ZipManager() const
  {
    return m_zips.get();
  }
  CQRANDict *ZoneDictionary() const
  {
    return m_zone_dict.get();
  }
  CQRANPlainDict *StreetDictionary() const
  {
    return m_street_dict.get();
  }
  CLongArray *ZoneZipTable() const
  {
    return m_zone_zip.get();
  }
  CLongArray *ZoneBoxTable() const
  {
    return m_zone_box.get();
  }

  // The shape iterator of the database's form over a box, and its form
  // that looks for the shape passing within the tolerance of a point.
  std::unique_ptr<CShapeIterator> GetShapeIterator(const ESFullBox &box) const;
  std::unique_ptr<CShapeIterator> GetShapeIdentifier(const ESFullBox &box, _ESIPoint point,
                                                     _ESIPoint tolerance) const;
  // Zone dictionary lookups with the references of the database's form;
  // without a zone dictionary nothing is found.
  int32_t ZoneDictFind(const char *name);
  int32_t ZoneDictFindSoundexComp(const char *name, int32_t &coefficient);
  int32_t ZoneDictFindThroughAll(const char *name, int32_t &coefficient);
  std::string GetZoneName(int32_t reference);

  // The boxes that cover a rectangle, in the database's form.
  CBoxRect GetBoxesToProcess(const _ESRect &rect) const;
  int32_t GetBoxID(_ESIPoint &point) const;

protected:
  void PostLoadDescription(const _QRANDatabaseDescription &description) override;

private:
  void Build();
  void GetStateCodeByFilename();
  bool LoadZone(uint32_t reference, uint8_t *record);
  // The box search of SelectByLocation.
  int32_t SelectInBoxes(const CBoxRect &rect, _QRANStreetChain *chain, _ESIPoint target,
                        _ESIPoint tolerance, _ESIPoint *points, int32_t max_points,
                        int32_t &count);

  // Raises CQranX (1, 24) when the database's files could not all be
  // opened: nothing but the description may be used then.
  void RequireBuilt() const;

  bool m_built = false;
  CQRANGenMetafile *m_container;
  CQRANBaseSize m_grid;
  std::vector<_ESIPoint> m_scratch;
  std::vector<std::unique_ptr<CQRANGenericFile>> m_files;
  StreetSource m_source;
  std::unique_ptr<CBoxMan> m_boxes;
  std::unique_ptr<CZoneCache> m_zone_cache;
  std::unique_ptr<CQRANPlainDict> m_street_dict;
  std::unique_ptr<CQRANDict> m_zone_dict;
  std::unique_ptr<CZipMan> m_zips;
  std::unique_ptr<CLongArray> m_zone_zip;
  std::unique_ptr<CLongArray> m_zone_box;
};

#endif
