// Every record operation of the channel, for every peer release worth a
// case and the 3.0 flag: the bytes a native and an XDR channel send are
// those of the form the peer knows, and the record comes back on native,
// XDR and in-process channels.
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_column_def_values.h"
#include "vlm_construct_values.h"
#include "vlm_filter_values.h"
#include "vlm_native_records.h"
#include "vlm_query_values.h"
#include "vlm_xdr_coordref.h"
#include "vlm_xdr_layer.h"
#include "vlm_xdr_raster_values.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_table_values.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include "gk_coordref.h"

#include "channel_pair.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace channel_records_test
{

namespace
{

constexpr std::array<int32_t, 8> kReleases = {0, 81199, 81200, 88999, 89000, 89001, 89002, 91003};

// The form each family of records takes for the releases above; a family
// whose name ends in "+30" takes the 3.0 form on a 3.0 channel.
const std::map<std::string, std::array<const char *, 8>> kForms = {
    {"one", {"cur", "cur", "cur", "cur", "cur", "cur", "cur", "cur"}},
    {"one+30", {"cur", "cur", "cur", "cur", "cur", "cur", "cur", "cur"}},
    {"83", {"83", "83", "83", "83", "83", "cur", "cur", "cur"}},
    {"83+30", {"83", "83", "83", "83", "83", "cur", "cur", "cur"}},
    {"82", {"82", "82", "82", "82", "cur", "cur", "cur", "cur"}},
    {"811", {"811", "811", "cur", "cur", "cur", "cur", "cur", "cur"}},
    {"config", {"old", "old", "old", "old", "old", "old", "cur", "cur"}},
    {"log", {"short", "short", "short", "short", "short", "short", "cur", "cur"}},
};

const char *expected_form(const std::string &family, size_t release_index, bool vlm30)
{
  if (vlm30 && family.size() > 3 && family.substr(family.size() - 3) == "+30")
    return "30";
  return kForms.at(family)[release_index];
}

using NativeWrite = std::function<int(SO_IO *)>;
using XdrWrite = std::function<int(XDR *)>;

struct RecordCase {
  const char *name;
  const char *native_family;
  const char *xdr_family;
  std::function<int(CHANLSYS *)> write;
  std::function<void(CHANLSYS *)> read; // reads and checks
  std::map<std::string, NativeWrite> native;
  std::map<std::string, XdrWrite> xdr;
};

// All bytes that arrive at `fd` until its peer is closed.
std::string drain(int fd)
{
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0)
      break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  return bytes;
}

std::string channel_bytes(CH_KIND kind, int32_t release, int32_t vlm30,
                          const std::function<int(CHANLSYS *)> &write)
{
  int s[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  CHANLSYS *channel = CH_create(kind, vlm30, &s[0], nullptr);
  CH_set_release(channel, release);
  const int rc = write(channel);
  EXPECT_EQ(CH_flush(channel), 0);
  CH_destroy(channel);
  close(s[0]);
  std::string bytes = drain(s[1]);
  close(s[1]);
  return rc == 0 ? bytes : "failed " + std::to_string(rc);
}

std::string native_bytes(const NativeWrite &write)
{
  int s[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  SO_IO *io = SO_create(&s[0], SO_SEND_SIZE, SO_RECEIVE_SIZE, nullptr);
  const int rc = write(io);
  SO_destroy(io);
  close(s[0]);
  std::string bytes = drain(s[1]);
  close(s[1]);
  return rc == 0 ? bytes : "failed " + std::to_string(rc);
}

std::string xdr_bytes(const XdrWrite &write)
{
  int s[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  XDR *xdrs = XDR_create(&s[0], XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  const int rc = write(xdrs);
  EXPECT_EQ(XDR_flush(xdrs), 0);
  XDR_destroy(xdrs, 0);
  close(s[0]);
  std::string bytes = drain(s[1]);
  close(s[1]);
  return rc == 0 ? bytes : "failed " + std::to_string(rc);
}

VL_COORDREF *new_coordref(const char *text)
{
  VL_COORDREF *c = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&c), 0);
  c->text = text != nullptr ? strdup(text) : nullptr;
  c->srid = 26;
  return c;
}

// The records sent; every case sends copies of these.
struct Fixtures {
  VL_COORDREF *coordref = new_coordref("GEOGCS[\"x\"]");
  VL_LAYERINFO layers[2]{};
  VL_SPATIALREF spatialrefs[2]{};
  VL_RASCOLINFO rastercolumns[2]{};
  VL_RASBANDINFO rasterbands[2]{};
  VL_RASTERINFO raster{};
  VL_RASTERATTR rasterattr{};
  VL_RASCONSTRAINT constraint{};
  int32_t bands[2] = {4, 5};
  VL_METADATAINFO metadata[2]{};
  unsigned char lineage[3] = {2, 7, 9}; // two bytes follow: ids 7 and 9
  VL_STATEINFO states[2]{};
  VL_VERSIONINFO versions[2]{};
  VL_REGINFO registrations[2]{};
  VL_COLUMNINFO columns[2]{};
  VL_LOGINFO logfiles[2]{};
  VL_LOCATORINFO locators[2]{};
  char *property_names[1];
  char *property_values[1];
  char name_text[VL_LOCATOR_PROPERTY_NAME_SIZE] = "colour";
  char value_text[VL_LOCATOR_PROPERTY_VALUE_SIZE] = "blue";
  VL_OBJECTLOCKINFO object_locks[2]{};
  VL_LAYER_LOCKS layer_locks[2]{};
  VL_TABLE_LOCK table_locks[2]{};
  VL_SI_STATS si_stats{};
  VL_LAYER_STATS layer_stats{};
  VL_SERVERINFO server{};
  VL_INSTANCE_STATUS status{};
  VL_INSTANCE_LOCK instance_locks[2]{};
  VL_INSTANCE_TABLE_LOCK instance_table_locks[2]{};
  VL_INSTANCE_STATE_LOCK instance_state_locks[2]{};
  VL_INSTANCE_VERSION_LOCK instance_version_locks[2]{};
  VL_INSTANCE_USER users[2]{};
  VL_INSTANCE_STATS stats[2]{};
  VL_XMLTAGINFO tags[2]{};
  VL_RELEASE release{};
  VL_COLUMN_DEF column_defs[2]{};
  VL_FILTER filters[2]{};
  VL_INPUT_DESC input_descs[2] = {{1, 4}, {5, 100}};
  char index_column[VL_INDEX_COLUMN_NAME_SIZE] = "ID";
  char *index_columns[1] = {index_column};
  int32_t ascending[1] = {1};
  VL_INDEX_DEF index_defs[1]{};
  char construct_table[VLS_CONSTRUCT_TABLE_SLOT] = "PARCELS";
  char *construct_tables[1] = {construct_table};
  char where[16] = "ID > 3";
  VL_SQL_CONSTRUCT construct{1, construct_tables, where};

  Fixtures()
  {
    for (int i = 0; i < 2; ++i) {
      layers[i].layer_id = 10 + i;
      strcpy(layers[i].table, "ROADS");
      layers[i].coordref = coordref;
      layers[i].layer_mask = 3;
      spatialrefs[i].srid = 20 + i;
      spatialrefs[i].coordref = coordref;
      rastercolumns[i].rastercolumn_id = 30 + i;
      rasterbands[i].band_id = 40 + i;
      metadata[i].record_id = 50 + i;
      strcpy(metadata[i].object_database, "DB");
      states[i].id = 60 + i;
      versions[i].version_id = 70 + i;
      registrations[i].reg_id = 80 + i;
      columns[i].object_id = 90 + i;
      logfiles[i].registration_id = 100 + i;
      locators[i].locator_id = 110 + i;
      object_locks[i].object_id = 120 + i;
      layer_locks[i].lock_type = 130 + i;
      table_locks[i].lock_type = 140 + i;
      instance_locks[i].pid = 150 + i;
      instance_table_locks[i].pid = 160 + i;
      instance_state_locks[i].pid = 170 + i;
      instance_version_locks[i].pid = 180 + i;
      users[i].svrpid = 190 + i;
      stats[i].pid = 200 + i;
      tags[i].data_type = 1 + i;
      strcpy(tags[i].tag_name, "/doc/title");
      column_defs[i].vlm_type = 1 + i;
      column_defs[i].row_id_type = 3;
      strcpy(column_defs[i].column_name, "COL");
      filters[i].filter_type = VL_ID_FILTER;
      filters[i].filter.id = 210 + i;
      strcpy(filters[i].table, "ROADS");
      filters[i].method = 1;
      filters[i].truth = 1;
    }
    rastercolumns[0].coordref = coordref;
    states[0].lineage = lineage;
    states[0].lineage_length = 2;
    property_names[0] = name_text;
    property_values[0] = value_text;
    locators[0].num_properties = 1;
    locators[0].property_names = property_names;
    locators[0].property_values = property_values;
    raster.raster_id = 220;
    rasterattr.raster_id = 230;
    constraint.level = 2;
    constraint.num_bands = 2;
    constraint.band_list = bands;
    si_stats.nGrids = 1;
    strcpy(si_stats.table, "ROADS");
    layer_stats.POINTs = 15;
    server.Max_connections = 48;
    status.connections = 7;
    release.release = 91003;
    strcpy(release.desc, "current");
    index_defs[0].num_columns = 1;
    index_defs[0].column_names = index_columns;
    strcpy(index_defs[0].index_name, "IX");
    index_defs[0].unique = 1;
    index_defs[0].ascending = ascending;
  }
  ~Fixtures()
  {
    GkCoordRefFree(coordref);
  }
};

// A destination that owns a coordinate reference, freed with it.
struct OwnedCoordref {
  VL_COORDREF *coordref = new_coordref(nullptr);
  ~OwnedCoordref()
  {
    GkCoordRefFree(coordref);
  }
};

// One record: write F.field, read into a zeroed record, compare `key`.
#define ONE_RECORD(NAME, TYPE, FIELD, KEY, NFAM, XFAM, ...)                                        \
  RecordCase                                                                                       \
  {                                                                                                \
#NAME, NFAM, XFAM, [&f](CHANLSYS *c) { return CH_write_##NAME(c, &f.FIELD); },                 \
        [&f](CHANLSYS *c) {                                                                         \
          TYPE got{};                                                                               \
          ASSERT_EQ(CH_read_##NAME(c, &got), 0);                                                    \
          EXPECT_EQ(got.KEY, f.FIELD.KEY);                                                          \
        },                                                                                          \
        __VA_ARGS__   \
  }

// A list of two: write F.field, read into room for three, compare `key`.
#define TWO_RECORDS(NAME, TYPE, FIELD, KEY, NFAM, XFAM, ...)                                       \
  RecordCase                                                                                       \
  {                                                                                                \
#NAME, NFAM, XFAM, [&f](CHANLSYS *c) { return CH_write_##NAME(c, f.FIELD, 2); },               \
        [&f](CHANLSYS *c) {                                                                         \
          TYPE got[3]{};                                                                            \
          int32_t count = 3;                                                                        \
          ASSERT_EQ(CH_read_##NAME(c, got, &count), 0);                                             \
          ASSERT_EQ(count, 2);                                                                      \
          EXPECT_EQ(got[1].KEY, f.FIELD[1].KEY);                                                    \
        },                                                                                          \
        __VA_ARGS__   \
  }

#define N(CALL) [&f](SO_IO *io) { return CALL; }
#define X(CALL) [&f](XDR *io) { return CALL; }

std::vector<RecordCase> record_cases(Fixtures &f)
{
  std::vector<RecordCase> cases = {
      RecordCase{"layer",
                 "83+30",
                 "83+30",
                 [&f](CHANLSYS *c) { return CH_write_layer(c, &f.layers[0]); },
                 [&f](CHANLSYS *c) {
                   OwnedCoordref own;
                   VL_LAYERINFO got{};
                   got.coordref = own.coordref;
                   ASSERT_EQ(CH_read_layer(c, &got), 0);
                   EXPECT_EQ(got.layer_id, 10);
                   EXPECT_STREQ(got.table, "ROADS");
                   EXPECT_STREQ(got.coordref->text, f.coordref->text);
                 },
                 {{"cur", N(SO_write_layer(io, &f.layers[0]))},
                  {"83", N(SO_write_layer_83(io, &f.layers[0]))},
                  {"30", N(SO_write_layer_30(io, &f.layers[0]))}},
                 {{"cur", X(XDR_write_layer(io, &f.layers[0]))},
                  {"83", X(XDR_write_layer_83(io, &f.layers[0]))},
                  {"30", X(XDR_write_layer_30(io, &f.layers[0]))}}},
      RecordCase{"layer_list",
                 "83+30",
                 "83+30",
                 [&f](CHANLSYS *c) { return CH_write_layer_list(c, f.layers, 2); },
                 [](CHANLSYS *c) {
                   OwnedCoordref own[2];
                   VL_LAYERINFO got[2]{};
                   got[0].coordref = own[0].coordref;
                   got[1].coordref = own[1].coordref;
                   int32_t count = 2;
                   ASSERT_EQ(CH_read_layer_list(c, got, &count), 0);
                   ASSERT_EQ(count, 2);
                   EXPECT_EQ(got[1].layer_id, 11);
                 },
                 {{"cur", N(SO_write_layer_list(io, 2, f.layers))},
                  {"83", N(SO_write_layer_list_83(io, 2, f.layers))},
                  {"30", N(SO_write_layer_list_30(io, 2, f.layers))}},
                 {{"cur", X(XDR_write_layer_list(io, 2, f.layers))},
                  {"83", X(XDR_write_layer_list_83(io, 2, f.layers))},
                  {"30", X(XDR_write_layer_list_30(io, 2, f.layers))}}},
      RecordCase{"coordref",
                 "83+30",
                 "83+30",
                 [&f](CHANLSYS *c) { return CH_write_coordref(c, f.coordref); },
                 [&f](CHANLSYS *c) {
                   OwnedCoordref own;
                   ASSERT_EQ(CH_read_coordref(c, own.coordref), 0);
                   EXPECT_STREQ(own.coordref->text, f.coordref->text);
                 },
                 {{"cur", N(SO_write_coordref(io, f.coordref))},
                  {"83", N(SO_write_coordref_83(io, f.coordref))},
                  {"30", N(SO_write_coordref_30(io, f.coordref))}},
                 {{"cur", X(XDR_write_coordref(io, f.coordref))},
                  {"83", X(XDR_write_coordref_83(io, f.coordref))},
                  {"30", X(XDR_write_coordref_30(io, f.coordref))}}},
      RecordCase{"spatialref",
                 "83",
                 "83",
                 [&f](CHANLSYS *c) { return CH_write_spatialref(c, &f.spatialrefs[0]); },
                 [](CHANLSYS *c) {
                   OwnedCoordref own;
                   VL_SPATIALREF got{};
                   got.coordref = own.coordref;
                   ASSERT_EQ(CH_read_spatialref(c, &got), 0);
                   EXPECT_EQ(got.srid, 20);
                 },
                 {{"cur", N(SO_write_spatialref(io, &f.spatialrefs[0]))},
                  {"83", N(SO_write_spatialref_83(io, &f.spatialrefs[0]))}},
                 {{"cur", X(XDR_write_spatialref(io, &f.spatialrefs[0]))},
                  {"83", X(XDR_write_spatialref_83(io, &f.spatialrefs[0]))}}},
      RecordCase{"spatialref_list",
                 "83",
                 "83",
                 [&f](CHANLSYS *c) { return CH_write_spatialref_list(c, f.spatialrefs, 2); },
                 [](CHANLSYS *c) {
                   OwnedCoordref own[2];
                   VL_SPATIALREF got[2]{};
                   got[0].coordref = own[0].coordref;
                   got[1].coordref = own[1].coordref;
                   int32_t count = 2;
                   ASSERT_EQ(CH_read_spatialref_list(c, got, &count), 0);
                   EXPECT_EQ(got[1].srid, 21);
                 },
                 {{"cur", N(SO_write_spatialref_list(io, 2, f.spatialrefs))},
                  {"83", N(SO_write_spatialref_list_83(io, 2, f.spatialrefs))}},
                 {{"cur", X(XDR_write_spatialref_list(io, 2, f.spatialrefs))},
                  {"83", X(XDR_write_spatialref_list_83(io, 2, f.spatialrefs))}}},
      RecordCase{"rastercolumn",
                 "83",
                 "83",
                 [&f](CHANLSYS *c) { return CH_write_rastercolumn(c, &f.rastercolumns[0]); },
                 [&f](CHANLSYS *c) {
                   VL_RASCOLINFO got{};
                   ASSERT_EQ(CH_read_rastercolumn(c, &got), 0);
                   EXPECT_EQ(got.rastercolumn_id, 30);
                   ASSERT_NE(got.coordref, nullptr);
                   EXPECT_STREQ(got.coordref->text, f.coordref->text);
                   GkCoordRefFree(got.coordref);
                 },
                 {{"cur", N(SO_write_rastercolumn(io, &f.rastercolumns[0]))},
                  {"83", N(SO_write_rastercolumn_83(io, &f.rastercolumns[0]))}},
                 {{"cur", X(XDR_write_rastercolumn(io, &f.rastercolumns[0]))},
                  {"83", X(XDR_write_rastercolumn_83(io, &f.rastercolumns[0]))}}},
      RecordCase{"rastercolumn_list",
                 "83",
                 "83",
                 [&f](CHANLSYS *c) { return CH_write_rastercolumn_list(c, f.rastercolumns, 2); },
                 [](CHANLSYS *c) {
                   VL_RASCOLINFO got[2]{};
                   int32_t count = 2;
                   ASSERT_EQ(CH_read_rastercolumn_list(c, got, &count), 0);
                   EXPECT_EQ(got[1].rastercolumn_id, 31);
                   EXPECT_EQ(got[1].coordref, nullptr);
                   GkCoordRefFree(got[0].coordref);
                 },
                 {{"cur", N(SO_write_rastercolumn_list(io, 2, f.rastercolumns))},
                  {"83", N(SO_write_rastercolumn_list_83(io, 2, f.rastercolumns))}},
                 {{"cur", X(XDR_write_rastercolumn_list(io, 2, f.rastercolumns))},
                  {"83", X(XDR_write_rastercolumn_list_83(io, 2, f.rastercolumns))}}},
      ONE_RECORD(rasterband, VL_RASBANDINFO, rasterbands[0], band_id, "83", "83",
                 {{"cur", N(SO_write_rasterband(io, &f.rasterbands[0]))},
                  {"83", N(SO_write_rasterband_83(io, &f.rasterbands[0]))}},
                 {{"cur", X(XDR_write_rasterband(io, &f.rasterbands[0]))},
                  {"83", X(XDR_write_rasterband_83(io, &f.rasterbands[0]))}}),
      TWO_RECORDS(rasterband_list, VL_RASBANDINFO, rasterbands, band_id, "83", "83",
                  {{"cur", N(SO_write_rasterband_list(io, 2, f.rasterbands))},
                   {"83", N(SO_write_rasterband_list_83(io, 2, f.rasterbands))}},
                  {{"cur", X(XDR_write_rasterband_list(io, 2, f.rasterbands))},
                   {"83", X(XDR_write_rasterband_list_83(io, 2, f.rasterbands))}}),
      ONE_RECORD(raster, VL_RASTERINFO, raster, raster_id, "one", "one",
                 {{"cur", N(SO_write_raster(io, &f.raster))}},
                 {{"cur", X(XDR_write_raster(io, &f.raster))}}),
      ONE_RECORD(rasterattr, VL_RASTERATTR, rasterattr, raster_id, "82", "82",
                 {{"cur", N(SO_write_rasterattr(io, &f.rasterattr))},
                  {"82", N(SO_write_rasterattr_82(io, &f.rasterattr))}},
                 {{"cur", X(XDR_write_rasterattr(io, &f.rasterattr))},
                  {"82", X(XDR_write_rasterattr_82(io, &f.rasterattr))}}),
      RecordCase{"rasconstraint",
                 "one",
                 "one",
                 [&f](CHANLSYS *c) { return CH_write_rasconstraint(c, &f.constraint); },
                 [](CHANLSYS *c) {
                   VL_RASCONSTRAINT *got = nullptr;
                   ASSERT_EQ(CH_read_rasconstraint(c, &got), 0);
                   ASSERT_NE(got, nullptr);
                   EXPECT_EQ(got->level, 2);
                   ASSERT_EQ(got->num_bands, 2);
                   EXPECT_EQ(got->band_list[1], 5);
                   free(got->band_list);
                   free(got);
                 },
                 {{"cur", N(SO_write_rasconstraint(io, &f.constraint))}},
                 {{"cur", X(XDR_write_rasconstraint(io, &f.constraint))}}},
      ONE_RECORD(metadata, VL_METADATAINFO, metadata[0], record_id, "811", "811",
                 {{"cur", N(SO_write_metadata(io, &f.metadata[0]))},
                  {"811", N(SO_write_metadata_811(io, &f.metadata[0]))}},
                 {{"cur", X(XDR_write_metadata(io, &f.metadata[0]))},
                  {"811", X(XDR_write_metadata_811(io, &f.metadata[0]))}}),
      TWO_RECORDS(metadata_list, VL_METADATAINFO, metadata, record_id, "811", "811",
                  {{"cur", N(SO_write_metadata_list(io, 2, f.metadata))},
                   {"811", N(SO_write_metadata_list_811(io, 2, f.metadata))}},
                  {{"cur", X(XDR_write_metadata_list(io, 2, f.metadata))},
                   {"811", X(XDR_write_metadata_list_811(io, 2, f.metadata))}}),
      RecordCase{"state",
                 "811",
                 "811",
                 [&f](CHANLSYS *c) { return CH_write_state(c, &f.states[0]); },
                 [](CHANLSYS *c) {
                   VL_STATEINFO got{};
                   ASSERT_EQ(CH_read_state(c, &got), 0);
                   EXPECT_EQ(got.id, 60);
                   ASSERT_NE(got.lineage, nullptr);
                   EXPECT_EQ(got.lineage[2], 9);
                   free(got.lineage);
                 },
                 {{"cur", N(SO_write_state(io, &f.states[0]))},
                  {"811", N(SO_write_state_811(io, &f.states[0]))}},
                 {{"cur", X(XDR_write_state(io, &f.states[0]))},
                  {"811", X(XDR_write_state_811(io, &f.states[0]))}}},
      RecordCase{"state_list",
                 "811",
                 "811",
                 [&f](CHANLSYS *c) { return CH_write_state_list(c, f.states, 2); },
                 [](CHANLSYS *c) {
                   VL_STATEINFO got[2]{};
                   int32_t count = 2;
                   ASSERT_EQ(CH_read_state_list(c, got, &count), 0);
                   EXPECT_EQ(got[1].id, 61);
                   EXPECT_EQ(got[1].lineage, nullptr);
                   free(got[0].lineage);
                 },
                 {{"cur", N(SO_write_state_list(io, 2, f.states))},
                  {"811", N(SO_write_state_list_811(io, 2, f.states))}},
                 {{"cur", X(XDR_write_state_list(io, 2, f.states))},
                  {"811", X(XDR_write_state_list_811(io, 2, f.states))}}},
      ONE_RECORD(version, VL_VERSIONINFO, versions[0], version_id, "one", "one",
                 {{"cur", N(SO_write_version(io, &f.versions[0]))}},
                 {{"cur", X(XDR_write_version(io, &f.versions[0]))}}),
      TWO_RECORDS(version_list, VL_VERSIONINFO, versions, version_id, "one", "one",
                  {{"cur", N(SO_write_version_list(io, 2, f.versions))}},
                  {{"cur", X(XDR_write_version_list(io, 2, f.versions))}}),
      ONE_RECORD(registration, VL_REGINFO, registrations[0], reg_id, "one", "one",
                 {{"cur", N(SO_write_registration(io, &f.registrations[0]))}},
                 {{"cur", X(XDR_write_registration(io, &f.registrations[0]))}}),
      TWO_RECORDS(registration_list, VL_REGINFO, registrations, reg_id, "one", "one",
                  {{"cur", N(SO_write_registration_list(io, 2, f.registrations))}},
                  {{"cur", X(XDR_write_registration_list(io, 2, f.registrations))}}),
      ONE_RECORD(registered_column, VL_COLUMNINFO, columns[0], object_id, "one", "one",
                 {{"cur", N(SO_write_registered_column(io, &f.columns[0]))}},
                 {{"cur", X(XDR_write_registered_column(io, &f.columns[0]))}}),
      RecordCase{"registered_column_list",
                 "one",
                 "one",
                 [&f](CHANLSYS *c) { return CH_write_registered_column_list(c, f.columns, 2); },
                 [](CHANLSYS *c) {
                   VL_COLUMNINFO got[2]{};
                   int16_t count = 2;
                   ASSERT_EQ(CH_read_registered_column_list(c, got, &count), 0);
                   EXPECT_EQ(got[1].object_id, 91);
                 },
                 {{"cur", N(SO_write_registered_column_list(io, 2, f.columns))}},
                 {{"cur", X(XDR_write_registered_column_list(io, 2, f.columns))}}},
      ONE_RECORD(logfile, VL_LOGINFO, logfiles[0], registration_id, "log", "one",
                 {{"cur", N(SO_write_logfile(io, 89002, &f.logfiles[0]))},
                  {"short", N(SO_write_logfile(io, 89001, &f.logfiles[0]))}},
                 {{"cur", X(XDR_write_logfile(io, &f.logfiles[0]))}}),
      TWO_RECORDS(logfile_list, VL_LOGINFO, logfiles, registration_id, "log", "one",
                  {{"cur", N(SO_write_logfile_list(io, 89002, 2, f.logfiles))},
                   {"short", N(SO_write_logfile_list(io, 89001, 2, f.logfiles))}},
                  {{"cur", X(XDR_write_logfile_list(io, 2, f.logfiles))}}),
      RecordCase{"locator",
                 "one",
                 "one",
                 [&f](CHANLSYS *c) { return CH_write_locator(c, &f.locators[0]); },
                 [](CHANLSYS *c) {
                   VL_LOCATORINFO got{};
                   ASSERT_EQ(CH_read_locator(c, &got), 0);
                   EXPECT_EQ(got.locator_id, 110);
                   ASSERT_EQ(got.num_properties, 1);
                   EXPECT_STREQ(got.property_values[0], "blue");
                   free(got.property_names);
                   free(got.property_values);
                 },
                 {{"cur", N(SO_write_locator(io, &f.locators[0]))}},
                 {{"cur", X(XDR_write_locator(io, &f.locators[0]))}}},
      RecordCase{"locator_list",
                 "one",
                 "one",
                 [&f](CHANLSYS *c) { return CH_write_locator_list(c, f.locators, 2); },
                 [](CHANLSYS *c) {
                   VL_LOCATORINFO got[2]{};
                   int32_t count = 2;
                   ASSERT_EQ(CH_read_locator_list(c, got, &count), 0);
                   EXPECT_EQ(got[1].locator_id, 111);
                   EXPECT_EQ(got[1].property_names, nullptr);
                   free(got[0].property_names);
                   free(got[0].property_values);
                 },
                 {{"cur", N(SO_write_locator_list(io, 2, f.locators))}},
                 {{"cur", X(XDR_write_locator_list(io, 2, f.locators))}}},
      ONE_RECORD(object_lock, VL_OBJECTLOCKINFO, object_locks[0], object_id, "one", "one",
                 {{"cur", N(SO_write_object_lock(io, &f.object_locks[0]))}},
                 {{"cur", X(XDR_write_object_lock(io, &f.object_locks[0]))}}),
      TWO_RECORDS(object_lock_list, VL_OBJECTLOCKINFO, object_locks, object_id, "one", "one",
                  {{"cur", N(SO_write_object_lock_list(io, 2, f.object_locks))}},
                  {{"cur", X(XDR_write_object_lock_list(io, 2, f.object_locks))}}),
      TWO_RECORDS(vl_layer_locks_list, VL_LAYER_LOCKS, layer_locks, lock_type, "one", "one",
                  {{"cur", N(SO_write_vl_layer_locks_list(io, 2, f.layer_locks))}},
                  {{"cur", X(XDR_write_vl_layer_locks_list(io, 2, f.layer_locks))}}),
      TWO_RECORDS(vl_table_lock_list, VL_TABLE_LOCK, table_locks, lock_type, "one", "one",
                  {{"cur", N(SO_write_vl_table_lock_list(io, 2, f.table_locks))}},
                  {{"cur", X(XDR_write_vl_table_lock_list(io, 2, f.table_locks))}}),
      TWO_RECORDS(vl_version_lock_list, VL_VERSION_LOCK, table_locks, lock_type, "one", "one",
                  {{"cur", N(SO_write_vl_version_lock_list(io, 2, f.table_locks))}},
                  {{"cur", X(XDR_write_vl_version_lock_list(io, 2, f.table_locks))}}),
      ONE_RECORD(vl_si_stats, VL_SI_STATS, si_stats, nGrids, "one", "one",
                 {{"cur", N(SO_write_vl_si_stats(io, &f.si_stats))}},
                 {{"cur", X(XDR_write_vl_si_stats(io, &f.si_stats))}}),
      ONE_RECORD(vl_layer_stats, VL_LAYER_STATS, layer_stats, POINTs, "one", "one",
                 {{"cur", N(SO_write_vl_layer_stats(io, &f.layer_stats))}},
                 {{"cur", X(XDR_write_vl_layer_stats(io, &f.layer_stats))}}),
      ONE_RECORD(serverInfo, VL_SERVERINFO, server, Max_connections, "config", "config",
                 {{"cur", N(SO_write_serverInfo(io, &f.server))},
                  {"old", N(SO_write_serverInfo_TechPrv(io, &f.server))}},
                 {{"cur", X(XDR_write_serverInfo(io, &f.server))},
                  {"old", X(XDR_write_serverInfo_TechPrv(io, &f.server))}}),
      ONE_RECORD(vl_instance_status, VL_INSTANCE_STATUS, status, connections, "one", "one",
                 {{"cur", N(SO_write_vl_instance_status(io, &f.status))}},
                 {{"cur", X(XDR_write_vl_instance_status(io, &f.status))}}),
      TWO_RECORDS(vl_instance_layer_lock_list, VL_INSTANCE_LOCK, instance_locks, pid, "one", "one",
                  {{"cur", N(SO_write_vl_instance_layer_lock_list(io, 2, f.instance_locks))}},
                  {{"cur", X(XDR_write_vl_instance_lock_list(io, 2, f.instance_locks))}}),
      TWO_RECORDS(
          vl_instance_table_lock_list, VL_INSTANCE_TABLE_LOCK, instance_table_locks, pid, "one",
          "one", {{"cur", N(SO_write_vl_instance_table_lock_list(io, 2, f.instance_table_locks))}},
          {{"cur", X(XDR_write_vl_instance_table_lock_list(io, 2, f.instance_table_locks))}}),
      TWO_RECORDS(
          vl_instance_state_lock_list, VL_INSTANCE_STATE_LOCK, instance_state_locks, pid, "one",
          "one", {{"cur", N(SO_write_vl_instance_state_lock_list(io, 2, f.instance_state_locks))}},
          {{"cur", X(XDR_write_vl_instance_state_lock_list(io, 2, f.instance_state_locks))}}),
      TWO_RECORDS(
          vl_instance_version_lock_list, VL_INSTANCE_VERSION_LOCK, instance_version_locks, pid,
          "one", "one",
          {{"cur", N(SO_write_vl_instance_version_lock_list(io, 2, f.instance_version_locks))}},
          {{"cur", X(XDR_write_vl_instance_version_lock_list(io, 2, f.instance_version_locks))}}),
      TWO_RECORDS(vl_instance_user_list, VL_INSTANCE_USER, users, svrpid, "one", "one",
                  {{"cur", N(SO_write_vl_instance_user_list(io, 2, f.users))}},
                  {{"cur", X(XDR_write_vl_instance_user_list(io, 2, f.users))}}),
      TWO_RECORDS(vl_instance_statistics_lock_list, VL_INSTANCE_STATS, stats, pid, "one", "one",
                  {{"cur", N(SO_write_vl_instance_stats_lock_list(io, 2, f.stats))}},
                  {{"cur", X(XDR_write_vl_instance_stats_lock_list(io, 2, f.stats))}}),
      RecordCase{"xml_tag_array",
                 "one",
                 "one",
                 [&f](CHANLSYS *c) { return CH_write_xml_tag_array(c, f.tags, 2); },
                 [](CHANLSYS *c) {
                   VL_XMLTAGINFO got[2]{};
                   ASSERT_EQ(CH_read_xml_tag_array(c, got, 2), 0);
                   EXPECT_EQ(got[1].data_type, 2);
                   EXPECT_STREQ(got[1].tag_name, "/doc/title");
                 },
                 {{"cur", N(SO_write_xml_tag_array(io, f.tags, 2))}},
                 {{"cur", X(XDR_write_xml_tag_array(io, f.tags, 2))}}},
      RecordCase{"column_def",
                 "one+30",
                 "one+30",
                 [&f](CHANLSYS *c) { return CH_write_column_def(c, 2, f.column_defs); },
                 [](CHANLSYS *c) {
                   int16_t count = 0;
                   VL_COLUMN_DEF *got = nullptr;
                   ASSERT_EQ(CH_read_column_def(c, &count, &got), 0);
                   ASSERT_EQ(count, 2);
                   EXPECT_EQ(got[1].vlm_type, 2);
                   EXPECT_EQ(got[1].row_id_type, 3);
                   free(got);
                 },
                 {{"cur", N(SO_write_column_def(io, 2, f.column_defs))},
                  {"30", N(SO_write_column_def_30(io, 2, f.column_defs))}},
                 {{"cur", X(XDR_write_column_def(io, 2, f.column_defs))},
                  {"30", X(XDR_write_column_def_30(io, 2, f.column_defs))}}},
      RecordCase{"filter_array",
                 "83+30",
                 "83+30",
                 [&f](CHANLSYS *c) { return CH_write_filter_array(c, 2, f.filters); },
                 [](CHANLSYS *c) {
                   int16_t count = 0;
                   VL_FILTER *got = nullptr;
                   ASSERT_EQ(CH_read_filter_array(c, &count, &got), 0);
                   ASSERT_EQ(count, 2);
                   EXPECT_EQ(got[1].filter.id, 211);
                   VLS_free_filter_array(count, got);
                 },
                 {{"cur", N(SO_write_filter_array(io, 2, f.filters))},
                  {"83", N(SO_write_filter_array_83(io, 2, f.filters))},
                  {"30", N(SO_write_filter_array_30(io, 2, f.filters))}},
                 {{"cur", X(XDR_write_filter_array(io, 2, f.filters))},
                  {"83", X(XDR_write_filter_array_83(io, 2, f.filters))},
                  {"30", X(XDR_write_filter_array_30(io, 2, f.filters))}}},
      RecordCase{"input_desc",
                 "one",
                 "one",
                 [&f](CHANLSYS *c) { return CH_write_input_desc(c, 2, f.input_descs); },
                 [](CHANLSYS *c) {
                   int16_t count = 0;
                   VL_INPUT_DESC *got = nullptr;
                   ASSERT_EQ(CH_read_input_desc(c, &count, &got), 0);
                   ASSERT_EQ(count, 2);
                   EXPECT_EQ(got[1].size, 100);
                   free(got);
                 },
                 {{"cur", N(SO_write_input_desc(io, 2, f.input_descs))}},
                 {{"cur", X(XDR_write_input_desc(io, 2, f.input_descs))}}},
      RecordCase{"index_def",
                 "one",
                 "one",
                 [&f](CHANLSYS *c) { return CH_write_index_def(c, 1, f.index_defs); },
                 [](CHANLSYS *c) {
                   int16_t count = 0;
                   VL_INDEX_DEF *got = nullptr;
                   ASSERT_EQ(CH_read_index_def(c, &count, &got), 0);
                   ASSERT_EQ(count, 1);
                   EXPECT_STREQ(got[0].index_name, "IX");
                   EXPECT_STREQ(got[0].column_names[0], "ID");
                   VLS_free_index_defs(count, got);
                 },
                 {{"cur", N(SO_write_index_def(io, 1, f.index_defs))}},
                 {{"cur", X(XDR_write_index_def(io, 1, f.index_defs))}}},
      RecordCase{"construct",
                 "one",
                 "one+30",
                 [&f](CHANLSYS *c) { return CH_write_construct(c, &f.construct); },
                 [](CHANLSYS *c) {
                   VL_SQL_CONSTRUCT got{};
                   ASSERT_EQ(CH_read_construct(c, &got), 0);
                   ASSERT_EQ(got.num_tables, 1);
                   EXPECT_STREQ(got.tables[0], "PARCELS");
                   EXPECT_STREQ(got.where, "ID > 3");
                   free(got.tables);
                   free(got.where);
                 },
                 {{"cur", N(SO_write_construct(io, &f.construct))}},
                 {{"cur", X(XDR_write_construct(io, &f.construct))},
                  {"30", X(XDR_write_construct_30(io, &f.construct))}}},
  };
  return cases;
}

using Setting = std::tuple<size_t, bool>; // index into kReleases, 3.0 flag

class ChannelRecords : public testing::TestWithParam<Setting>
{
};

TEST_P(ChannelRecords, EachRecordTakesItsFormAndComesBack)
{
  const auto [release_index, vlm30] = GetParam();
  const int32_t release = kReleases[release_index];
  Fixtures f;
  const std::vector<RecordCase> cases = record_cases(f);

  for (const RecordCase &c : cases) {
    SCOPED_TRACE(c.name);
    const char *native_form = expected_form(c.native_family, release_index, vlm30);
    const char *xdr_form = expected_form(c.xdr_family, release_index, vlm30);
    ASSERT_TRUE(c.native.count(native_form)) << native_form;
    ASSERT_TRUE(c.xdr.count(xdr_form)) << xdr_form;
    EXPECT_EQ(channel_bytes(CH_KIND_SOCKET, release, vlm30, c.write),
              native_bytes(c.native.at(native_form)))
        << "native form " << native_form;
    EXPECT_EQ(channel_bytes(CH_KIND_XDR, release, vlm30, c.write), xdr_bytes(c.xdr.at(xdr_form)))
        << "XDR form " << xdr_form;
  }

  for (CH_KIND kind : kCarryingKinds) {
    SCOPED_TRACE(kind_name(kind));
    ChannelPair pair(kind, release, vlm30 ? 1 : 0);
    pair.round_trip(
        [&](CHANLSYS *w) {
          for (const RecordCase &c : cases)
            if (const int rc = c.write(w); rc != 0)
              return rc;
          return 0;
        },
        [&](CHANLSYS *r) {
          for (const RecordCase &c : cases) {
            SCOPED_TRACE(c.name);
            c.read(r);
            if (testing::Test::HasFatalFailure())
              return;
          }
        });
  }
}

std::string setting_name(const testing::TestParamInfo<Setting> &info)
{
  return std::to_string(kReleases[std::get<0>(info.param)]) +
         (std::get<1>(info.param) ? "_v30" : "");
}

INSTANTIATE_TEST_SUITE_P(Releases, ChannelRecords,
                         testing::Combine(testing::Range<size_t>(0, kReleases.size()),
                                          testing::Bool()),
                         setting_name);

} // namespace

namespace
{

// The 80-byte release record of a 3.0 peer: three numbers, a 64-byte
// description and the release number.
std::string release_30_image(int32_t release, const char *desc)
{
  std::string image(80, '\0');
  const int32_t numbers[3] = {3, 0, 1};
  memcpy(image.data(), numbers, sizeof numbers);
  memcpy(image.data() + 12, desc, strlen(desc));
  memcpy(image.data() + 76, &release, 4);
  return image;
}

TEST(ChannelRelease, ThreeZeroPeersAreReadInTheirFormOnNativeKinds)
{
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_MEMORY}) {
    for (bool form_83 : {false, true}) {
      SCOPED_TRACE(std::string(kind_name(kind)) + (form_83 ? " 8.3" : ""));
      ChannelPair pair(kind);
      pair.reader->vlm30 = 1;
      const std::string image = release_30_image(30001, "abc");
      pair.round_trip([&](CHANLSYS *w) { return CH_write_block(w, image.data(), 80); },
                      [&](CHANLSYS *r) {
                        VL_RELEASE got{};
                        ASSERT_EQ(form_83 ? CH_read_release_83(r, &got) : CH_read_release(r, &got),
                                  0);
                        EXPECT_EQ(got.major, 3);
                        EXPECT_EQ(got.bug, 1);
                        EXPECT_STREQ(got.desc, "abc");
                        EXPECT_EQ(got.release, 30001);
                        EXPECT_EQ(CH_data_waiting(r), 0); // exactly the 80 bytes were taken
                      });
    }
  }
}

TEST(ChannelRelease, CurrentAndOlderFormsRoundTrip)
{
  VL_RELEASE sent{};
  sent.major = 9;
  sent.minor = 1;
  sent.release = 91003;
  strcpy(sent.desc, "nine one");
  sent.reserved = 77;
  for (CH_KIND kind : kCarryingKinds) {
    for (int32_t vlm30 : {0, 1}) {
      if (vlm30 != 0 && kind != CH_KIND_XDR)
        continue; // native 3.0 channels read the 3.0 form, above
      SCOPED_TRACE(std::string(kind_name(kind)) + (vlm30 ? " 3.0" : ""));
      ChannelPair pair(kind, 0, vlm30);
      pair.round_trip(
          [&](CHANLSYS *w) {
            const int rc = CH_write_release(w, &sent);
            return rc != 0 ? rc : CH_write_release_83(w, &sent);
          },
          [&](CHANLSYS *r) {
            VL_RELEASE current{}, older{};
            ASSERT_EQ(CH_read_release(r, &current), 0);
            ASSERT_EQ(CH_read_release_83(r, &older), 0);
            EXPECT_EQ(current.release, 91003);
            EXPECT_EQ(current.reserved, 77);
            EXPECT_STREQ(older.desc, "nine one");
            EXPECT_EQ(older.reserved, 0); // the 8.3 form ends before it
          });
    }
  }
}

// Record reads are logged after success only; one object lock is logged
// as a list of one.
TEST(ChannelRecordIntercept, ObjectLockIsALockList)
{
  ChannelPair pair(CH_KIND_SOCKET, 91003);
  MemoryLog written(pair.writer, VLS_INTERCEPT_WRITE);
  VL_OBJECTLOCKINFO lock{};
  lock.object_id = 4242;
  ASSERT_EQ(CH_write_object_lock(pair.writer, &lock), 0);
  std::string list_log;
  {
    MemoryLog reference(pair.writer, VLS_INTERCEPT_WRITE);
    INTERCEPT_object_lock_list(reference.stream, &lock, 1, VLS_INTERCEPT_DIR_WRITE);
    list_log = reference.contents();
  }
  EXPECT_EQ(written.contents(), list_log);
}

} // namespace

} // namespace channel_records_test
