#include "vlm_native_records.h"
#include "vlm_native_values.h"

#include "gk_coordref.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace native_records_test
{

namespace
{

/* Writer and reader ends over one socket pair. */
struct Ends {
  SocketPair pair;
  SO_IO *out = SO_create(&pair.near, 0, 0, nullptr);
  SO_IO *in = SO_create(&pair.far, 0, 0, nullptr);
  ~Ends()
  {
    SO_destroy(out);
    SO_destroy(in);
  }
};

VL_COORDREF *coordref(const char *text)
{
  VL_COORDREF *c = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&c), 0);
  c->text = text ? strdup(text) : nullptr;
  c->srid = 9;
  return c;
}

TEST(NativeRecords, WrittenSizesFollowTheForm)
{
  VL_COORDREF *cr = coordref("GEOGCS");
  const int32_t text = 4 + 7;
  VL_LAYERINFO layer{};
  layer.coordref = cr;
  VL_SPATIALREF spatialref{};
  spatialref.coordref = cr;
  VL_RELEASE release{};
  VL_RASCOLINFO column{};
  VL_RASBANDINFO band{};
  VL_RASTERATTR attr{};
  VL_METADATAINFO metadata{};
  VL_LOGINFO log{};
  VL_SERVERINFO server{};
  VL_INSTANCE_STATUS status{};
  VL_INSTANCE_USER users[2]{};
  VL_LOCATORINFO locator{};
  int32_t bands[3] = {1, 2, 3};
  VL_RASCONSTRAINT constraint{};
  constraint.num_bands = 3;
  constraint.band_list = bands;
  VL_COLUMNINFO columns[2]{};
  VL_XMLTAGINFO tags[1]{};
  const double point[3] = {1, 2, 3};
  struct Case {
    const char *name;
    std::function<int(SO_IO *)> write;
    int32_t bytes;
  };
  const Case cases[] = {
      {"layer", [&](SO_IO *io) { return SO_write_layer(io, &layer); }, 484 + 128 + text},
      {"layer 8.3", [&](SO_IO *io) { return SO_write_layer_83(io, &layer); }, 452 + 120 + text},
      {"layer 3.0 list", [&](SO_IO *io) { return SO_write_layer_list_30(io, 1, &layer); },
       4 + 444 + 116 + text},
      {"coordref without text",
       [&](SO_IO *io) {
         VL_COORDREF bare{};
         return SO_write_coordref(io, &bare);
       },
       128 + 4},
      {"spatialref 8.3", [&](SO_IO *io) { return SO_write_spatialref_83(io, &spatialref); },
       336 + 120 + text},
      {"release 8.3", [&](SO_IO *io) { return SO_write_release_83(io, &release); }, 112},
      {"raster column without coordref",
       [&](SO_IO *io) { return SO_write_rastercolumn(io, &column); }, 384},
      {"raster band 8.3", [&](SO_IO *io) { return SO_write_rasterband_83(io, &band); }, 180},
      {"raster attribute 8.2", [&](SO_IO *io) { return SO_write_rasterattr_82(io, &attr); }, 156},
      {"raster constraint", [&](SO_IO *io) { return SO_write_rasconstraint(io, &constraint); },
       40 + 12},
      {"metadata 8.1.1", [&](SO_IO *io) { return SO_write_metadata_811(io, &metadata); }, 592},
      {"log file for 89001", [&](SO_IO *io) { return SO_write_logfile(io, 89001, &log); }, 1048},
      {"log file for 89002", [&](SO_IO *io) { return SO_write_logfile(io, 89002, &log); }, 1344},
      {"locator without properties", [&](SO_IO *io) { return SO_write_locator(io, &locator); },
       184},
      {"registered column list",
       [&](SO_IO *io) { return SO_write_registered_column_list(io, 2, columns); }, 2 + 2 * 344},
      {"older server configuration",
       [&](SO_IO *io) { return SO_write_serverInfo_TechPrv(io, &server); }, 1688},
      {"server configuration item by item",
       [&](SO_IO *io) { return SO_write_serverInfo(io, &server); }, 42 * 4 + 6 * 4},
      {"instance status", [&](SO_IO *io) { return SO_write_vl_instance_status(io, &status); }, 124},
      {"instance users", [&](SO_IO *io) { return SO_write_vl_instance_user_list(io, 2, users); },
       4 + 2 * 112},
      {"empty XML tag", [&](SO_IO *io) { return SO_write_xml_tag_array(io, tags, 1); }, 20},
      {"3-D point", [&](SO_IO *io) { return SO_write_pt3d(io, point); }, 24},
  };
  for (const Case &c : cases) {
    Ends ends;
    ASSERT_EQ(c.write(ends.out), 0) << c.name;
    EXPECT_EQ(ends.pair.at_far(), c.bytes) << c.name;
  }
  GkCoordRefFree(cr);
}

