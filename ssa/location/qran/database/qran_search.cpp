// The address and shape searches of a database.
#include "database/qran.h"
#include "requestors/record_requestors.h"
#include "scoring/search_result.h"
#include "search/search_case.h"

namespace
{

void ReportSearchStatus(CQRANBase &database, const CSearchCase &search)
{
  if (search.Status() != 0)
    database.SetStatus(CQranXBase(20, search.Status(), 0));
}

} // namespace

int32_t CQRANBase::FindAddress(const char *address, const char *zone, const char *zip,
                               const char *state, std::unique_ptr<CSearchResult> &result)
{
  ResetStatus();
  CSearchCase search(address, zone, zip, state, result);
  const int32_t found = search.Valid() ? FindAddress(search) : 0;
  ReportSearchStatus(*this, search);
  return found;
}

int32_t CQRANBase::FindAddress(const _QRANGeocodeParams &params,
                               std::unique_ptr<CSearchCase> &search)
{
  ResetStatus();
  search = std::make_unique<CSearchCase>(params);
  const int32_t found = search->Valid() ? FindAddress(*search) : 0;
  ReportSearchStatus(*this, *search);
  return found;
}

int32_t CQRANBase::FindShape(const char *address, const char *zone, const char *state,
                             const char *zip, std::unique_ptr<CShapesMatched> &shapes)
{
  CSearchCase search(address, zone, zip, state, shapes);
  return search.Valid() ? FindShape(search) : 0;
}

int32_t CQRAN::FindAddress(CSearchCase &search)
{
  RequireBuilt();
  if (!search.SetQran(*this, this))
    return 0;
  const CachesLock locks = LockCaches();
  switch (search.Mode()) {
  case QRAN_SEARCH_ADDRESS_CITY:
  case QRAN_SEARCH_ADDRESS_ZIP:
  case QRAN_SEARCH_ADDRESS_NO_ZONE:
    return search.Find();
  case QRAN_SEARCH_INTERSECTION_CITY:
  case QRAN_SEARCH_INTERSECTION_ZIP:
  case QRAN_SEARCH_INTERSECTION_NO_ZONE:
    return search.FindIntersection();
  default:
    return 0;
  }
}

int32_t CQRAN::FindShape(CSearchCase &search)
{
  RequireBuilt();
  if (!search.SetQran(*this, this))
    return 0;
  const CachesLock locks = LockCaches();
  return search.FindOnlyShapes();
}

std::unique_ptr<CQRANBaseRequestor> CQRAN::GetShapeRequestor(const _ESRect &rect)
{
  return std::make_unique<CShapeRequestor>(*this, rect);
}

std::unique_ptr<CQRANBaseRequestor> CQRAN::GetChainRequestor(const _ESRect &rect)
{
  return std::make_unique<CChainRequestor>(*this, rect);
}

std::unique_ptr<CQRANBaseRequestor> CQRAN::GetChainCFCCRequestor(const _ESRect &rect)
{
  return std::make_unique<CChainCFCCRequestor>(*this, rect);
}

std::unique_ptr<CQRANBaseRequestor> CQRAN::GetStreetRequestor(const _ESRect &rect)
{
  return std::make_unique<CStreetRequestor>(*this, rect);
}
