// Layer requests against the fake worker: the record check by release and
// DBMS, the bytes of creation, deletion and locks, the cached layer list,
// the shape attribute names, the extents and the change counters, and
// answers that cannot be read whole.
#include "export/helpers/vlmx_helpers.h"
#include "test_connection.h"
#include "trace_capture.h"

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_serverinfo_api.h"
#include "vlm_wire.h"
#include "vlm_xdr_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace layer_requests_test
{
namespace
{

using fake::Double;
using fake::DynamicString;
using fake::Long;
using fake::NullString;
using fake::String;

std::string le32(int32_t value)
{
  return std::string(reinterpret_cast<const char *>(&value), 4);
}

std::string le64(double value)
{
  return std::string(reinterpret_cast<const char *>(&value), 8);
}

std::string native_string(const std::string &text)
{
  return le32(static_cast<int32_t>(text.size()) + 1) + text + std::string(1, '\0');
}

// A live record of table `table`, column SHAPE, points and areas, a grid
// of 1000 on a coordinate reference of unit 1, 32-bit precision.
struct Layer {
  VL_LAYERINFO *record = nullptr;
  explicit Layer(const char *table = "ROADS", int32_t id = 0)
  {
    EXPECT_EQ(VL_layerinfo_create(nullptr, &record), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(record, table, "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(record, 0x12), 0);
    EXPECT_EQ(VL_coordref_set_precision(record->coordref, 32), 0);
    EXPECT_EQ(VL_layerinfo_set_coordref(record, record->coordref), 0);
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(record, 1000, 0, 0), 0);
    record->layer_id = id;
  }
  ~Layer()
  {
    VL_layerinfo_free(record);
  }
  Layer(const Layer &) = delete;
  Layer &operator=(const Layer &) = delete;
};

// A worker's configuration with the default precision `precision`.
fake::Step config_answer(int32_t precision)
{
  fake::Step step = fake::request(TableSvrConfigGetInfo, {}, {Long(0)});
  step.answer_more = [precision](CHANLSYS *channel) {
    VL_SERVERINFO info{};
    VLS_initialize_serverinfo(&info);
    info.Default_precision = precision;
    return CH_write_serverInfo(channel, &info);
  };
  return step;
}

TEST(VerifyLayer, TheChecksFollowTheWorkersReleaseAndDbms)
{
  struct Case {
    const char *what;
    int32_t release;
    const char *dbms;
    double grid;
    int32_t eflags_added;
    int32_t eflags_removed;
    bool precision_unset;
    int32_t worker_precision; // 0: no configuration is asked
    VL_ERROR_CODE expected;
  } cases[] = {
      {"Informix is not checked", 91003, "Informix fake", -2, 0, 0, false, 0, 0},
      {"Sybase with another index kind", 91003, "Sybase fake", 0, 0, 0, false, 0, -318},
      {"Sybase with a negative grid", 91003, "Sybase fake", -2, 0, 0, false, 0, -318},
      {"Oracle grid beyond 32 bits", 91003, "Oracle fake", 1e10, 0, 0, false, 0, -33},
      {"64-bit layer at 90000", 90000, "Oracle fake", 1000, 0x80, 0, false, 0, -88},
      {"64-bit layer at 90001", 90001, "Oracle fake", 1000, 0x80, 0, false, 0, 0},
      {"only the multipart bit", 91003, "Oracle fake", 1000, 0x40000, 0x12, false, 0, -31},
      {"the bit never sent", 91003, "Oracle fake", 1000, 0x800000, 0, false, 0, -31},
      {"default precision 64", 91003, "Oracle fake", 1e10, 0, 0, true, 64, 0},
      {"default precision 32", 91003, "Oracle fake", 1e10, 0, 0, true, 32, -33},
      {"old worker: grid sizes only", 80999, "Sybase fake", 1000, 0, 0, false, 0, 0},
  };
  for (const Case &c : cases) {
    fake::Script script;
    if (c.worker_precision != 0)
      script.push_back(config_answer(c.worker_precision));
    fake::Options options;
    options.release = c.release;
    TestConnection connection(CH_KIND_SOCKET, script, options);
    connection->release = fake::release_of(c.release, c.dbms);
    Layer layer;
    layer.record->grid_sizes[0] = c.grid;
    layer.record->eflags = (layer.record->eflags | c.eflags_added) & ~c.eflags_removed;
    if (c.precision_unset)
      layer.record->layer_mask |= VL_LAYER_DEFAULT_PRECISION;
    EXPECT_EQ(VLS_verify_layer(connection.get(), layer.record), c.expected) << c.what;
    EXPECT_EQ(connection.worker->count(TableSvrConfigGetInfo), c.worker_precision != 0 ? 1 : 0)
        << c.what;
    EXPECT_TRUE(connection.worker->failures().empty()) << c.what;
  }
}

TEST(VerifyLayer, NamesAndTheReferenceComeFirst)
{
  TestConnection c(CH_KIND_SOCKET, {});
  Layer layer;
  layer.record->spatial_column[0] = '\0';
  EXPECT_EQ(VLS_verify_layer(c.get(), layer.record), -38);
  layer.record->table[0] = '\0';
  EXPECT_EQ(VLS_verify_layer(c.get(), layer.record), -37);
  EXPECT_EQ(VL_layer_create(c.get(), layer.record, 1, 1), -37);
  Layer other;
  VL_COORDREF *own = other.record->coordref;
  other.record->coordref = nullptr;
  EXPECT_EQ(VLS_verify_layer(c.get(), other.record), -141);
  other.record->coordref = own;
  EXPECT_EQ(c.worker->requests().size(), 0u);
}

// The record as the worker reads it for the peer's release, then the two
// counts.
fake::Step create_step(VL_LAYERINFO *seen, bool vlm30)
{
  fake::Step step =
      fake::request(vlm30 ? CH_command_code_30(LayerCreate) : LayerCreate, {}, {Long(0)});
  step.read_more = [seen](CHANLSYS *channel) {
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    seen->coordref = coordref;
    const int read = CH_read_layer(channel, seen);
    std::free(coordref->text);
    coordref->text = nullptr;
    GkCoordRefFree(coordref);
    seen->coordref = nullptr;
    int32_t initialf = 0, average = 0;
    if (read != 0 || CH_read_long(channel, &initialf) != 0 || CH_read_long(channel, &average) != 0)
      return -1;
    return initialf == -5 && average == 0 ? 0 : -1;
  };
  return step;
}

TEST(LayerCreate, TheRecordTravelsInThePeersFormThenBothCounts)
{
  struct Case {
    int32_t release;
    int32_t vlm30;
    size_t image;
  } cases[] = {{91003, 0, 484}, {89000, 0, 452}, {30000, 1, 444}};
  for (const Case &c : cases) {
    VL_LAYERINFO seen{};
    fake::Options options;
    options.release = c.release;
    options.vlm30 = c.vlm30;
    TestConnection connection(CH_KIND_SOCKET, {create_step(&seen, c.vlm30 != 0)}, options);
    Layer layer;
    layer.record->zm_extent = {1, 2, 3, 4};
    ASSERT_EQ(VL_coordref_set_by_id(layer.record->coordref, 4326), 0);
    EXPECT_EQ(VL_layer_create(connection.get(), layer.record, -5, 0), 0) << c.release;
    EXPECT_EQ(layer.record->coordref->text, nullptr);
    EXPECT_STREQ(seen.table, "ROADS");
    EXPECT_EQ(seen.eflags, layer.record->eflags);
    unsigned char image[VLS_LAYER_IMAGE_SIZE];
    VLS_put_layer_image(layer.record, image);
    const std::string raw = connection.worker->requests().at(0).raw;
    ASSERT_GT(raw.size(), 4 + c.image);
    EXPECT_EQ(raw.substr(4, 444), std::string(reinterpret_cast<char *>(image), 444));
    if (c.image == 484)
      EXPECT_EQ(raw.substr(4 + 452, 8), le64(1));
    EXPECT_NE(raw.substr(4 + c.image, 8), le64(1)) << "the image ends at " << c.image;
    for (const auto &f : connection.worker->failures())
      ADD_FAILURE() << f;
  }
}

TEST(LayerCreate, TheTravellingTextGoesWhenTheLinkFails)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(LayerAlter, {}, {}, fake::End::Close)});
  Layer layer;
  ASSERT_EQ(VL_coordref_set_by_id(layer.record->coordref, 4326), 0);
  EXPECT_EQ(VL_layer_alter(c.get(), layer.record), -10);
  EXPECT_EQ(layer.record->coordref->text, nullptr);
}

