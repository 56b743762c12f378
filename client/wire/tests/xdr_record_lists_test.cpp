#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstring>

namespace xdr_record_lists_test
{

namespace
{

VL_TABLE_LOCK lock(const char *user, int32_t type)
{
  VL_TABLE_LOCK l{};
  std::strncpy(l.username, user, sizeof l.username - 1);
  l.lock_type = type;
  return l;
}

TEST(XdrRecordLists, CountsAreCheckedAgainstTheRoomAndTheMaximum)
{
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  const VL_TABLE_LOCK locks[] = {lock("ann", 1), lock("bob", 2), lock("cy", 3)};
  ASSERT_EQ(XDR_write_vl_table_lock_list(out, 3, locks), 0);
  ASSERT_EQ(XDR_write_vl_table_lock_list(out, 3, locks), 0);
  ASSERT_EQ(XDR_write_long(out, XDR_MAX_LOCK_LIST + 1), 0); // a hostile count
  EXPECT_EQ(XDR_write_vl_table_lock_list(out, XDR_MAX_LOCK_LIST + 1, locks), -1);
  ASSERT_EQ(XDR_flush(out), 0);

  VL_TABLE_LOCK got[4] = {};
  int32_t count = 4;
  ASSERT_EQ(XDR_read_vl_table_lock_list(in, &count, got), 0);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(got[2].username, "cy");
  EXPECT_EQ(got[1].lock_type, 2);

  count = 2;
  std::memset(got, 0, sizeof got);
  EXPECT_EQ(XDR_read_vl_table_lock_list(in, &count, got), -1) << "three records, room for two";
  EXPECT_EQ(got[0].username[0], '\0') << "nothing is decoded past a refused count";
  ASSERT_EQ(XDR_skip_record(in), 0);

  count = 4;
  EXPECT_EQ(XDR_read_vl_table_lock_list(in, &count, got), -1);
  XDR_destroy(out, 0);
  XDR_destroy(in, 0);
}

} // namespace

} // namespace xdr_record_lists_test
