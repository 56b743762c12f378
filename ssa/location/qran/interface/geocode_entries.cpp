// The address, intersection and shape-only search entries.
#include "interface/handles.h"
#include "scoring/intersection_heap.h"
#include "scoring/search_result.h"

#include <cstring>
#include <memory>

namespace
{

constexpr int32_t kGeocodeFailed = 20;
constexpr int32_t kGeocodeExFailed = 51;

// The search's address result when it has candidates.
CSearchResult *CandidatesOf(QRANSearch *sc)
{
  if (sc == nullptr)
    return nullptr;
  CSearchResult *result = SearchOf(sc)->Result();
  return result != nullptr && result->Count() > 0 ? result : nullptr;
}

int GeocodeText(QRANDatabase *db, const char *address, const char *city, const char *zip,
                const char *state, _QRANGeocodeResult *out)
{
  if (db == nullptr || out == nullptr)
    return -1;
  CQRANBase &database = *DatabaseOf(db);
  std::memset(out, 0, sizeof *out);
  try {
    std::unique_ptr<CSearchResult> result;
    if (database.FindAddress(address, city, zip, state, result) <= 0 || result->Count() == 0)
      return 0;
    result->GetBest().FillResult(*out, false);
    return out->score;
  } catch (...) {
    RecordCaughtException(database, kGeocodeFailed);
    std::memset(out, 0, sizeof *out);
    return 0;
  }
}

int GeocodeShapes(QRANDatabase *db, const char *address, const char *city, const char *zip,
                  const char *state, QRANShapeResult **shapes)
{
  if (db == nullptr || shapes == nullptr)
    return -1;
  CQRANBase &database = *DatabaseOf(db);
  database.ResetStatus();
  *shapes = nullptr;
  std::unique_ptr<CShapesMatched> found;
  try {
    database.FindShape(address, city, state, zip, found);
  } catch (...) {
    RecordCaughtException(database, kGeocodeFailed);
    return -1;
  }
  if (!found || found->Count() == 0)
    return -1;
  *shapes = HandleOf(found.release());
  return 0;
}

} // namespace