TEST(LayerDelete, DeleteAndTruncateDifferInTheirLastValue)
{
  TestConnection c(
      CH_KIND_SOCKET,
      {fake::request(LayerDelete, {String("ROADS"), String("SHAPE"), Long(1)}, {Long(0)}),
       fake::request(LayerDelete, {String("ROADS"), String("SHAPE"), Long(0)}, {Long(-20)})});
  EXPECT_EQ(VL_layer_delete(c.get(), "ROADS", nullptr), -65);
  EXPECT_EQ(VL_layer_truncate(c.get(), "", "SHAPE"), -66);
  ASSERT_EQ(VL_layer_delete(c.get(), "ROADS", "SHAPE"), 0);
  EXPECT_EQ(VL_layer_truncate(c.get(), "ROADS", "SHAPE"), -20);
  const auto requests = c.worker->requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string names = native_string("ROADS") + native_string("SHAPE");
  EXPECT_EQ(requests[0].raw, le32(LayerDelete) + names + le32(1));
  EXPECT_EQ(requests[1].raw, le32(LayerDelete) + names + le32(0));
}

// Request 8's answer: the count `announced`, then a list of `sent` layers.
fake::Step list_answer(int32_t announced, int32_t sent)
{
  fake::Step step = fake::request(GetAllFeatureTypes, {}, {Long(0), Long(announced)});
  step.answer_more = [sent](CHANLSYS *channel) {
    std::vector<std::unique_ptr<Layer>> layers;
    std::vector<VL_LAYERINFO> records;
    for (int32_t i = 0; i < sent; ++i) {
      layers.push_back(std::make_unique<Layer>(i == 0 ? "ROADS" : "RIVERS", i + 1));
      records.push_back(*layers.back()->record);
    }
    return CH_write_layer_list(channel, records.data(), sent);
  };
  return step;
}

