#include "qran_interface.h"
#include "sample_database.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace qran_test;

TEST(StreetLibrary, ContextAndConstantEntries)
{
  EXPECT_EQ(QRANLibInit(nullptr), -1);
  QRANLib *lib = nullptr;
  EXPECT_EQ(QRANLibFree(&lib), 0);
  EXPECT_EQ(QRANLibFree(nullptr), -1);
  ASSERT_EQ(QRANLibInit(&lib), 0);
  EXPECT_EQ(QRANLibGetError(lib), 0);
  EXPECT_EQ(QRANLibSetSearchPath(lib, "/srv/streets"), 0);
  EXPECT_EQ(QRANLibSetSearchPath(lib, nullptr), 0);
  EXPECT_EQ(QRANLibFree(&lib), 0);
  EXPECT_EQ(lib, nullptr);
  EXPECT_EQ(QRANLibGetError(nullptr), -1);
  char buffer[64] = "x";
  EXPECT_EQ(QRANLibGetErrorMessage(nullptr, buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");

  EXPECT_EQ(QRANVersion(), 131073);
  EXPECT_EQ(DllMain(nullptr, 1, nullptr), 1);
  EXPECT_EQ(QRANSetMemDbgCallbacks(nullptr, nullptr, nullptr), 0);

  EXPECT_EQ(QRANGetReqErrorMessage(nullptr, nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "Bad request handle");
  EXPECT_EQ(QRANGetReqError(nullptr, nullptr), 25);

  char code[4] = {};
  char description[128];
  EXPECT_EQ(QRANGetCFCC(0, code, description, sizeof description), 0);
  EXPECT_STREQ(code, "A00");
  EXPECT_STREQ(description, "Road, major and minor categories unknown");
  EXPECT_EQ(QRANGetCFCC(191, nullptr, description, sizeof description), 1);
  EXPECT_STREQ(description, "");
  EXPECT_EQ(QRANGetCFCC(-30, nullptr, description, sizeof description), 1);
  EXPECT_EQ(QRANGetCFCC(0, nullptr, description, 0), 0);
  EXPECT_EQ(QRANGetCFCC(0, nullptr, nullptr, 10), 0);
  // A short buffer takes the text's start.
  EXPECT_EQ(QRANGetCFCC(0, nullptr, description, 5), 0);
  EXPECT_STREQ(description, "Road");
}

TEST(StreetLibrary, TheLocatorsEntriesResolveByName)
{
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void *>(&QRANVersion), &info), 0);
  void *library = dlopen(info.dli_fname, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char *name :
       {"QRANLibInit", "QRANLibFree", "QRANLibGetErrorMessage", "QRANInit", "QRANClose",
        "QRANGetError", "QRANGetErrorMessage", "QRANGetExtendedErrorMessage",
        "QRANSetGeocodeComparisonFunc", "QRANGeocodeEx", "QRANGeocodeExGetCandidate",
        "QRANGeocodeExGetShape", "QRANGeocodeExClose", "QRANGeocodeExGetIntersectionCandidate",
        "QRANGeocodeExGetIntersectionCandidateLocation", "QRANGetCoordsysIDByFilename",
        "QRANSelectByLocation", "QRANChainReqStart", "QRANChainReqGetSegment",
        "QRANChainReqStop", "QRANShapeReqStart", "QRANShapeReqGetSegment", "QRANShapeReqStop",
        "QRANGetMaxPointsPerShape"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  // Inner names stay hidden.
  EXPECT_EQ(dlsym(library, "_Z11GetAllQRANsP7QRANLibR16CQRANGenMetafile"), nullptr);
  dlclose(library);
}

class StreetDatabase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(QRANLibInit(&lib_), 0);
  }
  void TearDown() override
  {
    QRANClose(&db_);
    QRANLibFree(&lib_);
  }

  std::string Write(const ContainerWriter &writer, const std::string &name)
  {
    const std::string path = folder_.file(name);
    EXPECT_TRUE(writer.Write(path));
    return path;
  }
  int Open(const std::string &path)
  {
    QRANClose(&db_);
    return QRANInit(lib_, &db_, path.c_str());
  }
  void OpenSample()
  {
    ASSERT_EQ(Open(Write(DatabaseContainer(SampleDatabase()), "sample.qran")), 0);
  }

  static _QRANGeocodeParams Address(const char *house, const char *name, const char *type,
                                    int32_t mode = QRAN_SEARCH_ADDRESS_NO_ZONE)
  {
    _QRANGeocodeParams params{};
    std::strncpy(params.house_number, house, sizeof params.house_number - 1);
    std::strncpy(params.street_name, name, sizeof params.street_name - 1);
    std::strncpy(params.street_type, type, sizeof params.street_type - 1);
    params.search_mode = mode;
    return params;
  }

  // The chains a chain requestor hands out over the sample's box.
  std::vector<_QRANStreetChain> Chains()
  {
    const _ESIPoint c = SampleDatabasePlaces().corner;
    const _ESRect rect{static_cast<float>(c.x + 100), static_cast<float>(c.y - 100),
                       static_cast<float>(c.x + 200), static_cast<float>(c.y - 200)};
    QRANRequest *req = nullptr;
    EXPECT_EQ(QRANChainReqStart(db_, &req, &rect), 0);
    std::vector<_QRANStreetChain> chains;
    _QRANStreetChain chain{};
    while (QRANChainReqGetSegment(nullptr, req, &chain) == 0)
      chains.push_back(chain);
    EXPECT_EQ(QRANChainReqStop(nullptr, &req), 0);
    EXPECT_EQ(req, nullptr);
    return chains;
  }

  VlmTempFolder folder_{"qran-interface"};
  QRANLib *lib_ = nullptr;
  QRANDatabase *db_ = nullptr;
};

TEST_F(StreetDatabase, OpensAndDescribes)
{
  OpenSample();
  EXPECT_EQ(QRANGetStateCode(db_), kSampleState);
  const char *text = nullptr;
  ASSERT_EQ(QRANGetDescription(db_, &text), 0);
  EXPECT_STREQ(text, "Sample streets");
  EXPECT_EQ(QRANGetMaxPointsPerShape(db_), 508);
  EXPECT_EQ(QRANHasAddresses(db_), 1);
  int32_t width = 0, height = 0;
  ASSERT_EQ(QRANGetGridSize(db_, &width, &height), 0);
  EXPECT_EQ(width, kBoxSide);
  int32_t id = 0;
  EXPECT_EQ(QRANGetCoordsysIDByFilename(lib_, folder_.file("sample.qran").c_str(), &id), 0);
  EXPECT_EQ(id, 4267);
  EXPECT_EQ(QRANGetCoordsysIDByFilename(lib_, folder_.file("none.qran").c_str(), &id), -1);
  EXPECT_EQ(QRANLibGetError(lib_), 4);

  EXPECT_EQ(Open(folder_.file("none.qran")), -1);
  EXPECT_EQ(db_, nullptr);
  EXPECT_EQ(QRANLibGetError(lib_), 29);
  EXPECT_EQ(QRANLibGetExtendedError(lib_), 24);

  // A container cut short: a status, never a crash.
  std::vector<uint8_t> bytes = DatabaseContainer(SampleDatabase()).Build();
  for (size_t size : {size_t{10}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
    ContainerWriter cut;
    const std::string path = folder_.file("cut.qran");
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, size, file);
    std::fclose(file);
    const int status = Open(path);
    EXPECT_NE(status, 0) << size;
    if (db_ != nullptr) {
      _QRANGeocodeParams params = Address("150", "MAIN", "ST");
      QRANSearch *sc = nullptr;
      QRANGeocodeEx(db_, &params, &sc);
      QRANGeocodeExClose(nullptr, &sc);
    }
  }
}

TEST_F(StreetDatabase, CandidatesAsTextsRecordsAndShapes)
{
  OpenSample();
  _QRANGeocodeParams params = Address("150", "MAIN", "ST");
  QRANSearch *sc = nullptr;
  ASSERT_EQ(QRANGeocodeEx(db_, &params, &sc), 2);
  char *text = nullptr;
  ASSERT_EQ(QRANGeocodeExGetCandidate(nullptr, sc, &text), 0);
  const std::string first = text;
  ASSERT_EQ(first.size(), 212u);
  EXPECT_EQ(first.substr(0, 48), "         101         199         100         198");
  EXPECT_EQ(first.substr(60, 4), "MAIN");
  EXPECT_EQ(first.substr(92, 2), "ST");
  EXPECT_EQ(first.substr(160, 5), "12345");
  EXPECT_EQ(first.substr(184, 2), "CA");
  EXPECT_EQ(first.substr(200), "           0");
  ASSERT_EQ(QRANGeocodeExGetCandidate(nullptr, sc, &text), 0);
  EXPECT_EQ(std::string(text).substr(200), "           1");
  EXPECT_EQ(QRANGeocodeExGetCandidate(nullptr, sc, &text), -1);

  _QRANArc shape{};
  ASSERT_EQ(QRANGeocodeExGetShape(nullptr, sc, first.c_str(), &shape), 0);
  ASSERT_EQ(shape.count, 2);
  EXPECT_EQ(shape.points[0].x, SampleDatabasePlaces().main_west.x);
  // Ordinals from the caller's text are checked against the candidates.
  for (const char *ordinal : {"           2", "          -1", "99999999999999", ""}) {
    const std::string forged = first.substr(0, 200) + ordinal;
    EXPECT_EQ(QRANGeocodeExGetShape(nullptr, sc, forged.c_str(), &shape), -1) << ordinal;
  }

  _QRANGeocodeResult result{};
  EXPECT_EQ(QRANGeocodeExLookupCandidate(nullptr, sc, 2, &result), -1);
  EXPECT_EQ(QRANGeocodeExLookupCandidate(nullptr, sc, -1, &result), -1);
  ASSERT_EQ(QRANGeocodeExLookupCandidate(nullptr, sc, 0, &result), 0);
  EXPECT_EQ(result.score, 100);
  EXPECT_EQ(result.shape.count, 2);
  EXPECT_EQ(result.location_y, SampleDatabasePlaces().main_west.y);
  ASSERT_EQ(QRANGeocodeExReset(nullptr, sc), 0);
  ASSERT_EQ(QRANGeocodeExGetNextCandidateStruct(nullptr, sc, &result), 0);
  EXPECT_EQ(result.chain.left_from, 101);
  ASSERT_EQ(QRANGeocodeExGetNextCandidateStruct(nullptr, sc, &result), 0);
  EXPECT_EQ(result.chain.left_from, 201);
  EXPECT_LT(result.score, 100);
  EXPECT_EQ(QRANGeocodeExGetNextCandidateStruct(nullptr, sc, &result), -1);
  EXPECT_EQ(QRANGeocodeExClose(nullptr, &sc), 0);
  EXPECT_EQ(sc, nullptr);

  EXPECT_EQ(QRANGeocodeExGetCandidate(nullptr, nullptr, &text), -1);
  EXPECT_EQ(QRANGeocodeExLookupCandidate(nullptr, nullptr, 0, &result), -1);
  EXPECT_EQ(QRANGeocodeExReset(nullptr, nullptr), -1);
}

TEST_F(StreetDatabase, CallerFormatsWithTheStandardConversionsOnly)
{
  OpenSample();
  struct Case {
    const char *format;
    size_t length;
  };
  const Case cases[] = {
      {"%ld-%ld|%ld-%ld|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%ld", 0},
      {"%s%s%s", 212},
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%s%n", 212},
  };
  for (const Case &c : cases) {
    _QRANGeocodeParams params = Address("150", "MAIN", "ST");
    std::strncpy(params.candidate_format, c.format, sizeof params.candidate_format - 1);
    QRANSearch *sc = nullptr;
    ASSERT_EQ(QRANGeocodeEx(db_, &params, &sc), 2);
    char *text = nullptr;
    ASSERT_EQ(QRANGeocodeExGetCandidate(nullptr, sc, &text), 0);
    if (c.length != 0) {
      EXPECT_EQ(std::strlen(text), c.length) << c.format;
    } else {
      EXPECT_EQ(std::string(text).substr(0, 16), "101-199|100-198|");
      _QRANArc shape{};
      EXPECT_EQ(QRANGeocodeExGetShape(nullptr, sc, text, &shape), 0);
    }
    QRANGeocodeExClose(nullptr, &sc);
  }
}

TEST_F(StreetDatabase, OneLineSearchesAndShapes)
{
  OpenSample();
  _QRANGeocodeResult result;
  std::memset(&result, 0x5A, sizeof result);
  EXPECT_EQ(QRANGeocodeACZS(db_, "150 Main St", "", "12345", "CA", &result), 100);
  EXPECT_EQ(result.chain.left_from, 101);
  EXPECT_EQ(result.shape.count, 0);
  EXPECT_EQ(QRANGeocode(db_, "150 Broadway", "", "", &result), 0);
  EXPECT_EQ(result.chain.chain_id, 0);
  EXPECT_EQ(QRANGetError(db_), 20);
  EXPECT_EQ(QRANGetExtendedError(db_), 36);

  QRANShapeResult *shapes = nullptr;
  ASSERT_EQ(QRANGeocodeOnlyShape(db_, "OAK AVE", "", "", &shapes), 0);
  _QRANArc shape{};
  EXPECT_EQ(QRANGeocodeGetShapeResult(nullptr, shapes, 1, &shape), 0);
  EXPECT_EQ(shape.count, 2);
  EXPECT_EQ(QRANGeocodeGetShapeResult(nullptr, shapes, 2, &shape), -1);
  EXPECT_EQ(shape.count, 0);
  EXPECT_EQ(shape.points, nullptr);
  EXPECT_EQ(QRANGeocodeFreeShapeResult(nullptr, &shapes), 0);
  EXPECT_EQ(shapes, nullptr);
  EXPECT_EQ(QRANGeocodeOnlyShapeACZS(db_, "PINE ST", "", "", "", &shapes), -1);
  EXPECT_EQ(shapes, nullptr);
}

TEST_F(StreetDatabase, IntersectionsByText)
{
  OpenSample();
  _QRANGeocodeParams params = Address("", "MAIN", "", QRAN_SEARCH_INTERSECTION_ZIP);
  std::strncpy(params.second_street_name, "OAK", sizeof params.second_street_name - 1);
  std::strncpy(params.zip, "12345", sizeof params.zip - 1);
  QRANSearch *sc = nullptr;
  ASSERT_EQ(QRANGeocodeEx(db_, &params, &sc), 1);
  char *text = nullptr;
  ASSERT_EQ(QRANGeocodeExGetIntersectionCandidate(nullptr, sc, &text), 0);
  ASSERT_EQ(std::strlen(text), 331u);
  EXPECT_EQ(text[329], '1');
  _QRANStreetChain chain{};
  ASSERT_EQ(QRANRetrieveChain(db_, std::stoi(std::string(text + 140, 12)), &chain), 0);
  EXPECT_STREQ(chain.street_name, "MAIN");
  _ESIPoint point{};
  ASSERT_EQ(QRANGeocodeExGetIntersectionCandidateLocation(nullptr, sc, text, &point), 0);
  EXPECT_EQ(point.x, SampleDatabasePlaces().crossing.x);
  EXPECT_EQ(QRANGeocodeExGetIntersectionCandidate(nullptr, sc, &text), 1);
  QRANGeocodeExClose(nullptr, &sc);
}

TEST_F(StreetDatabase, RequestorsWalkTheBoxes)
{
  OpenSample();
  const std::vector<_QRANStreetChain> chains = Chains();
  ASSERT_EQ(chains.size(), 5u);
  // Primary chains first, each with its street's names; the secondary one
  // last.
  const char *names[] = {"MAIN", "MAIN", "OAK", "ELM", "OAK"};
  for (size_t i = 0; i < chains.size(); ++i) {
    EXPECT_STREQ(chains[i].street_name, names[i]) << i;
    EXPECT_EQ(chains[i].ordinal_in_box, static_cast<int32_t>(i));
  }
  EXPECT_STREQ(chains[3].full_street_name, "N ELM St");
  EXPECT_EQ(chains[4].shape_offset, -1);

  const _ESRect rect{-99990000.0f, 39990000.0f, -99980000.0f, 39980000.0f};
  QRANRequest *req = nullptr;
  ASSERT_EQ(QRANShapeReqStart(db_, &req, &rect), 0);
  _ESIPoint *points = nullptr;
  int32_t count = 0, shapes = 0;
  while (QRANShapeReqGetSegment(nullptr, req, &points, &count) > 0)
    ++shapes;
  EXPECT_EQ(shapes, 5);
  EXPECT_LE(count, 0);
  QRANShapeReqStop(nullptr, &req);

  ASSERT_EQ(QRANChainCFCCReqStart(db_, &req, &rect), 0);
  int32_t feature_class = -2, classes = 0;
  _QRANStreetChain chain{};
  while (QRANChainCFCCReqGetSegment(nullptr, req, &feature_class, &chain) == 0) {
    EXPECT_EQ(feature_class, 5);
    EXPECT_STREQ(chain.feature_class_code, "A05");
    ++classes;
  }
  EXPECT_EQ(classes, 5);
  EXPECT_EQ(feature_class, -1);
  QRANChainCFCCReqStop(nullptr, &req);

  ASSERT_EQ(QRANStreetReqStart(db_, &req, &rect), 0);
  std::vector<std::string> streets;
  _QRANStreet street{};
  while (QRANStreetReqGetStreet(nullptr, req, &street) == 0)
    streets.push_back(street.full_street_name);
  EXPECT_EQ(streets, (std::vector<std::string>{"MAIN St", "OAK Ave", "N ELM St"}));
  QRANStreetReqStop(nullptr, &req);

  // A rectangle away from every box yields nothing.
  const _ESRect away{10.0f, 10.0f, 20.0f, 0.0f};
  ASSERT_EQ(QRANChainReqStart(db_, &req, &away), 0);
  EXPECT_EQ(QRANChainReqGetSegment(nullptr, req, &chain), 1);
  QRANChainReqStop(nullptr, &req);
}

// A second database like the sample, one box further east.
DatabasePlan EasternDatabase()
{
  DatabasePlan plan = SampleDatabase();
  const int32_t shift = kBoxSide;
  plan.boxes[0].box += 1;
  for (StreetPlan &street : plan.boxes[0].streets) {
    for (ChainPlan &chain : street.chains)
      for (_ESIPoint &point : chain.points)
        point.x += shift;
    for (auto &shape : street.secondary)
      for (_ESIPoint &point : shape)
        point.x += shift;
  }
  plan.description.left += shift;
  plan.description.right += shift;
  plan.zones[0].boxes = {static_cast<uint32_t>(plan.boxes[0].box)};
  plan.zips[0].boxes = {static_cast<uint32_t>(plan.boxes[0].box)};
  return plan;
}

TEST_F(StreetDatabase, CombinedDatabasesAskTheirMembersInTurn)
{
  Write(DatabaseContainer(SampleDatabase()), "west.qran");
  Write(DatabaseContainer(EasternDatabase()), "east.qran");
  ContainerWriter both;
  both.AddMember("west.qran").AddMember("east.qran");
  ASSERT_EQ(Open(Write(both, "both.qran")), 0);

  // The chain requestor over both boxes gives the west member's chains,
  // then the east member's.
  const _ESIPoint c = SampleDatabasePlaces().corner;
  const _ESRect rect{static_cast<float>(c.x + 100), static_cast<float>(c.y - 100),
                     static_cast<float>(c.x + kBoxSide + 100), static_cast<float>(c.y - 200)};
  QRANRequest *req = nullptr;
  ASSERT_EQ(QRANChainReqStart(db_, &req, &rect), 0);
  std::vector<int32_t> boxes;
  _QRANStreetChain chain{};
  while (QRANChainReqGetSegment(nullptr, req, &chain) == 0)
    boxes.push_back(chain.box);
  QRANChainReqStop(nullptr, &req);
  ASSERT_EQ(boxes.size(), 10u);
  EXPECT_EQ(boxes.front(), SampleDatabasePlaces().box);
  EXPECT_EQ(boxes.back(), SampleDatabasePlaces().box + 1);

  // A perfect candidate in the first member ends the search there.
  _QRANGeocodeParams params = Address("150", "MAIN", "ST");
  QRANSearch *sc = nullptr;
  EXPECT_EQ(QRANGeocodeEx(db_, &params, &sc), 2);
  QRANGeocodeExClose(nullptr, &sc);
  // Otherwise every member is asked.
  params = Address("150", "MAIN", "AVE");
  EXPECT_EQ(QRANGeocodeEx(db_, &params, &sc), 4);
  QRANGeocodeExClose(nullptr, &sc);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(QRANGetBounds(db_, &left, &top, &right, &bottom), 0);
  EXPECT_EQ(right, EasternDatabase().description.right);
  EXPECT_EQ(left, SampleDatabase().description.left);
}

TEST_F(StreetDatabase, CombinedGridIsTheSmallestCells)
{
  DatabasePlan coarse = SampleDatabase();
  coarse.description.x_divisions = 10; // cells of 100000 by 125000
  coarse.description.y_divisions = 8;
  coarse.boxes.clear();
  DatabasePlan fine = coarse;
  fine.description.x_divisions = 8; // cells of 125000 by 62500
  fine.description.y_divisions = 16;
  Write(DatabaseContainer(coarse), "coarse.qran");
  Write(DatabaseContainer(fine), "fine.qran");
  ContainerWriter both;
  both.AddMember("coarse.qran").AddMember("fine.qran");
  ASSERT_EQ(Open(Write(both, "grids.qran")), 0);
  int32_t width = 0, height = 0;
  ASSERT_EQ(QRANGetGridSize(db_, &width, &height), 0);
  EXPECT_EQ(width, 100000);
  EXPECT_EQ(height, 62500);
}

TEST_F(StreetDatabase, MembersThatCannotBeOpened)
{
  Write(DatabaseContainer(SampleDatabase()), "west.qran");
  ContainerWriter later;
  later.AddMember("west.qran").AddMember("missing.qran");
  EXPECT_EQ(Open(Write(later, "later.qran")), 26);
  ASSERT_NE(db_, nullptr);
  EXPECT_EQ(QRANGetExtendedError(db_), 5);
  ContainerWriter first;
  first.AddMember("missing.qran").AddMember("west.qran");
  EXPECT_EQ(Open(Write(first, "first.qran")), -1);
  EXPECT_EQ(db_, nullptr);
  EXPECT_EQ(QRANLibGetError(lib_), 29);
}

} // namespace
