#include "vlm_native_records.h"
#include "vlm_xdr_raster_values.h"
#include "vlm_xdr_table_values.h"
#include "vlm_xdr_transport.h"

#include "gk_coordref.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace xdr_table_raster_values_test
{

namespace
{

struct XdrEnds {
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  ~XdrEnds()
  {
    XDR_destroy(out, 0);
    XDR_destroy(in, 0);
  }
};

TEST(XdrRasterValues, ColumnCoordrefFollowsEachElement)
{
  VL_RASCOLINFO sent[2]{};
  ASSERT_EQ(GkCoordRefCreate(&sent[0].coordref), 0);
  sent[0].coordref->text = strdup("GEOGCS");
  sent[0].rastercolumn_id = 3;
  sent[1].rastercolumn_id = 4;
  VL_RASCOLINFO got[2]{};
  ASSERT_EQ(GkCoordRefCreate(&got[1].coordref), 0);
  XdrEnds ends;
  ASSERT_EQ(XDR_write_rastercolumn_list_83(ends.out, 2, sent), 0);
  ASSERT_EQ(XDR_flush(ends.out), 0);
  int32_t count = 2;
  ASSERT_EQ(XDR_read_rastercolumn_list_83(ends.in, &count, got), 0);
  ASSERT_EQ(count, 2);
  ASSERT_NE(got[0].coordref, nullptr);
  EXPECT_STREQ(got[0].coordref->text, "GEOGCS");
  EXPECT_EQ(got[1].rastercolumn_id, 4);
  EXPECT_EQ(got[1].coordref, nullptr);
  GkCoordRefFree(sent[0].coordref);
  GkCoordRefFree(got[0].coordref);
}

TEST(XdrRasterValues, ConstraintAndXmlTagsRoundTrip)
{
  int32_t bands[] = {2, 5};
  VL_RASCONSTRAINT c{};
  std::memcpy(c.tag, "FtR", 4);
  c.level = 1;
  c.num_bands = 2;
  c.band_list = bands;
  VL_XMLTAGINFO tags[2]{};
  std::strcpy(tags[0].tag_name, "/a/b");
  tags[1].alias = 7;
  XdrEnds ends;
  ASSERT_EQ(XDR_write_rasconstraint(ends.out, &c), 0);
  ASSERT_EQ(XDR_write_xml_tag_array(ends.out, tags, 2), 0);
  ASSERT_EQ(XDR_flush(ends.out), 0);
  VL_RASCONSTRAINT *got = nullptr;
  ASSERT_EQ(XDR_read_rasconstraint(ends.in, &got), 0);
  ASSERT_EQ(got->num_bands, 2);
  EXPECT_EQ(got->band_list[1], 5);
  std::free(got->band_list);
  std::free(got);
  VL_XMLTAGINFO back[2]{};
  ASSERT_EQ(XDR_read_xml_tag_array(ends.in, back, 2), 0);
  EXPECT_STREQ(back[0].tag_name, "/a/b");
  EXPECT_EQ(back[1].alias, 7);
}

TEST(XdrRasterValues, ConstraintWithBandsButNoListIsNotSent)
{
  VL_RASCONSTRAINT c{};
  c.num_bands = 2;
  XdrEnds ends;
  EXPECT_EQ(XDR_write_rasconstraint(ends.out, &c), -1);
  SocketPair pair;
  SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
  EXPECT_EQ(SO_write_rasconstraint(io, &c), -1);
  SO_destroy(io);
}

TEST(XdrTableValues, LocatorsRoundTripWithAndWithoutProperties)
{
  char n1[] = "colour", v1[] = "red";
  char *names[] = {n1};
  char *values[] = {v1};
  VL_LOCATORINFO sent[2]{};
  std::strcpy(sent[0].name, "LOC1");
  sent[0].num_properties = 1;
  sent[0].property_names = names;
  sent[0].property_values = values;
  std::strcpy(sent[1].name, "LOC2");
  XdrEnds ends;
  ASSERT_EQ(XDR_write_locator_list(ends.out, 2, sent), 0);
  ASSERT_EQ(XDR_flush(ends.out), 0);
  VL_LOCATORINFO got[2]{};
  int32_t count = 2;
  ASSERT_EQ(XDR_read_locator_list(ends.in, &count, got), 0);
  EXPECT_STREQ(got[0].property_values[0], "red");
  EXPECT_STREQ(got[1].name, "LOC2");
  EXPECT_EQ(got[1].property_names, nullptr);
  std::free(got[0].property_names);
  std::free(got[0].property_values);
}

TEST(XdrTableValues, FailedLineageReadLeavesNoBuffer)
{
  unsigned char lineage[] = {0x01, 0x05}; // varLONG 1, then one id
  VL_STATEINFO states[4]{};
  for (int i = 0; i < 4; ++i) {
    states[i].id = i + 1;
    states[i].lineage = lineage;
  }
  XdrEnds ends;
  ASSERT_EQ(XDR_write_state_list(ends.out, 4, states), 0);
  ASSERT_EQ(XDR_flush(ends.out), 0);
  std::string wire = ends.pair.receive_at_far(static_cast<size_t>(ends.pair.at_far()));
  // The last lineage: its length word, 2 bytes and 2 pad bytes at the end.
  const int32_t forged = htonl(0x7fffffff);
  std::memcpy(&wire[wire.size() - 8], &forged, 4);
  SocketPair replay;
  replay.send_from_far(wire);
  XDR *in = XDR_create(&replay.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  VL_STATEINFO got[4]{};
  int32_t count = 4;
  EXPECT_EQ(XDR_read_state_list(in, &count, got), -1);
  for (const VL_STATEINFO &s : got)
    EXPECT_EQ(s.lineage, nullptr);
  XDR_destroy(in, 0);

  XdrEnds again;
  ASSERT_EQ(XDR_write_state_list_811(again.out, 2, states), 0);
  ASSERT_EQ(XDR_flush(again.out), 0);
  VL_STATEINFO back[2]{};
  count = 2;
  ASSERT_EQ(XDR_read_state_list_811(again.in, &count, back), 0);
  EXPECT_EQ(back[1].lineage_name, 2);
  ASSERT_NE(back[1].lineage, nullptr);
  EXPECT_EQ(back[1].lineage[1], 0x05);
  std::free(back[0].lineage);
  std::free(back[1].lineage);
}

/* A lineage block whose leading byte count claims more than the block
 * holds would let every later reader of the block run past it. */
TEST(StateLineage, BlockMustHoldTheCountItAnnounces)
{
  struct Case {
    const char *name;
    unsigned char first;
    unsigned char second;
    int rc;
  };
  const Case cases[] = {
      {"count 1, one id", 0x01, 0x05, 0},
      {"count 5 in a 2-byte block", 0x05, 0x05, -1},
      {"count that runs past the block", 0x81, 0x85, -1},
  };
  unsigned char lineage[] = {0x01, 0x05};
  VL_STATEINFO state{};
  state.id = 7;
  state.lineage_length = 1;
  state.lineage = lineage;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Native: the count, the 60-byte image, the length and the block last.
    SocketPair native;
    SO_IO *out = SO_create(&native.near, 0, 0, nullptr);
    ASSERT_EQ(SO_write_state_list(out, 1, &state), 0);
    SO_destroy(out);
    std::string wire = native.receive_at_far(4 + 60 + 4 + 2);
    ASSERT_EQ(wire.size(), 4u + 60 + 4 + 2);
    wire[wire.size() - 2] = static_cast<char>(c.first);
    wire[wire.size() - 1] = static_cast<char>(c.second);
    SocketPair replay;
    replay.send_from_far(wire);
    SO_IO *in = SO_create(&replay.near, 0, 0, nullptr);
    VL_STATEINFO got{};
    int32_t count = 1;
    EXPECT_EQ(SO_read_state_list(in, &count, &got), c.rc);
    EXPECT_EQ(got.lineage != nullptr, c.rc == 0);
    std::free(got.lineage);
    SO_destroy(in);

    // XDR: the block and its 2 pad bytes end the record.
    XdrEnds ends;
    ASSERT_EQ(XDR_write_state_list(ends.out, 1, &state), 0);
    ASSERT_EQ(XDR_flush(ends.out), 0);
    std::string record = ends.pair.receive_at_far(static_cast<size_t>(ends.pair.at_far()));
    record[record.size() - 4] = static_cast<char>(c.first);
    record[record.size() - 3] = static_cast<char>(c.second);
    SocketPair xdr_replay;
    xdr_replay.send_from_far(record);
    XDR *xin = XDR_create(&xdr_replay.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    VL_STATEINFO back{};
    count = 1;
    EXPECT_EQ(XDR_read_state_list(xin, &count, &back), c.rc);
    EXPECT_EQ(back.lineage != nullptr, c.rc == 0);
    std::free(back.lineage);
    XDR_destroy(xin, 0);
  }
}

} // namespace

} // namespace xdr_table_raster_values_test