fake::Step stamp(int32_t value)
{
  return fake::request(LayersTableLastModified, {}, {Long(value)});
}

struct LayerList {
  VL_LAYERINFO **list = nullptr;
  int32_t count = 0;
  ~LayerList()
  {
    VL_layer_free_info_list(count, list);
  }
};

TEST(LayerInfoList, AnUnchangedStampIsServedFromTheCache)
{
  TestConnection c(CH_KIND_SOCKET,
                   {stamp(0), stamp(7), list_answer(2, 2), stamp(7), stamp(8), list_answer(1, 1)});
  LayerList none;
  ASSERT_EQ(VL_layer_get_info_list(c.get(), &none.list, &none.count), 0);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.list, nullptr);
  EXPECT_EQ(c.worker->count(GetAllFeatureTypes), 0);

  LayerList first, second, third;
  ASSERT_EQ(VL_layer_get_info_list(c.get(), &first.list, &first.count), 0);
  ASSERT_EQ(VL_layer_get_info_list(c.get(), &second.list, &second.count), 0);
  EXPECT_EQ(c.worker->count(GetAllFeatureTypes), 1);
  ASSERT_EQ(second.count, 2);
  ASSERT_EQ(first.count, 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_STREQ(second.list[i]->table, first.list[i]->table);
    EXPECT_EQ(second.list[i]->layer_id, i + 1);
    EXPECT_NE(second.list[i]->coordref, first.list[i]->coordref);
    EXPECT_EQ(VLS_layer_info_ok(second.list[i]), 0);
  }
  ASSERT_EQ(VL_layer_get_info_list(c.get(), &third.list, &third.count), 0);
  EXPECT_EQ(third.count, 1);
  EXPECT_EQ(c.worker->count(GetAllFeatureTypes), 2);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(LayerInfoList, AListNotReadWholeIsAskedForAgain)
{
  TestConnection c(CH_KIND_SOCKET, {stamp(3), list_answer(1, 2)});
  LayerList refused;
  EXPECT_EQ(VL_layer_get_info_list(c.get(), &refused.list, &refused.count), -10);
  EXPECT_EQ(c->layer_list_state, 0);
  EXPECT_EQ(c->num_layers, 0);

  // A count no transport can carry is refused before any room is set aside.
  TestConnection overlong(CH_KIND_SOCKET, {stamp(3), list_answer(XDR_MAX_LAYER_LIST + 1, 1)});
  LayerList none;
  EXPECT_EQ(VL_layer_get_info_list(overlong.get(), &none.list, &none.count), -10);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.list, nullptr);

  TestConnection again(
      CH_KIND_SOCKET,
      {stamp(3), fake::request(GetAllFeatureTypes, {}, {Long(-51)}), stamp(3), list_answer(1, 1)});
  LayerList failed, read;
  EXPECT_EQ(VL_layer_get_info_list(again.get(), &failed.list, &failed.count), -51);
  ASSERT_EQ(VL_layer_get_info_list(again.get(), &read.list, &read.count), 0);
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(again.worker->count(GetAllFeatureTypes), 2);
  EXPECT_EQ(VL_layer_get_info_list(again.get(), nullptr, &read.count), -65);
}