TEST(NativeRecords, CoordrefReadTwiceKeepsOneText)
{
  VL_COORDREF *sent = coordref("PROJCS[\"x\"]");
  VL_COORDREF *got = coordref("old");
  std::memcpy(got->tag, "CrS", 4);
  Ends ends;
  ASSERT_EQ(SO_write_coordref_83(ends.out, sent), 0);
  ASSERT_EQ(SO_write_coordref_83(ends.out, sent), 0);
  ASSERT_EQ(SO_read_coordref_83(ends.in, got), 0);
  ASSERT_EQ(SO_read_coordref_83(ends.in, got), 0);
  EXPECT_STREQ(got->text, "PROJCS[\"x\"]");
  EXPECT_STREQ(got->tag, "CrS");
  EXPECT_EQ(got->srid, 9);
  GkCoordRefFree(sent);
  GkCoordRefFree(got);
}

TEST(NativeRecords, OlderLayerFormsResetWhatTheyLack)
{
  VL_COORDREF *cr = coordref(nullptr);
  VL_LAYERINFO sent{};
  sent.coordref = cr;
  sent.layer_id = 12;
  sent.layer_mask = 5;
  sent.base_layer_id = 6;
  sent.zm_extent = {1, 2, 3, 4};
  Ends ends;
  ASSERT_EQ(SO_write_layer_83(ends.out, &sent), 0);
  ASSERT_EQ(SO_write_layer_30(ends.out, &sent), 0);
  VL_COORDREF *mine = coordref(nullptr);
  VL_LAYERINFO got{};
  got.coordref = mine;
  ASSERT_EQ(SO_read_layer_83(ends.in, &got), 0);
  EXPECT_EQ(got.layer_id, 12);
  EXPECT_EQ(got.coordref, mine);
  EXPECT_EQ(got.zm_extent.minz, VL_EMPTY_EXTENT);
  EXPECT_EQ(got.zm_extent.maxm, -VL_EMPTY_EXTENT);
  got.zm_extent = {7, 7, 7, 7};
  ASSERT_EQ(SO_read_layer_30(ends.in, &got), 0);
  EXPECT_EQ(got.layer_mask, 0);
  EXPECT_EQ(got.base_layer_id, 0);
  EXPECT_EQ(got.zm_extent.minz, 7);
  VL_LAYERINFO without{};
  EXPECT_EQ(SO_read_layer(ends.in, &without), -1);
  GkCoordRefFree(cr);
  GkCoordRefFree(mine);
}

TEST(NativeRecords, RasterColumnCoordrefFollowsTheSender)
{
  VL_RASCOLINFO with{};
  with.coordref = coordref("GEOGCS");
  VL_RASCOLINFO without{};
  Ends ends;
  ASSERT_EQ(SO_write_rastercolumn_list(ends.out, 1, &with), 0);
  ASSERT_EQ(SO_write_rastercolumn(ends.out, &without), 0);
  VL_RASCOLINFO got{};
  int32_t count = 1;
  ASSERT_EQ(SO_read_rastercolumn_list(ends.in, &count, &got), 0);
  ASSERT_NE(got.coordref, nullptr);
  EXPECT_STREQ(got.coordref->text, "GEOGCS");
  ASSERT_EQ(SO_read_rastercolumn(ends.in, &got), 0);
  EXPECT_EQ(got.coordref, nullptr);
  GkCoordRefFree(with.coordref);
}