extern "C" {

int QRANGeocodeEx(QRANDatabase *db, const _QRANGeocodeParams *params, QRANSearch **sc)
{
  if (db == nullptr || params == nullptr || sc == nullptr)
    return 0;
  CQRANBase &database = *DatabaseOf(db);
  std::unique_ptr<CSearchCase> search;
  int found = 0;
  try {
    database.FindAddress(*params, search);
    if (search->IsIntersection())
      found = search->IntersectionResult() != nullptr ? search->IntersectionResult()->Count() : 0;
    else
      found = search->Result() != nullptr ? search->Result()->Count() : 0;
  } catch (...) {
    RecordCaughtException(database, kGeocodeExFailed);
    found = 0;
  }
  *sc = HandleOf(search.release());
  return found;
}

int QRANGeocodeExGetCandidate(QRANDatabase *, QRANSearch *sc, char **text)
{
  CSearchResult *result = sc != nullptr ? SearchOf(sc)->Result() : nullptr;
  if (result == nullptr || text == nullptr)
    return -1;
  try {
    bool ok = false;
    const int32_t position = result->Position();
    CCandidate &candidate = result->GetNext(ok);
    if (!ok)
      return -1;
    *text = const_cast<char *>(candidate.GetQRANGeocodeExCandidate(position));
    return 0;
  } catch (...) {
    return -1;
  }
}

int QRANGeocodeExGetShape(QRANDatabase *, QRANSearch *sc, const char *text, _QRANArc *shape)
{
  CSearchResult *result = CandidatesOf(sc);
  if (result == nullptr || text == nullptr || shape == nullptr)
    return -1;
  const int32_t ordinal = SearchOf(sc)->GetNoOfQRANGeocodeExCandidate(text);
  if (ordinal < 0 || ordinal >= result->Count())
    return -1;
  try {
    CCandidate &candidate = result->At(ordinal);
    candidate.GetShape();
    const std::vector<_ESIPoint> &points = candidate.Shape();
    *shape = {static_cast<int32_t>(points.size()),
              points.empty() ? nullptr : const_cast<_ESIPoint *>(points.data())};
    return 0;
  } catch (...) {
    return -1;
  }
}

int QRANGeocodeExGetNextCandidateStruct(QRANDatabase *, QRANSearch *sc, _QRANGeocodeResult *out)
{
  CSearchResult *result = sc != nullptr ? SearchOf(sc)->Result() : nullptr;
  if (result == nullptr || out == nullptr)
    return -1;
  bool ok = false;
  CCandidate &candidate = result->GetNext(ok);
  if (!ok)
    return -1;
  candidate.FillResult(*out, true);
  return 0;
}

int QRANGeocodeExLookupCandidate(QRANDatabase *, QRANSearch *sc, int32_t index,
                                 _QRANGeocodeResult *out)
{
  CSearchResult *result = CandidatesOf(sc);
  if (result == nullptr || out == nullptr || index < 0 || index >= result->Count())
    return -1;
  try {
    CCandidate &candidate = result->At(index);
    candidate.GetShape();
    candidate.FillResult(*out, true);
    return 0;
  } catch (...) {
    return -1;
  }
}

int QRANGeocodeExReset(QRANDatabase *, QRANSearch *sc)
{
  if (sc == nullptr)
    return -1;
  if (CSearchResult *result = SearchOf(sc)->Result())
    result->Reset();
  return 0;
}

int QRANGeocodeExGetIntersectionCandidate(QRANDatabase *, QRANSearch *sc, char **text)
{
  if (sc == nullptr || text == nullptr)
    return -1;
  CIntsecHeap *nodes = SearchOf(sc)->IntersectionResult();
  const std::string *record = nodes != nullptr ? nodes->NextRecord() : nullptr;
  if (record == nullptr)
    return 1;
  *text = const_cast<char *>(record->c_str());
  return 0;
}

int QRANGeocodeExGetIntersectionCandidateLocation(QRANDatabase *, QRANSearch *sc,
                                                  const char *text, _ESIPoint *point)
{
  if (sc == nullptr || text == nullptr || point == nullptr)
    return -1;
  return SearchOf(sc)->GetIntersectionCandidateLocation(text, *point) ? 0 : 1;
}

int QRANGeocodeExClose(QRANDatabase *, QRANSearch **sc)
{
  if (sc != nullptr) {
    delete SearchOf(*sc);
    *sc = nullptr;
  }
  return 0;
}

int QRANGeocodeACZS(QRANDatabase *db, const char *address, const char *city, const char *zip,
                    const char *state, _QRANGeocodeResult *result)
{
  return GeocodeText(db, address, city, zip, state, result);
}

int QRANGeocode(QRANDatabase *db, const char *address, const char *city, const char *state,
                _QRANGeocodeResult *result)
{
  return GeocodeText(db, address, city, "", state, result);
}

int QRANGeocodeOnlyShapeACZS(QRANDatabase *db, const char *address, const char *city,
                             const char *zip, const char *state, QRANShapeResult **shapes)
{
  return GeocodeShapes(db, address, city, zip, state, shapes);
}

int QRANGeocodeOnlyShape(QRANDatabase *db, const char *address, const char *city,
                         const char *state, QRANShapeResult **shapes)
{
  return GeocodeShapes(db, address, city, "", state, shapes);
}

int QRANGeocodeGetShapeResult(QRANDatabase *, QRANShapeResult *shapes, int32_t index,
                              _QRANArc *shape)
{
  if (shapes == nullptr || shape == nullptr)
    return -1;
  if (index < 0 || index >= ShapesOf(shapes)->Count()) {
    *shape = {0, nullptr};
    return -1;
  }
  *shape = ShapesOf(shapes)->At(index);
  return 0;
}

int QRANGeocodeFreeShapeResult(QRANDatabase *, QRANShapeResult **shapes)
{
  if (shapes != nullptr) {
    delete ShapesOf(*shapes);
    *shapes = nullptr;
  }
  return 0;
}

} // extern "C"
