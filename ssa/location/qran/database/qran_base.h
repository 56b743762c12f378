// What every street database holds: its status, its description (bounds,
// places, codes, largest shape, coordinate system) and the form of its
// container.
#ifndef QRAN_DATABASE_QRAN_BASE_H
#define QRAN_DATABASE_QRAN_BASE_H

#include "database/description.h"
#include "qran_records.h"
#include "status/qran_status.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CQRANBaseRequestor;
class CQRANGenMetafile;
class CSearchCase;
class CSearchResult;
class CShapesMatched;
struct QRANLib;

// The container's description record, when it has a whole one.
std::optional<_QRANDatabaseDescription> ReadDescription(CQRANGenMetafile &container);

class CQRANBase : public CControlledObject
{
public:
  // The largest point count of a shape when the description gives none.
  static constexpr int32_t kDefaultMaxPoints = 508;

  explicit CQRANBase(QRANLib *library) : m_library(library) {}

  // Takes the container's version and reserved word and reads its
  // description; raises CQranX (1, 50) for a container version of 3 or
  // more.
  void LoadDescription(CQRANGenMetafile &container);
  // Zero bounds become the world, a zero point count 508.
  virtual void ValidateDescr();
  // The most populated place (which != 0) or the capital; a place with a
  // zero coordinate lies at the centre of the bounds.
  _ESIPoint GetBestLocation(int which);

  // Runs a one-line address search into the result (made when there is
  // none): the number of candidates. A search that fails leaves status 20
  // with the search's status as extended status.
  int32_t FindAddress(const char *address, const char *zone, const char *zip, const char *state,
                      std::unique_ptr<CSearchResult> &result);
  // Runs the search of a parameter record; the search, with its result,
  // is handed back in every case.
  int32_t FindAddress(const _QRANGeocodeParams &params, std::unique_ptr<CSearchCase> &search);
  // The shape-only search into the shape list (made when there is none).
  int32_t FindShape(const char *address, const char *zone, const char *state, const char *zip,
                    std::unique_ptr<CShapesMatched> &shapes);
  // The searches of a valid search case: the number found.
  virtual int32_t FindAddress(CSearchCase &search) = 0;
  virtual int32_t FindShape(CSearchCase &search) = 0;

  // Requestors over the boxes a rectangle touches.
  virtual std::unique_ptr<CQRANBaseRequestor> GetShapeRequestor(const _ESRect &rect) = 0;
  virtual std::unique_ptr<CQRANBaseRequestor> GetChainRequestor(const _ESRect &rect) = 0;
  virtual std::unique_ptr<CQRANBaseRequestor> GetChainCFCCRequestor(const _ESRect &rect) = 0;
  virtual std::unique_ptr<CQRANBaseRequestor> GetStreetRequestor(const _ESRect &rect) = 0;

  virtual int32_t ContainsBox(int32_t box) = 0;
  virtual int32_t ContainsPointCheck(_ESIPoint point) = 0;
  // 1 when the state is this database's or -1.
  virtual int32_t BelongsToState(int32_t state) const;
  virtual int32_t GetChain(int32_t chain_id, _QRANStreetChain &chain) = 0;
  virtual int32_t GetShape(int32_t chain_id, _ESIPoint *&points, int32_t &count) = 0;
  virtual int32_t SelectByLocation(_QRANStreetChain *chain, int32_t x, int32_t y, int32_t x2,
                                   int32_t y2, _ESIPoint *points, int32_t max_points,
                                   int32_t &count, int32_t expand) = 0;
  virtual void GetGridSize(int32_t &width, int32_t &height) const = 0;
  virtual int32_t SetGeocodeComparisonFunc(QRANNameComparisonFunc compare, void *user_data) = 0;

  QRANLib *Library() const
  {
    return m_library;
  }
  int32_t StateCode() const
  {
    return m_state;
  }
  int32_t CountyCode() const
  {
    return m_county;
  }
  uint16_t FormatVersion() const
  {
    return m_version;
  }
  int32_t Coordsys() const
  {
    return m_coordsys;
  }
  int32_t MaxPoints() const
  {
    return m_max_points;
  }
  int32_t DatabaseType() const
  {
    return m_database_type;
  }
  int32_t Flags() const
  {
    return m_flags;
  }
  const std::string &DescriptionText() const
  {
    return m_text;
  }
  void GetBounds(int32_t &left, int32_t &top, int32_t &right, int32_t &bottom) const
  {
    left = m_left;
    top = m_top;
    right = m_right;
    bottom = m_bottom;
  }

protected:
  virtual void PostLoadDescription(const _QRANDatabaseDescription &description);

  int32_t m_database_type = 0;
  int32_t m_flags = 0;
  QRANLib *m_library;
  uint16_t m_version = 0;
  uint16_t m_reserved = 0;
  int32_t m_state = 0;
  int32_t m_county = 0;
  _ESIPoint m_capital{0, 0};
  _ESIPoint m_populated{0, 0};
  int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int32_t m_max_points = 0;
  int32_t m_coordsys = 0;
  std::string m_text;
};

#endif