// Layers sharing coordinate system texts come back each with its own system,
// its srid kept, whether its text was parsed or repeated an earlier one.
TEST(LayerInfoList, RepeatedCoordinateSystemTextsGiveEachLayerItsSystem)
{
  struct Sent {
    int32_t code; // 0: no system
    int32_t srid;
  };
  static constexpr Sent kSent[] = {{4326, 11}, {32633, 12}, {4326, 13}, {0, 14}, {32633, 15}};
  fake::Step answer = fake::request(GetAllFeatureTypes, {},
                                    {Long(0), Long(static_cast<int32_t>(std::size(kSent)))});
  answer.answer_more = [](CHANLSYS *channel) {
    std::vector<std::unique_ptr<Layer>> layers;
    std::vector<VL_LAYERINFO> records;
    for (const Sent &sent : kSent) {
      layers.push_back(std::make_unique<Layer>("ROADS", sent.srid));
      VL_COORDREF *coordref = layers.back()->record->coordref;
      if (sent.code != 0)
        EXPECT_EQ(VL_coordref_set_by_id(coordref, sent.code), 0);
      coordref->srid = sent.srid;
      EXPECT_EQ(VLS_prepare_coordsys_for_transmission(coordref), 0);
      records.push_back(*layers.back()->record);
    }
    return CH_write_layer_list(channel, records.data(), static_cast<int32_t>(records.size()));
  };
  TestConnection c(CH_KIND_SOCKET, {stamp(4), answer});
  LayerList read;
  ASSERT_EQ(VL_layer_get_info_list(c.get(), &read.list, &read.count), 0);
  ASSERT_EQ(read.count, static_cast<int32_t>(std::size(kSent)));
  for (int32_t i = 0; i < read.count; ++i) {
    const VL_COORDREF *coordref = read.list[i]->coordref;
    int32_t code = -1;
    ASSERT_EQ(VL_coordref_get_id(coordref, &code), 0);
    EXPECT_EQ(code, kSent[i].code) << i;
    EXPECT_EQ(coordref->srid, kSent[i].srid) << i;
    EXPECT_EQ(coordref->text, nullptr) << i;
    EXPECT_EQ(coordref->coordSys == nullptr, kSent[i].code == 0) << i;
  }
  EXPECT_NE(read.list[0]->coordref->coordSys, read.list[2]->coordref->coordSys)
      << "each record owns its system";
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(LayerInfo, ARecordIsReadWithItsCoordinateSystem)
{
  fake::Step by_name =
      fake::request(GetFeatureTypeByName, {String("ROADS"), String("SHAPE")}, {Long(0)});
  by_name.answer_more = [](CHANLSYS *channel) {
    Layer layer("ROADS", 12);
    VL_coordref_set_by_id(layer.record->coordref, 4326);
    VLS_prepare_coordsys_for_transmission(layer.record->coordref);
    return CH_write_layer(channel, layer.record);
  };
  TestConnection c(CH_KIND_SOCKET,
                   {by_name, fake::request(GetFeatureType, {Long(12)}, {Long(-20)})});
  Layer target("OTHER");
  EXPECT_EQ(VL_layer_get_info_by_id(c.get(), 0, target.record), -20);
  EXPECT_EQ(VL_layer_get_info(c.get(), "", "SHAPE", target.record), -20);
  EXPECT_EQ(VL_layer_get_info(c.get(), "ROADS", "SHAPE", nullptr), -2);
  ASSERT_EQ(VL_layer_get_info(c.get(), "ROADS", "SHAPE", target.record), 0);
  EXPECT_EQ(target.record->layer_id, 12);
  EXPECT_STREQ(target.record->table, "ROADS");
  int32_t id = 0;
  ASSERT_EQ(VL_coordref_get_id(target.record->coordref, &id), 0);
  EXPECT_EQ(id, 4326);
  EXPECT_EQ(target.record->coordref->text, nullptr);
  EXPECT_EQ(VL_layer_get_info_by_id(c.get(), 12, target.record), -20);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(LayerInfo, ExportFilesTakeTheOwnerAndDatabaseWithoutTheirLeadingBlank)
{
  fake::Step by_name =
      fake::request(GetFeatureTypeByName, {String("ROADS"), String("SHAPE")}, {Long(0)});
  by_name.answer_more = [](CHANLSYS *channel) {
    Layer layer("ROADS", 12);
    std::strcpy(layer.record->owner, " GIS");
    std::strcpy(layer.record->database, " DB");
    VLS_prepare_coordsys_for_transmission(layer.record->coordref);
    return CH_write_layer(channel, layer.record);
  };
  TestConnection c(CH_KIND_SOCKET, {by_name});
  Layer target("OTHER");
  ASSERT_EQ(VLS_layer_get_info(c.get(), "ROADS", "SHAPE", target.record), 0);
  EXPECT_STREQ(target.record->owner, "GIS");
  EXPECT_STREQ(target.record->database, "DB");
  EXPECT_EQ(VLS_layer_get_info(nullptr, "ROADS", "SHAPE", target.record), -92);
  EXPECT_EQ(VLS_layer_get_info(c.get(), "ROADS", nullptr, target.record), -65);
  EXPECT_TRUE(c.worker->failures().empty());
}

// Request 74 answering the worker's naming table.
fake::Step naming_table(std::vector<fake::Value> entries)
{
  std::vector<fake::Value> answer = {Long(0), Long(0), Long(static_cast<int32_t>(entries.size()))};
  answer.insert(answer.end(), entries.begin(), entries.end());
  return fake::request(LayerShapeAttributeName, {}, answer);
}

TEST(ShapeAttributeName, ClientNamesServerEntriesAndResolvedNames)
{
  std::vector<fake::Value> entries(14, DynamicString("%s.x"));
  entries[10] = DynamicString("%s%s%n");
  entries[11] = NullString();
  entries[13] = DynamicString("vl_row_id_col");
  entries.pop_back();
  entries.push_back(DynamicString("VL_ROW_ID"));
  entries.pop_back(); // a table one entry short of code 13
  TestConnection c(
      CH_KIND_SOCKET,
      {naming_table(entries),
       fake::request(LayerShapeAttrNameResolve, {String("ROADS"), String("shape"), Long(11)},
                     {Long(0), DynamicString("shape.len_of")}),
       fake::request(LayerShapeAttrNameResolve, {String("ROADS"), String("shape"), Long(13)},
                     {Long(0), DynamicString("OBJECTID")})});
  char name[VL_ATTRIBUTE_NAME_SIZE] = {};
  EXPECT_EQ(VL_layer_shape_attribute_name(c.get(), "ROADS", "shape", -1, name), -66);
  EXPECT_EQ(VL_layer_shape_attribute_name(c.get(), "", "shape", 1, name), -20);
  ASSERT_EQ(VL_layer_shape_attribute_name(c.get(), "ROADS", "shape", 10, name), 0);
  EXPECT_STREQ(name, "shape%s%n");
  ASSERT_EQ(VL_layer_shape_attribute_name(c.get(), "ROADS", "shape", 2, name), 0);
  EXPECT_STREQ(name, "shape.x");
  ASSERT_EQ(VL_layer_shape_attribute_name(c.get(), "ROADS", "shape", 11, name), 0);
  EXPECT_STREQ(name, "shape.len_of");
  ASSERT_EQ(VL_layer_shape_attribute_name(c.get(), "ROADS", "shape", 13, name), 0);
  EXPECT_STREQ(name, "OBJECTID");
  EXPECT_EQ(c.worker->count(LayerShapeAttributeName), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ShapeAttributeName, TheRowIdEntryAndTheClientsOwnNames)
{
  std::vector<fake::Value> entries(13, DynamicString("%s.x"));
  entries.push_back(DynamicString("VL_ROW_ID"));
  TestConnection table(CH_KIND_SOCKET, {naming_table(entries)});
  char name[VL_ATTRIBUTE_NAME_SIZE] = {};
  ASSERT_EQ(VL_layer_shape_attribute_name(table.get(), "T", "geom", 13, name), 0);
  EXPECT_STREQ(name, "VL_ROW_ID");

  TestConnection client(CH_KIND_SOCKET,
                        {fake::request(LayerShapeAttributeName, {}, {Long(0), Long(1)})});
  ASSERT_EQ(VL_layer_shape_attribute_name(client.get(), "T", "shape", 11, name), 0);
  EXPECT_STREQ(name, "shape.len");
  ASSERT_EQ(VL_layer_shape_attribute_name(client.get(), "T", "shape", 10, name), 0);
  EXPECT_STREQ(name, "shape.area");
  EXPECT_EQ(client.worker->count(LayerShapeAttributeName), 1);

  fake::Options old;
  old.release = 80999;
  TestConnection resolved(
      CH_KIND_SOCKET,
      {naming_table({NullString()}),
       fake::request(LayerShapeAttrNameResolve, {String("T"), String("shape"), Long(10)},
                     {Long(0), DynamicString("AREA")})},
      old);
  ASSERT_EQ(VL_layer_shape_attribute_name(resolved.get(), "T", "shape", 10, name), 0);
  EXPECT_STREQ(name, "shape.AREA");
}

TEST(LayerLocks, ModesAreasAndTheBytesSent)
{
  const std::string names = native_string("ROADS") + native_string("SHAPE");
  TestConnection c(
      CH_KIND_SOCKET,
      {fake::request(ModifyAreaLock,
                     {String("ROADS"), String("SHAPE"), Long(2), Double(9223372036854775808.0),
                      Double(9223372036854775808.0), Double(0), Double(0)},
                     {Long(0)}),
       fake::request(
           LockFeatureTypeArea,
           {String("ROADS"), String("SHAPE"), Long(1), Double(5), Double(0), Double(5), Double(1)},
           {Long(0)})});
  const VL_ENVELOPE inside_out = {5, 0, 4, 1}, thin = {5, 0, 5, 1};
  for (int32_t mode : {0, 3}) {
    EXPECT_EQ(VL_layer_lock(c.get(), "ROADS", "SHAPE", mode), -34);
    EXPECT_EQ(VL_layer_lock_area(c.get(), "ROADS", "SHAPE", mode, &thin), -34);
    EXPECT_EQ(VL_layer_modify_lock(c.get(), "ROADS", "SHAPE", mode, nullptr), -34);
  }
  EXPECT_EQ(VL_layer_lock_area(c.get(), "ROADS", "SHAPE", 1, &inside_out), -58);
  EXPECT_EQ(VL_layer_lock_area(c.get(), "ROADS", "SHAPE", 1, nullptr), -65);
  ASSERT_EQ(VL_layer_modify_lock(c.get(), "ROADS", "SHAPE", VL_READ_LOCK, nullptr), 0);
  ASSERT_EQ(VL_layer_lock_area(c.get(), "ROADS", "SHAPE", VL_WRITE_LOCK, &thin), 0);
  const auto requests = c.worker->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].raw, le32(ModifyAreaLock) + names + le32(2) + le64(9223372036854775808.0) +
                                 le64(9223372036854775808.0) + le64(0) + le64(0));
  EXPECT_EQ(requests[1].raw,
            le32(LockFeatureTypeArea) + names + le32(1) + le64(5) + le64(0) + le64(5) + le64(1));
}

TEST(LayerLocks, AThreeZeroWorkerAnswersNoFreeingOfAllLocks)
{
  TestConnection old(
      CH_KIND_SOCKET,
      {fake::request(CH_command_code_30(FreeAllLocks)),
       fake::request(CH_command_code_30(FreeLock), {String("ROADS"), String("SHAPE")}, {Long(0)})},
      {.release = 30000, .vlm30 = 1});
  EXPECT_EQ(VL_connection_free_all_locks(old.get()), 0);
  EXPECT_EQ(VL_layer_free_lock(old.get(), "ROADS", "SHAPE"), 0);
  TestConnection now(CH_KIND_SOCKET, {fake::request(FreeAllLocks, {}, {Long(-61)})});
  EXPECT_EQ(VL_connection_free_all_locks(now.get()), -61);
}

// Request 73's answer: the count `announced`, then a list of `sent` locks.
fake::Step locks_answer(int32_t announced, int32_t sent)
{
  fake::Step step =
      fake::request(GetLayerLocks, {String("ROADS"), String("SHAPE")}, {Long(0), Long(announced)});
  step.answer_more = [sent](CHANLSYS *channel) {
    std::vector<VL_LAYER_LOCKS> locks(static_cast<size_t>(sent));
    for (VL_LAYER_LOCKS &lock : locks) {
      std::strcpy(lock.username, "ALICE");
      lock.lock_type = VL_WRITE_LOCK;
      lock.bounds = {0, 0, 10, 10};
    }
    return CH_write_vl_layer_locks_list(channel, locks.data(), sent);
  };
  return step;
}

TEST(LayerLocks, TheLockListIsReadWholeOrRefused)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(GetLayerLocks, {String("ROADS"), String("SHAPE")},
                                                  {Long(0), Long(0)}),
                                    locks_answer(2, 2), locks_answer(1, 2)});
  int32_t count = 7;
  VL_LAYER_LOCKS *locks = reinterpret_cast<VL_LAYER_LOCKS *>(1);
  EXPECT_EQ(VL_layer_get_locks(c.get(), "ROADS", "SHAPE", nullptr, &locks), -65);
  ASSERT_EQ(VL_layer_get_locks(c.get(), "ROADS", "SHAPE", &count, &locks), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(locks, nullptr);
  VL_layer_free_locks(locks);
  ASSERT_EQ(VL_layer_get_locks(c.get(), "ROADS", "SHAPE", &count, &locks), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(locks[1].username, "ALICE");
  EXPECT_EQ(locks[1].bounds.maxx, 10);
  VL_layer_free_locks(locks);
  locks = nullptr;
  EXPECT_EQ(VL_layer_get_locks(c.get(), "ROADS", "SHAPE", &count, &locks), -10);
  EXPECT_EQ(locks, nullptr);
}

TEST(LayerGrants, NamesComeBeforeTheUser)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(LayerGrantAccess,
                                                  {String("ROADS"), String("SHAPE"), Long(6),
                                                   Long(1), String("BOB")},
                                                  {Long(0)})});
  EXPECT_EQ(VL_layer_grant_access(c.get(), "", "SHAPE", 2, 1, nullptr), -66);
  EXPECT_EQ(VL_layer_grant_access(c.get(), "ROADS", "SHAPE", 2, 1, nullptr), -65);
  EXPECT_EQ(VL_layer_grant_access(c.get(), "ROADS", "SHAPE", 2, 1, ""), -20);
  EXPECT_EQ(VL_layer_revoke_access(c.get(), "ROADS", "SHAPE", 2, ""), -20);
  ASSERT_EQ(VL_layer_grant_access(c.get(), "ROADS", "SHAPE", 0x06, 1, "BOB"), 0);
  EXPECT_EQ(c.worker->requests().at(0).raw, le32(LayerGrantAccess) + native_string("ROADS") +
                                                native_string("SHAPE") + le32(6) + le32(1) +
                                                native_string("BOB"));
}

