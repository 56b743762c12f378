#include "vlm_xdr_layer.h"
#include "vlm_xdr_transport.h"

#include "gk_coordref.h"
#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstring>

namespace xdr_layer_test
{

namespace
{

struct Form {
  const char *name;
  int (*write)(XDR *, int32_t, const VL_LAYERINFO *);
  int (*read)(XDR *, int32_t *, VL_LAYERINFO *);
  bool empty_zm;
};

/* A list of two layers: the records, then their coordinate references; the
 * receiving layers keep their own coordinate reference records. */
TEST(XdrLayer, ListsCarryEachLayersCoordinateReference)
{
  const Form forms[] = {
      {"current", XDR_write_layer_list, XDR_read_layer_list, false},
      {"8.3", XDR_write_layer_list_83, XDR_read_layer_list_83, true},
      {"3.0", XDR_write_layer_list_30, XDR_read_layer_list_30, true},
  };
  for (const Form &f : forms) {
    VL_LAYERINFO sent[2] = {};
    VL_LAYERINFO got[2] = {};
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(GkCoordRefCreate(&sent[i].coordref), 0);
      ASSERT_EQ(GkCoordRefCreate(&got[i].coordref), 0);
      sent[i].layer_id = 10 + i;
      std::strcpy(sent[i].table, i ? "ROADS" : "PARCELS");
      sent[i].coordref->xyUnits = 100 * (i + 1);
      sent[i].coordref->rangeFlags = 3;
      sent[i].zm_extent = VL_ZMEXTENT{1, 2, 3, 4};
    }
    VL_COORDREF *own = got[1].coordref;
    SocketPair pair;
    XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    ASSERT_EQ(f.write(out, 2, sent), 0) << f.name;
    ASSERT_EQ(XDR_flush(out), 0);
    int32_t count = 2;
    ASSERT_EQ(f.read(in, &count, got), 0) << f.name;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(got[1].coordref, own) << f.name;
    EXPECT_STREQ(got[1].table, "ROADS") << f.name;
    EXPECT_EQ(got[1].coordref->xyUnits, 200) << f.name;
    EXPECT_EQ(got[0].coordref->rangeFlags, 0u) << f.name;
    EXPECT_EQ(got[0].zm_extent.minz, f.empty_zm ? VL_EMPTY_EXTENT : 1.0) << f.name;
    for (int i = 0; i < 2; ++i) {
      GkCoordRefFree(sent[i].coordref);
      GkCoordRefFree(got[i].coordref);
    }
    XDR_destroy(out, 0);
    XDR_destroy(in, 0);
  }
}

TEST(XdrLayer, LayerWithoutCoordinateReferenceIsRefused)
{
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  VL_LAYERINFO layer{};
  EXPECT_EQ(XDR_write_layer(out, &layer), -1);
  XDR_destroy(out, 0);
}

} // namespace

} // namespace xdr_layer_test
