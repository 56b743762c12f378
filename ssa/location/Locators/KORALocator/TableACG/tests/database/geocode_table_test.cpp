#include "korageo_database.h"

#include "le_locate.h"
#include "le_locator.h"
#include "le_shape.h"
#include "le_status.h"
#include "vlm_build_paths.h"
#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

#include <map>

namespace geocode_table_test
{

using korageo_database::column;

const VL_ENVELOPE kExtent = {-1000, -1000, 1000, 1000};

std::string guid_text(const GUID &guid)
{
  char text[64];
  CO_convert_guid_to_string(text, &guid);
  return text;
}

// A layer of street segments loaded through the client library, and the
// address locator over it through the table candidate generator.
class GeocodeTable : public korageo_database::LocatorDatabase
{
protected:
  void SetUp() override
  {
    LocatorDatabase::SetUp();
    VL_table_delete(connection_, "KG_STREETS");
    const VL_COLUMN_DEF columns[] = {
        column("OBJECTID", VL_COLUMN_INT32),    column("FL", VL_COLUMN_INT32),
        column("TL", VL_COLUMN_INT32),          column("FR", VL_COLUMN_INT32),
        column("TR", VL_COLUMN_INT32),          column("PREDIR", VL_COLUMN_STRING, 2),
        column("STNAME", VL_COLUMN_STRING, 40), column("STTYPE", VL_COLUMN_STRING, 4),
        column("SUFDIR", VL_COLUMN_STRING, 2)};
    ASSERT_EQ(VL_table_create(connection_, "KG_STREETS", 9, columns, nullptr), 0);
    VL_COORDREF *coordref = nullptr;
    ASSERT_NO_FATAL_FAILURE(make_binary_layer("KG_STREETS", kExtent, 0x04, 200, &coordref));
    VL_SHAPE *shape = nullptr;
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
    ASSERT_EQ(VL_stream_create(connection_, &stream), 0);
    std::vector<std::string> names = {"OBJECTID", "FL",     "TL",     "FR",     "TR",
                                      "PREDIR",   "STNAME", "STTYPE", "SUFDIR", "SHAPE"};
    std::vector<char *> name_list;
    for (std::string &name : names)
      name_list.push_back(name.data());
    ASSERT_EQ(VL_stream_insert_table(stream, "KG_STREETS", 10, name_list.data()), 0);
    const struct {
      int32_t numbers[5];
      const char *predir, *name, *type;
      VL_POINT from, to;
    } segments[] = {{{1, 101, 199, 100, 198}, "N", "MAIN", "ST", {0, 0}, {100, 0}},
                    {{2, 1, 99, 2, 98}, "", "OAK", "AVE", {0, 100}, {100, 100}}};
    for (const auto &s : segments) {
      for (int16_t i = 0; i < 5; ++i)
        ASSERT_EQ(VL_stream_set_integer(stream, static_cast<int16_t>(i + 1), &s.numbers[i]), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 6, s.predir), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 7, s.name), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 8, s.type), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 9, ""), 0);
      const VL_POINT points[] = {s.from, s.to};
      const int32_t parts[] = {0};
      ASSERT_EQ(VL_shape_generate_line(2, 1, parts, points, nullptr, nullptr, shape), 0);
      ASSERT_EQ(VL_stream_set_shape(stream, 10, shape), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0);
    }
    VL_stream_free(stream);
    VL_shape_free(shape);
    VL_coordref_free(coordref);
  }
  void TearDown() override
  {
    for (LE_SHAPE *shape : shapes_)
      LE_shape_free(shape);
    if (locator_ != nullptr)
      LE_free_locator(locator_);
    VL_table_delete(connection_, "KG_STREETS");
    LocatorDatabase::TearDown();
  }
  int32_t open(const char *reverse_distance = "20")
  {
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"Locator.Library", "korageo"},
        {"Locator.CLSID", guid_text(CLSID_KORAGeocoder)},
        {"Query.Library", "korageo"},
        {"Query.CLSID", guid_text(CLSID_TableACG)},
        {"DBEnv.Library", KORAGEO_LIBRARY_NAME},
        {"DBEnv.CLSID", guid_text(CLSID_VlmDBEnv)},
        {"GeocodePath",
         std::string(vlm_build::source_dir) + "/ssa/location/Locators/KORALocator/geocode"},
        {"FileMAT", "us_addr.mat"},
        {"FileSTN", "us_addr.stn"},
        {"Fields", "Address"},
        {"FieldsRequired", "TRUE"},
        {"FieldSizes", "60"},
        {"MKeyField", "XX"},
        {"Interpolate", "TRUE"},
        {"WriteReferenceIDField", "TRUE"},
        {"ReverseDistance", reverse_distance},
        {"RD.Table", "S,\"Street segments\""},
        {"RD.VAL.S", "KG_STREETS"},
        {"RD.Query", "Q"},
        {"RD.Q.Where", "$S.STNAME = '%SN%'"},
        {"RD.Q.MF", "Shape,S.SHAPE"},
        {"RD.Q.MF", "ID,S.OBJECTID"},
    };
    for (const char *name :
         {"OBJECTID", "FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE", "SUFDIR", "SHAPE"}) {
      pairs.emplace_back("RD.S.Column", std::string(name) + ",text,,TRUE");
      pairs.emplace_back(std::string("RD.VAL.S.") + name, name);
    }
    for (const char *field : {"FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE", "SUFDIR"})
      pairs.emplace_back("RD.Q.MF", std::string(field) + ",S." + field);
    int32_t count = 0;
    LE_PROPERTY **list = properties(pairs, count);
    return LE_return_locator_no_caching(instance_, count, list, &locator_);
  }
  // Status, score and side of the best match of `address`.
  std::map<std::string, std::string> locate(const char *address, int32_t status = 0)
  {
    LE_INPUT_DESC input{5, 60};
    void *inputs[] = {const_cast<char *>(address)};
    EXPECT_EQ(LE_locate(locator_, 1, &input, inputs), status);
    int32_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    EXPECT_EQ(LE_locator_describe_output(locator_, &count, &columns), 0);
    std::vector<std::vector<char>> buffers(static_cast<size_t>(count));
    std::vector<void *> values(static_cast<size_t>(count));
    std::vector<int16_t> indicators(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
      if (columns[i].vlm_type == 8) {
        LE_SHAPE *shape = nullptr;
        EXPECT_EQ(LE_shape_create(instance_, nullptr, &shape), 0);
        shapes_.push_back(shape);
        values[i] = shape;
      } else {
        buffers[i].assign(static_cast<size_t>(columns[i].size) + 16, '\0');
        values[i] = buffers[i].data();
      }
    }
    std::map<std::string, std::string> row;
    EXPECT_EQ(LE_locate_get_next_result(locator_, values.data(), indicators.data()), 0);
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = columns[i].column_name;
      if (columns[i].vlm_type == 5)
        row[name] = buffers[i].data();
      else if (columns[i].vlm_type == 2)
        row[name] = std::to_string(*reinterpret_cast<int32_t *>(buffers[i].data()));
      else if (columns[i].vlm_type == 1)
        row[name] = std::to_string(*reinterpret_cast<int16_t *>(buffers[i].data()));
    }
    LE_locator_free_output_descriptions(locator_, columns);
    return row;
  }

  LE_LOCATOR *locator_ = nullptr;
  std::vector<LE_SHAPE *> shapes_;
};

