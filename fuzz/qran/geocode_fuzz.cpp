// Feeds the street library's exported entries. The first byte picks what
// the rest is: 0, an address line with its zone, ZIP and state texts
// (separated by newlines) for the one-line and shape-only searches; 1, a
// geocode parameter record for QRANGeocodeEx over a small database, whose
// candidates, shapes and intersection records are all walked (the rest of
// the input also serves as a candidate text); 2, a whole container, opened
// with QRANInit and searched in every mode and walked by every requestor.
#include "common/scratch_folder.h"
#include "qran_interface.h"
#include "sample_database.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

QRANLib *Library()
{
  static QRANLib *lib = [] {
    QRANLib *made = nullptr;
    QRANLibInit(&made);
    return made;
  }();
  return lib;
}

QRANDatabase *SampleDatabase()
{
  static QRANDatabase *db = [] {
    const std::vector<uint8_t> bytes = qran_test::DatabaseContainer(qran_test::SampleDatabase()).Build();
    const std::string path = vlm_fuzz::write_scratch_file("sample.qran", bytes.data(), bytes.size());
    QRANDatabase *opened = nullptr;
    QRANInit(Library(), &opened, path.c_str());
    return opened;
  }();
  return db;
}

void WalkSearch(QRANDatabase *db, const _QRANGeocodeParams &params, const std::string &forged)
{
  QRANSearch *sc = nullptr;
  QRANGeocodeEx(db, &params, &sc);
  char *text = nullptr;
  _QRANArc shape{};
  while (QRANGeocodeExGetCandidate(db, sc, &text) == 0)
    QRANGeocodeExGetShape(db, sc, text, &shape);
  QRANGeocodeExGetShape(db, sc, forged.c_str(), &shape);
  _QRANGeocodeResult result;
  for (int32_t index = -1; QRANGeocodeExLookupCandidate(db, sc, index, &result) == 0 || index < 0;
       ++index) {
  }
  QRANGeocodeExReset(db, sc);
  while (QRANGeocodeExGetNextCandidateStruct(db, sc, &result) == 0) {
  }
  _ESIPoint point;
  while (QRANGeocodeExGetIntersectionCandidate(db, sc, &text) == 0)
    QRANGeocodeExGetIntersectionCandidateLocation(db, sc, text, &point);
  QRANGeocodeExGetIntersectionCandidateLocation(db, sc, forged.c_str(), &point);
  QRANGeocodeExClose(db, &sc);
}

void RunTexts(const std::string &input)
{
  std::vector<std::string> parts(4);
  size_t part = 0;
  for (char c : input) {
    if (c == '\n' && part < 3)
      ++part;
    else
      parts[part] += c;
  }
  QRANDatabase *db = SampleDatabase();
  _QRANGeocodeResult result;
  QRANGeocodeACZS(db, parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), parts[3].c_str(),
                  &result);
  QRANShapeResult *shapes = nullptr;
  if (QRANGeocodeOnlyShapeACZS(db, parts[0].c_str(), parts[1].c_str(), parts[2].c_str(),
                               parts[3].c_str(), &shapes) == 0) {
    _QRANArc shape;
    for (int32_t index = 0; QRANGeocodeGetShapeResult(db, shapes, index, &shape) == 0; ++index) {
    }
    QRANGeocodeFreeShapeResult(db, &shapes);
  }
}

void RunRecord(const uint8_t *data, size_t size)
{
  _QRANGeocodeParams params{};
  std::memcpy(&params, data, std::min(size, sizeof params));
  WalkSearch(SampleDatabase(), params, std::string(reinterpret_cast<const char *>(data), size));
}

void WalkRequestors(QRANDatabase *db, const _ESRect &rect)
{
  QRANRequest *req = nullptr;
  _QRANStreetChain chain;
  if (QRANChainReqStart(db, &req, &rect) == 0)
    for (int i = 0; i < 64 && QRANChainReqGetSegment(db, req, &chain) == 0; ++i) {
    }
  QRANChainReqStop(db, &req);
  if (QRANShapeReqStart(db, &req, &rect) == 0) {
    _ESIPoint *points = nullptr;
    int32_t count = 0;
    for (int i = 0; i < 64 && QRANShapeReqGetSegment(db, req, &points, &count) > 0; ++i) {
    }
  }
  QRANShapeReqStop(db, &req);
  int32_t feature_class = 0;
  if (QRANChainCFCCReqStart(db, &req, &rect) == 0)
    for (int i = 0; i < 64 && QRANChainCFCCReqGetSegment(db, req, &feature_class, &chain) == 0;
         ++i) {
    }
  QRANChainCFCCReqStop(db, &req);
  _QRANStreet street;
  if (QRANStreetReqStart(db, &req, &rect) == 0)
    for (int i = 0; i < 64 && QRANStreetReqGetStreet(db, req, &street) == 0; ++i) {
    }
  QRANStreetReqStop(db, &req);
}

void RunContainer(const uint8_t *data, size_t size)
{
  const std::string path = vlm_fuzz::write_scratch_file("input.qran", data, size);
  QRANDatabase *db = nullptr;
  QRANInit(Library(), &db, path.c_str());
  if (db == nullptr)
    return;
  const _ESIPoint corner = qran_test::SampleDatabasePlaces().corner;
  for (int32_t mode = 1; mode <= 6; ++mode) {
    _QRANGeocodeParams params{};
    std::strcpy(params.house_number, "150");
    std::strcpy(params.street_name, "MAIN");
    std::strcpy(params.second_street_name, "OAK");
    std::strcpy(params.city, "SPRINGFIELD");
    std::strcpy(params.zip, "12345");
    params.search_mode = mode;
    WalkSearch(db, params, "");
  }
  const float x = static_cast<float>(corner.x), y = static_cast<float>(corner.y);
  WalkRequestors(db, {x, y, x + 200000.0f, y - 200000.0f});
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  QRANGetBounds(db, &left, &top, &right, &bottom);
  QRANGetMaxPointsPerShape(db);
  _QRANStreetChain chain;
  _ESIPoint points[8];
  int32_t count = 0;
  QRANSelectByLocation(db, &chain, corner.x + 16000, corner.y - 16000, 64, 64, points, 8, &count,
                       1);
  QRANClose(&db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  // The sample lies beside the input containers, which may name it.
  SampleDatabase();
  switch (data[0] % 3) {
  case 0:
    RunTexts(std::string(reinterpret_cast<const char *>(data + 1), size - 1));
    break;
  case 1:
    RunRecord(data + 1, size - 1);
    break;
  default:
    RunContainer(data + 1, size - 1);
    break;
  }
  return 0;
}
