#include "search/search_lists.h"

#include "database/qran.h"
#include "records/long_array.h"

void CZoneBoxIndArray::Add(uint32_t box)
{
  if (m_present.insert(box).second)
    m_boxes.push_back(box);
}

void CZoneBoxIndArray::GetBoxesForZip(const CQRAN &database, int32_t zip)
{
  if (zip == 0 || database.ZipManager() == nullptr)
    return;
  if (const ZipBoxes *entry = database.ZipManager()->FindZip(static_cast<uint32_t>(zip)))
    for (uint32_t box : entry->boxes)
      Add(box);
}

namespace
{

// Locks the list for the life of the guard.
class ArrayLock
{
public:
  explicit ArrayLock(CLongArray &array) : m_array(array)
  {
    m_array.LockFilled();
  }
  ArrayLock(const ArrayLock &) = delete;
  ArrayLock &operator=(const ArrayLock &) = delete;
  ~ArrayLock()
  {
    m_array.Unlock();
  }

private:
  CLongArray &m_array;
};

} // namespace

void CZoneBoxIndArray::GetBoxesForZone(CQRAN &database, uint16_t zone_number)
{
  const ESZone zone = database.GetZone(zone_number);
  if (zone.list_count == 0)
    return;
  const uint32_t first = zone.list_offset / 4;
  if (CLongArray *boxes = database.ZoneBoxTable()) {
    const ArrayLock lock(*boxes);
    for (uint32_t i = 0; i < zone.list_count; ++i)
      Add((*boxes)[first + i]);
  } else if (CLongArray *zips = database.ZoneZipTable()) {
    const ArrayLock lock(*zips);
    for (uint32_t i = 0; i < zone.list_count; ++i)
      GetBoxesForZip(database, static_cast<int32_t>((*zips)[first + i]));
  }
}

_QRANArc CShapesMatched::At(int32_t index)
{
  std::vector<_ESIPoint> &points = m_shapes[static_cast<size_t>(index)];
  return {static_cast<int32_t>(points.size()), points.data()};
}