TEST_F(GeocodeTable, AddressesAreMatchedAgainstTheStreetTable)
{
  ASSERT_EQ(open(), 0) << last_error().first << " " << last_error().second;
  auto row = locate("123 N MAIN ST");
  EXPECT_EQ(row["Status"], "M");
  EXPECT_EQ(row["Score"], "100");
  EXPECT_EQ(row["Side"], "L");
  EXPECT_EQ(row["Ref_ID"], "1");
  row = locate("123 N MAIN AVE");
  EXPECT_LT(std::stoi(row["Score"]), 100);
  row = locate("5 NOWHERE LN", LE_NO_MATCH);
  EXPECT_EQ(row["Status"], "U");
}

TEST_F(GeocodeTable, APointIsReverseGeocodedToTheNearestStreet)
{
  ASSERT_EQ(open(), 0) << last_error().first << " " << last_error().second;
  LE_SHAPE *point = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, nullptr, &point), 0);
  shapes_.push_back(point);
  const VL_POINT at{50, 7};
  ASSERT_EQ(LE_shape_generate_point(1, &at, nullptr, nullptr, point), 0);
  ASSERT_EQ(LE_reverse_locate(locator_, point, 0), 0)
      << last_error().first << " " << last_error().second;
  LE_SHAPE *result = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, nullptr, &result), 0);
  shapes_.push_back(result);
  char **texts = nullptr;
  ASSERT_EQ(LE_reverse_locate_get_next_result(locator_, result, &texts), 0);
  ASSERT_NE(texts, nullptr);
  ASSERT_NE(texts[0], nullptr);
  EXPECT_NE(std::string(texts[0]).find("MAIN"), std::string::npos) << texts[0];
  EXPECT_EQ(LE_reverse_locate_get_next_result(locator_, result, &texts), -4);
}

TEST_F(GeocodeTable, WithoutATolerancePointsOnAStreetAreFound)
{
  ASSERT_EQ(open("0"), 0) << last_error().first << " " << last_error().second;
  LE_SHAPE *point = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, nullptr, &point), 0);
  shapes_.push_back(point);
  const VL_POINT on_main{50, 0};
  ASSERT_EQ(LE_shape_generate_point(1, &on_main, nullptr, nullptr, point), 0);
  ASSERT_EQ(LE_reverse_locate(locator_, point, 0), 0)
      << last_error().first << " " << last_error().second;
  LE_SHAPE *result = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, nullptr, &result), 0);
  shapes_.push_back(result);
  char **texts = nullptr;
  ASSERT_EQ(LE_reverse_locate_get_next_result(locator_, result, &texts), 0);
  EXPECT_NE(std::string(texts[0]).find("MAIN"), std::string::npos) << texts[0];
}

} // namespace geocode_table_test