// A NULL construct arrives as an empty one.
int read_empty_construct(CHANLSYS *channel)
{
  VL_SQL_CONSTRUCT construct{};
  if (CH_read_construct(channel, &construct) != 0)
    return -1;
  const bool empty =
      construct.num_tables == 0 && (construct.where == nullptr || construct.where[0] == '\0');
  std::free(construct.where);
  std::free(construct.tables);
  return empty ? 0 : -1;
}

TEST(LayerExtent, ChecksAndTheZRangeReadEvenWithoutCells)
{
  fake::Step layer =
      fake::request(LayerGetEnvelope, {String("ROADS"), String("SHAPE"), Long(1)},
                    {Long(0), Double(1), Double(2), Double(3), Double(4), Double(-1), Double(9)});
  layer.read_more = read_empty_construct;
  fake::Step log =
      fake::request(GetEnvelopeByLog, {String("")},
                    {Long(0), Double(5), Double(6), Double(7), Double(8), Double(0), Double(0)});
  log.read_more = read_empty_construct;
  TestConnection c(CH_KIND_SOCKET, {layer, log});
  VL_ENVELOPE e{};
  char where[] = "ID > 3";
  VL_SQL_CONSTRUCT filtered = {0, nullptr, where};
  VL_SQL_CONSTRUCT uncounted = {2, nullptr, nullptr};
  VL_SQL_CONSTRUCT negative = {-1, nullptr, nullptr};
  EXPECT_EQ(
      VL_layer_calculate_extent(c.get(), "ROADS", "SHAPE", 1, &e, nullptr, nullptr, &filtered),
      -66);
  EXPECT_EQ(
      VL_layer_calculate_extent(c.get(), "ROADS", "SHAPE", 0, &e, nullptr, nullptr, &uncounted),
      -65);
  EXPECT_EQ(
      VL_layer_calculate_extent(c.get(), "ROADS", "SHAPE", 0, &e, nullptr, nullptr, &negative),
      -66);
  EXPECT_EQ(
      VL_layer_calculate_extent(c.get(), "ROADS", "SHAPE", 0, nullptr, nullptr, nullptr, nullptr),
      -65);
  ASSERT_EQ(VL_layer_calculate_extent(c.get(), "ROADS", "SHAPE", 1, &e, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(e.minx, 1);
  EXPECT_EQ(e.maxy, 4);
  double minz = 0, maxz = 0;
  ASSERT_EQ(VL_log_calculate_extent(c.get(), "", &e, &minz, &maxz, nullptr), 0);
  EXPECT_EQ(e.minx, 5);
  EXPECT_EQ(c.worker->count(LayerGetEnvelope), 1);
}

TEST(TdbtableTimestamp, SentAboveRelease90000WithTheLastErrorKept)
{
  fake::Options old;
  old.release = 90000;
  TestConnection refused(CH_KIND_SOCKET, {}, old);
  VL_TDBTABLE_TIMESTAMP stamp{};
  std::strcpy(stamp.table_name, "PARCELS");
  EXPECT_EQ(VL_tdbtable_get_timestamp(refused.get(), &stamp), -88);
  EXPECT_EQ(refused.worker->requests().size(), 0u);

  fake::Options newer;
  newer.release = 90001;
  TestConnection c(
      CH_KIND_SOCKET,
      {fake::request(LayerStatistics, {String("ROADS"), String("SHAPE")}, {Long(-37)}),
       fake::request(TDBTableGetTimestamp, {String("PARCELS")}, {Long(0), fake::ULong(41)}),
       fake::request(TDBTableGetTimestampList, {},
                     {Long(0), Long(2), String("A"), fake::ULong(1), String("B"), fake::ULong(2)}),
       fake::request(TDBTableGetTimestampList, {}, {Long(0), Long(0)})},
      newer);
  VL_LAYER_STATS stats{};
  EXPECT_EQ(VL_layer_get_statistics(c.get(), "ROADS", "SHAPE", &stats), -37);
  ASSERT_EQ(VL_tdbtable_get_timestamp(c.get(), &stamp), 0);
  EXPECT_EQ(stamp.last_modified_count, 41u);
  EXPECT_EQ(c->error.vlm_error, -37);
  VL_TDBTABLE_TIMESTAMP *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_tdbtable_get_timestamp_list(c.get(), &list, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[1].table_name, "B");
  EXPECT_EQ(list[1].last_modified_count, 2u);
  VL_TDBTABLE_TIMESTAMP *kept_list = list;
  ASSERT_EQ(VL_tdbtable_get_timestamp_list(c.get(), &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, kept_list);
  VL_tdbtable_free_timestamp_list(list);
  EXPECT_TRUE(c.worker->failures().empty());
}

// The time stamps are traced as records: the table name before the call,
// the record after it, and the list the cell holds with its count.
class TdbtableTrace : public TraceCapture
{
};

TEST_F(TdbtableTrace, TimestampsAreTracedAsRecords)
{
  fake::Options newer;
  newer.release = 90001;
  TestConnection c(
      CH_KIND_SOCKET,
      {fake::request(TDBTableGetTimestamp, {String("PARCELS")}, {Long(0), fake::ULong(41)}),
       fake::request(TDBTableGetTimestampList, {},
                     {Long(0), Long(2), String("A"), fake::ULong(1), String("B"), fake::ULong(2)})},
      newer);
  VL_TDBTABLE_TIMESTAMP stamp{};
  std::strcpy(stamp.table_name, "PARCELS");
  ASSERT_EQ(VL_tdbtable_get_timestamp(c.get(), &stamp), 0);
  VL_TDBTABLE_TIMESTAMP *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_tdbtable_get_timestamp_list(c.get(), &list, &count), 0);
  VL_tdbtable_free_timestamp_list(list);
  const std::string text = trace_off();
  const auto after = [&text](const std::string &function) {
    return text.substr(text.find("~~Function: " + function + "\n"));
  };
  const std::string one = after("VL_tdbtable_get_timestamp");
  EXPECT_NE(one.find("STRING table_name 'PARCELS'"), std::string::npos) << one;
  EXPECT_NE(one.find("last_modified_count:   41"), std::string::npos) << one;
  const std::string all = after("VL_tdbtable_get_timestamp_list");
  const size_t first = all.find("table_name:            A");
  EXPECT_NE(first, std::string::npos) << all;
  EXPECT_NE(all.find("last_modified_count:   2", first), std::string::npos) << all;
}

} // namespace
} // namespace layer_requests_test
