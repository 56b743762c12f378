#include "vlm_filter_values.h"
#include "vlm_native_values.h"
#include "vlm_wire.h"
#include "vlm_xdr_transport.h"

#include "gk_coordref.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace filter_values_test
{

namespace
{

/* A shape filter over a two-point line with Z, its coordinate reference
 * carrying a text. */
struct ShapeFilter {
  GkSysPoint points[2] = {{-5, 7}, {3000000000LL, -2}};
  int64_t z[2] = {-1, 9};
  VL_SHAPE shape{};
  VL_FILTER filter{};
  ShapeFilter()
  {
    std::memcpy(shape.geometry.tag, "HiL", 4);
    shape.geometry.numPoints = 2;
    shape.geometry.kind = static_cast<GK_SHAPE_KIND>(4);
    shape.geometry.points = points;
    shape.geometry.zValues = z;
    shape.geometry.capacity = 2;
    EXPECT_EQ(GkCoordRefCreate(&shape.geometry.coordRef), 0);
    shape.geometry.coordRef->text = strdup("GEOGCS[\"g\"]");
    std::strcpy(filter.table, "PARCELS");
    std::strcpy(filter.column, "SHAPE");
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = &shape;
    filter.method = 3;
    filter.truth = 1;
  }
  ~ShapeFilter()
  {
    GkCoordRefFree(shape.geometry.coordRef);
  }
};

TEST(FilterValues, OldShapeCoordinatesTravelAsLow32Bits)
{
  ShapeFilter sf;
  for (auto write : {SO_write_filter_array_83, SO_write_filter_array_30}) {
    SocketPair pair;
    SO_IO *out = SO_create(&pair.near, 0, 0, nullptr);
    ASSERT_EQ(write(out, 1, &sf.filter), 0);
    SO_destroy(out);
    const int32_t image = write == SO_write_filter_array_83 ? 512 : 504;
    std::string wire = pair.receive_at_far(2 + image + 92 + 16 + 8);
    EXPECT_EQ(wire.substr(2 + image + 92, 4), std::string("\xfb\xff\xff\xff", 4));
  }
  SocketPair pair;
  SO_IO *out = SO_create(&pair.near, 0, 0, nullptr);
  SO_IO *in = SO_create(&pair.far, 0, 0, nullptr);
  ASSERT_EQ(SO_write_filter_array_83(out, 1, &sf.filter), 0);
  int16_t count = 0;
  VL_FILTER *got = nullptr;
  ASSERT_EQ(SO_read_filter_array_83(in, &count, &got), 0);
  ASSERT_EQ(count, 1);
  const GkShape &g = got[0].filter.shape->geometry;
  EXPECT_EQ(g.points[0].x, -5);
  EXPECT_EQ(g.points[1].x, static_cast<int32_t>(3000000000LL)); // the low half, sign-extended
  EXPECT_EQ(g.zValues[0], -1);
  EXPECT_EQ(g.mValues, nullptr);
  EXPECT_EQ(g.capacity, 2);
  EXPECT_STREQ(g.coordRef->text, "GEOGCS[\"g\"]");
  VLS_free_filter_array(count, got);
  SO_destroy(out);
  SO_destroy(in);
}

/* Both encodings, every form: an id filter, a shape filter and a filter
 * with a compiled relation. */
TEST(FilterValues, ArraysRoundTripInEveryFormAndEncoding)
{
  ShapeFilter sf;
  VL_FILTER filters[3]{};
  std::strcpy(filters[0].table, "ROADS");
  filters[0].filter_type = VL_ID_FILTER;
  filters[0].filter.id = 42;
  std::strcpy(filters[0].id_table, "RIVERS");
  filters[1] = sf.filter;
  filters[2] = sf.filter;
  filters[2].method = SM_CBM;
  char relation[] = "T*F**F***";
  filters[2].cbm_object = relation;
  using Write = int (*)(SO_IO *, int16_t, const VL_FILTER *);
  using Read = int (*)(SO_IO *, int16_t *, VL_FILTER **);
  using XWrite = int (*)(XDR *, int16_t, const VL_FILTER *);
  using XRead = int (*)(XDR *, int16_t *, VL_FILTER **);
  struct Form {
    const char *name;
    Write write;
    Read read;
    XWrite xwrite;
    XRead xread;
    bool relation_travels_natively;
  };
  const Form forms[] = {
      {"current", SO_write_filter_array, SO_read_filter_array, XDR_write_filter_array,
       XDR_read_filter_array, true},
      {"8.3", SO_write_filter_array_83, SO_read_filter_array_83, XDR_write_filter_array_83,
       XDR_read_filter_array_83, true},
      {"3.0", SO_write_filter_array_30, SO_read_filter_array_30, XDR_write_filter_array_30,
       XDR_read_filter_array_30, false},
  };
  for (const Form &form : forms)
    for (bool xdr : {false, true}) {
      SocketPair pair;
      int16_t count = 0;
      VL_FILTER *got = nullptr;
      if (xdr) {
        XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
        XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
        ASSERT_EQ(form.xwrite(out, 3, filters), 0) << form.name;
        ASSERT_EQ(XDR_flush(out), 0);
        ASSERT_EQ(form.xread(in, &count, &got), 0) << form.name;
        XDR_destroy(out, 0);
        XDR_destroy(in, 0);
      } else {
        SO_IO *out = SO_create(&pair.near, 0, 0, nullptr);
        SO_IO *in = SO_create(&pair.far, 0, 0, nullptr);
        ASSERT_EQ(form.write(out, 3, filters), 0) << form.name;
        ASSERT_EQ(SO_write_long(out, 99), 0);
        ASSERT_EQ(form.read(in, &count, &got), 0) << form.name;
        int32_t after = 0;
        ASSERT_EQ(SO_read_long(in, &after), 0);
        EXPECT_EQ(after, 99) << form.name << " native stream out of step";
        SO_destroy(out);
        SO_destroy(in);
      }
      ASSERT_EQ(count, 3);
      EXPECT_STREQ(got[0].table, "ROADS");
      EXPECT_EQ(got[0].filter.id, 42);
      EXPECT_STREQ(got[0].id_table, "RIVERS");
      for (int i : {1, 2}) {
        ASSERT_NE(got[i].filter.shape, nullptr) << form.name << xdr;
        const GkShape &g = got[i].filter.shape->geometry;
        ASSERT_EQ(g.numPoints, 2);
        EXPECT_EQ(g.points[0].y, 7);
        EXPECT_EQ(g.zValues[1], 9);
        EXPECT_EQ(g.mValues, nullptr);
        EXPECT_STREQ(g.coordRef->text, "GEOGCS[\"g\"]");
      }
      EXPECT_EQ(got[1].cbm_object, nullptr);
      if (xdr || form.relation_travels_natively) {
        ASSERT_NE(got[2].cbm_object, nullptr) << form.name << xdr;
        EXPECT_STREQ(got[2].cbm_object, "T*F**F***");
      } else {
        EXPECT_EQ(got[2].cbm_object, nullptr);
      }
      VLS_free_filter_array(count, got);
    }
}

TEST(FilterValues, EmptyArraysAndBadPeerInput)
{
  SocketPair pair;
  SO_IO *out = SO_create(&pair.near, 0, 0, nullptr);
  ASSERT_EQ(SO_write_filter_array(out, 0, nullptr), 0);
  EXPECT_EQ(pair.at_far(), 2);
  SO_destroy(out);
  SO_IO *in = SO_create(&pair.far, 0, 0, nullptr);
  int16_t count = 5;
  VL_FILTER *got = reinterpret_cast<VL_FILTER *>(1);
  ASSERT_EQ(SO_read_filter_array(in, &count, &got), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(got, nullptr);
  SO_destroy(in);

  // A shape claiming 100 million points, then the input ends: the read
  // fails without holding memory for them.
  ShapeFilter sf;
  SocketPair forged;
  SO_IO *writer = SO_create(&forged.near, 0, 0, nullptr);
  ASSERT_EQ(SO_write_filter_array(writer, 1, &sf.filter), 0);
  SO_destroy(writer);
  std::string wire = forged.receive_at_far(2 + 512 + 124);
  int32_t points = 100000000;
  std::memcpy(&wire[2 + 512 + 12], &points, 4);
  SocketPair replay;
  replay.send_from_far(wire + std::string(64, '\0'));
  replay.close_far();
  SO_IO *reader = SO_create(&replay.near, 0, 0, nullptr);
  EXPECT_EQ(SO_read_filter_array(reader, &count, &got), -1);
  EXPECT_EQ(got, nullptr);
  SO_destroy(reader);
}

TEST(FilterValues, XdrUnknownFilterTypeFails)
{
  VL_FILTER f{};
  f.filter_type = 7;
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  EXPECT_EQ(XDR_write_filter_array(out, 1, &f), -1);
  XDR_destroy(out, 0);
}

} // namespace

namespace
{

TEST(FilterValues, XdrOldShapeReadSizesCapacityToItsPoints)
{
  GkSysPoint points[3] = {{1, 2}, {-5, 4}, {5, 6}};
  GkShape sent{};
  sent.numPoints = 3;
  sent.kind = static_cast<GK_SHAPE_KIND>(4);
  sent.points = points;
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  VLS_SHAPE_ARRAYS arrays{};
  ASSERT_EQ(XDR_prepare_write(out), 0);
  ASSERT_TRUE(xdr_FEATURE_STRUCT_83(out, &sent, &arrays));
  ASSERT_TRUE(xdr_FEATURE_XYPTS_83(out, sent.points, 3));
  ASSERT_EQ(XDR_flush(out), 0);
  XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  GkShape got{};
  got.capacity = 1000; // stale: no arrays behind it
  got.flags = 0x10;
  ASSERT_EQ(XDR_read_shape_83(in, &got), 0);
  EXPECT_EQ(got.capacity, 3);
  EXPECT_EQ(got.flags, 0x10);
  EXPECT_EQ(got.points[1].x, -5);
  EXPECT_EQ(got.zValues, nullptr);
  std::free(got.points);
  XDR_destroy(out, 0);
  XDR_destroy(in, 0);
}

} // namespace

} // namespace filter_values_test
