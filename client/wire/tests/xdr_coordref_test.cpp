#include "vlm_xdr_coordref.h"
#include "vlm_xdr_transport.h"

#include "gk_coordref.h"
#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace xdr_coordref_test
{

namespace
{

struct Form {
  const char *name;
  int (*write)(XDR *, const VL_COORDREF *);
  int (*read)(XDR *, VL_COORDREF *);
  uint32_t precision;
  int32_t srid;
};

/* Each form read twice into one record: the resets of its form, and the
 * second text replaces the first (the leak checker sees any left over). */
TEST(XdrCoordref, ReadsResetDerivedFieldsAndReplaceTheText)
{
  const Form forms[] = {
      {"current", XDR_write_coordref, XDR_read_coordref, 1, 4326},
      {"8.3", XDR_write_coordref_83, XDR_read_coordref_83, 0, 4326},
      {"3.0", XDR_write_coordref_30, XDR_read_coordref_30, 0, 0},
  };
  for (const Form &f : forms) {
    VL_COORDREF *sent = nullptr;
    ASSERT_EQ(GkCoordRefCreate(&sent), 0);
    sent->xyUnits = 1000;
    sent->srid = 4326;
    sent->precisionFlags = 1;
    sent->rangeFlags = 7;
    sent->text = strdup("GEOGCS[\"x\"]");
    SocketPair pair;
    XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    ASSERT_EQ(f.write(out, sent), 0) << f.name;
    ASSERT_EQ(f.write(out, sent), 0) << f.name;
    ASSERT_EQ(XDR_flush(out), 0);
    VL_COORDREF *got = nullptr;
    ASSERT_EQ(GkCoordRefCreate(&got), 0);
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(f.read(in, got), 0) << f.name;
      EXPECT_EQ(std::memcmp(got->tag, "CrS", 4), 0);
      EXPECT_EQ(got->xyUnits, 1000) << f.name;
      EXPECT_EQ(got->rangeFlags, 0u) << f.name;
      EXPECT_EQ(got->precisionFlags, f.precision) << f.name;
      EXPECT_EQ(got->srid, f.srid) << f.name;
    }
    GkCoordRefFree(got);
    GkCoordRefFree(sent);
    XDR_destroy(out, 0);
    XDR_destroy(in, 0);
  }
}

} // namespace

} // namespace xdr_coordref_test