// The band image lies at its offsets with every reference word zero; the
// older form is its first 180 bytes and leaves the reader's metadata.
TEST(NativeRecords, RasterBandFormsAndWhatTheirReadersKeep)
{
  VL_RASBANDINFO sent{};
  std::memcpy(sent.tag, "BnD", 4);
  sent.band_id = 0x11;
  sent.band_types = 0x00800400;
  sent.tile_width = 128;
  sent.block_origin_y = 2.5;
  sent.rastercolumn_id = 0x22;
  sent.extent = {1, 2, 3, 4};
  std::strcpy(sent.band_name, "red");
  sent.update_mask = 0x0A;
  int held = 0;
  sent.statistics = reinterpret_cast<VL_RASSTATS_S *>(&held);
  sent.connection = &held;
  sent.metadata = reinterpret_cast<VL_RASMETADATA_S *>(&held);
  Ends ends;
  ASSERT_EQ(SO_write_rasterband(ends.out, &sent), 0);
  const std::string image = ends.pair.receive_at_far(188);
  ASSERT_EQ(image.size(), 188u);
  auto word = [&](size_t at) {
    int32_t value;
    std::memcpy(&value, image.data() + at, 4);
    return value;
  };
  double origin_y, maxy;
  std::memcpy(&origin_y, image.data() + 52, 8);
  std::memcpy(&maxy, image.data() + 92, 8);
  EXPECT_EQ(image.substr(0, 4), std::string("BnD", 4));
  EXPECT_EQ(word(4), 0x11);
  EXPECT_EQ(word(24), 0x00800400);
  EXPECT_EQ(word(36), 128);
  EXPECT_EQ(origin_y, 2.5);
  EXPECT_EQ(word(64), 0x22);
  EXPECT_EQ(maxy, 4);
  EXPECT_STREQ(image.data() + 100, "red");
  for (size_t reference : {164u, 168u, 172u, 180u, 184u})
    EXPECT_EQ(word(reference), 0) << reference;
  EXPECT_EQ(word(176), 0x0A);

  ASSERT_EQ(SO_write_rasterband_83(ends.out, &sent), 0);
  ASSERT_EQ(SO_write_rasterband(ends.out, &sent), 0);
  VL_RASBANDINFO got{};
  got.metadata = reinterpret_cast<VL_RASMETADATA_S *>(&held);
  got.update_mask = 3;
  ASSERT_EQ(SO_read_rasterband_83(ends.in, &got), 0);
  EXPECT_EQ(got.band_id, 0x11);
  EXPECT_EQ(got.update_mask, 0u);
  EXPECT_EQ(got.statistics, nullptr);
  EXPECT_EQ(got.metadata, reinterpret_cast<VL_RASMETADATA_S *>(&held));
  ASSERT_EQ(SO_read_rasterband(ends.in, &got), 0);
  EXPECT_EQ(got.metadata, nullptr);
}

TEST(NativeRecords, StateListSendsLineagesAfterTheImages)
{
  unsigned char lineage[] = {0x03, 0x01, 0x02, 0x03}; // varLONG 3, then three ids
  VL_STATEINFO states[2]{};
  states[0].id = 4;
  states[1].id = 5;
  states[1].lineage_length = 3;
  states[1].lineage = lineage;
  Ends ends;
  ASSERT_EQ(SO_write_state_list_811(ends.out, 2, states), 0);
  std::string wire = ends.pair.receive_at_far(4 + 2 * 56 + 4 + 4 + 4);
  int32_t words[3];
  std::memcpy(words, wire.data() + 4 + 2 * 56, 12);
  EXPECT_EQ(words[0], 0);
  EXPECT_EQ(words[1], 4);
  EXPECT_EQ(std::memcmp(wire.data() + 4 + 2 * 56 + 8, lineage, 4), 0);

  ASSERT_EQ(SO_write_state_list_811(ends.out, 2, states), 0);
  std::string again = ends.pair.receive_at_far(wire.size());
  SocketPair copy;
  SO_IO *in = SO_create(&copy.near, 0, 0, nullptr);
  copy.send_from_far(again);
  VL_STATEINFO got[2]{};
  int32_t count = 2;
  ASSERT_EQ(SO_read_state_list_811(in, &count, got), 0);
  EXPECT_EQ(got[0].lineage, nullptr);
  EXPECT_EQ(got[1].lineage_name, 5);
  ASSERT_NE(got[1].lineage, nullptr);
  EXPECT_EQ(std::memcmp(got[1].lineage, lineage, 4), 0);
  std::free(got[1].lineage);

  // A lineage cut short frees what the read allocated.
  copy.send_from_far(wire.substr(0, wire.size() - 2));
  copy.close_far();
  VL_STATEINFO lost[2]{};
  count = 2;
  EXPECT_EQ(SO_read_state_list_811(in, &count, lost), -1);
  EXPECT_EQ(lost[1].lineage, nullptr);
  SO_destroy(in);
}

