#include "korageo_database.h"

#include "le_locate.h"
#include "le_locator.h"
#include "le_shape.h"
#include "le_status.h"
#include "ssa_plugin.h"
#include "vlm_build_paths.h"
#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

#include <cstring>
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
struct Segment {
  int32_t numbers[5]; // OBJECTID, then the address ranges FL, TL, FR, TR
  const char *predir, *name, *type;
  VL_POINT from, to;
};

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
        column("OBJECTID", VL_INT32_TYPE),    column("FL", VL_INT32_TYPE),
        column("TL", VL_INT32_TYPE),          column("FR", VL_INT32_TYPE),
        column("TR", VL_INT32_TYPE),          column("PREDIR", VL_STRING_TYPE, 2),
        column("STNAME", VL_STRING_TYPE, 40), column("STTYPE", VL_STRING_TYPE, 4),
        column("SUFDIR", VL_STRING_TYPE, 2)};
    ASSERT_EQ(VL_table_create(connection_, "KG_STREETS", 9, columns, nullptr), 0);
    ASSERT_NO_FATAL_FAILURE(make_binary_layer("KG_STREETS", kExtent, 0x04, 200, &coordref_));
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection_, &stream), 0);
    write_segments(stream, {{{1, 101, 199, 100, 198}, "N", "MAIN", "ST", {0, 0}, {100, 0}},
                            {{2, 1, 99, 2, 98}, "", "OAK", "AVE", {0, 100}, {100, 100}}});
    VL_stream_free(stream);
  }
  // The segments inserted on the stream.
  void write_segments(VL_STREAM *stream, const std::vector<Segment> &segments)
  {
    VL_SHAPE *shape = nullptr;
    ASSERT_EQ(VL_shape_create(coordref_, &shape), 0);
    std::vector<std::string> names = {"OBJECTID", "FL",     "TL",     "FR",     "TR",
                                      "PREDIR",   "STNAME", "STTYPE", "SUFDIR", "SHAPE"};
    std::vector<char *> name_list;
    for (std::string &name : names)
      name_list.push_back(name.data());
    ASSERT_EQ(VL_stream_insert_table(stream, "KG_STREETS", 10, name_list.data()), 0);
    for (const Segment &s : segments) {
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
    VL_shape_free(shape);
  }
  void TearDown() override
  {
    for (LE_SHAPE *shape : shapes_)
      LE_shape_free(shape);
    if (locator_ != nullptr)
      LE_free_locator(locator_);
    VL_table_delete(connection_, "KG_STREETS");
    if (coordref_ != nullptr)
      VL_coordref_free(coordref_);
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
  VL_COORDREF *coordref_ = nullptr;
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

// The stream record a worker hands the plug-in, reading `state`: the
// bytes between its fields are not zero, as they need not be in a worker.
SSA_STREAM_INFO worker_stream(int32_t state)
{
  SSA_STREAM_INFO info;
  std::memset(&info, 0xA5, sizeof info);
  info.logfile = 0;
  info.log_flag = 0;
  info.row_locking = 0;
  info.filters = nullptr;
  info.num_filters = 0;
  info.write_mode = 1;
  info.state_id = state;
  info.difference_id = 0;
  info.difference_type = 0;
  return info;
}

// Run by the plug-in, the locator reads the streets in the state of the
// caller's stream: a street added in a state is found there alone.
TEST_F(GeocodeTable, StreetsAreReadInTheStateOfThePluginsStream)
{
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  ASSERT_EQ(VL_registration_get_info(connection_, "KG_STREETS", registration), 0);
  ASSERT_EQ(
      VL_reginfo_set_rowid_column(registration, "KG_ROW_ID", VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
      0);
  ASSERT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
  ASSERT_EQ(VL_registration_alter(connection_, registration), 0);
  VL_reginfo_free(registration);
  VL_STATEINFO *made = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&made), 0);
  ASSERT_EQ(VL_state_create(connection_, made, 0, made), 0);
  int32_t state = 0;
  ASSERT_EQ(VL_stateinfo_get_id(made, &state), 0);
  VL_stateinfo_free(made);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection_, &stream), 0);
  ASSERT_EQ(VL_stream_set_state(stream, state, 0, 0), 0);
  write_segments(stream, {{{3, 1, 99, 2, 98}, "", "ELM", "ST", {0, 200}, {100, 200}}});
  VL_stream_free(stream);

  const struct {
    int32_t state;
    int32_t status;
    const char *match;
  } cases[] = {{state, 0, "M"}, {0, LE_NO_MATCH, "U"}};
  SSA_STREAM_INFO info{};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    info = worker_stream(c.state);
    ASSERT_EQ(LE_set_instance_attr(instance_, &LE_ENV_SSA_STREAM_INFO, &info), 0);
    ASSERT_EQ(open(), 0) << last_error().first << " " << last_error().second;
    auto row = locate("10 ELM ST", c.status);
    EXPECT_EQ(row["Status"], c.match);
    LE_free_locator(locator_);
    locator_ = nullptr;
  }
  LE_set_instance_attr(instance_, &LE_ENV_SSA_STREAM_INFO, nullptr);
  EXPECT_EQ(VL_state_delete(connection_, state), 0);
}

} // namespace geocode_table_test