TEST(NativeRecords, LocatorsAndOtherReadersBoundPeerValues)
{
  char name[] = "colour", value[] = "red";
  char *names[] = {name};
  char *values[] = {value};
  VL_LOCATORINFO sent[2]{};
  sent[0].num_properties = 1;
  sent[0].property_names = names;
  sent[0].property_values = values;
  Ends ends;
  ASSERT_EQ(SO_write_locator_list(ends.out, 2, sent), 0);
  VL_LOCATORINFO got[2]{};
  int32_t count = 2;
  ASSERT_EQ(SO_read_locator_list(ends.in, &count, got), 0);
  EXPECT_STREQ(got[0].property_names[0], "colour");
  EXPECT_STREQ(got[0].property_values[0], "red");
  EXPECT_EQ(got[1].property_names, nullptr);
  std::free(got[0].property_names);
  std::free(got[0].property_values);

  // More records than the caller has room for.
  ASSERT_EQ(SO_write_locator_list(ends.out, 2, sent), 0);
  count = 1;
  EXPECT_EQ(SO_read_locator_list(ends.in, &count, got), -1);
}

TEST(NativeRecords, ServerConfigurationBothForms)
{
  VL_SERVERINFO sent{};
  sent.Max_connections = 48;
  sent.reserved1[3] = 7;
  sent.Max_standalone_logs = 11;
  std::strcpy(sent.home_path, "/opt/vlm");
  sent.client_count = 3;
  std::strcpy(sent.OS_name, "Linux");
  sent.DisableDC = 1;
  Ends ends;
  ASSERT_EQ(SO_write_serverInfo_TechPrv(ends.out, &sent), 0);
  ASSERT_EQ(SO_write_serverInfo(ends.out, &sent), 0);
  VL_SERVERINFO older{};
  older.client_count = 99;
  ASSERT_EQ(SO_read_serverInfo_TechPrv(ends.in, &older), 0);
  EXPECT_EQ(older.Max_connections, 48);
  EXPECT_EQ(older.reserved1[3], 7);
  EXPECT_EQ(older.Max_standalone_logs, 11);
  EXPECT_STREQ(older.home_path, "/opt/vlm");
  EXPECT_EQ(older.client_count, 99);
  VL_SERVERINFO current{};
  ASSERT_EQ(SO_read_serverInfo(ends.in, &current), 0);
  EXPECT_EQ(current.Max_connections, 48);
  EXPECT_EQ(current.reserved1[3], 0);
  EXPECT_STREQ(current.home_path, "/opt/vlm");
  EXPECT_STREQ(current.OS_name, "Linux");
  EXPECT_EQ(current.client_count, 3);
  EXPECT_EQ(current.DisableDC, 1);
}

TEST(NativeRecords, ReleaseThreeAndXmlTags)
{
  // 3.0 release: numbers, 64-character description, release number.
  std::string wire(80, '\0');
  wire[0] = 3;
  std::memcpy(&wire[12], "abc", 3);
  wire[76] = 0x30;
  Ends ends;
  ends.pair.send_from_far(wire);
  SO_IO *in = SO_create(&ends.pair.near, 0, 0, nullptr);
  VL_RELEASE release{};
  ASSERT_EQ(SO_read_release_30(in, &release), 0);
  EXPECT_EQ(release.major, 3);
  EXPECT_STREQ(release.desc, "abc");
  EXPECT_EQ(release.release, 0x30);
  SO_destroy(in);

  VL_XMLTAGINFO tags[2]{};
  std::strcpy(tags[0].tag_name, "/doc/title");
  tags[0].data_type = 2;
  std::strcpy(tags[1].description, "abstract");
  tags[1].is_excluded = 1;
  ASSERT_EQ(SO_write_xml_tag_array(ends.out, tags, 2), 0);
  VL_XMLTAGINFO got[2];
  std::memset(got, 0x41, sizeof got);
  ASSERT_EQ(SO_read_xml_tag_array(ends.in, got, 2), 0);
  EXPECT_STREQ(got[0].tag_name, "/doc/title");
  EXPECT_EQ(got[0].tag_name[20], '\0');
  EXPECT_EQ(got[0].data_type, 2);
  EXPECT_STREQ(got[1].description, "abstract");
  EXPECT_EQ(got[1].is_excluded, 1);
}

TEST(NativeRecords, RasterConstraintBandsAreBounded)
{
  std::string image(40, '\0');
  image[0] = 'F';
  int32_t forged = 0x7fffffff;
  std::memcpy(&image[8], &forged, 4);
  SocketPair pair;
  pair.send_from_far(image + std::string(8, '\1'));
  pair.close_far();
  SO_IO *in = SO_create(&pair.near, 0, 0, nullptr);
  VL_RASCONSTRAINT *got = nullptr;
  EXPECT_EQ(SO_read_rasconstraint(in, &got), -1);
  EXPECT_EQ(got, nullptr);
  SO_destroy(in);
}

} // namespace

} // namespace native_records_test
