#include "vlm_column_def_values.h"
#include "vlm_xdr_transport.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace column_def_values_test
{

namespace
{

VL_COLUMN_DEF column(const char *name, int16_t row_id_type)
{
  VL_COLUMN_DEF c{};
  std::strncpy(c.column_name, name, sizeof c.column_name - 1);
  c.vlm_type = 2;
  c.size = 40;
  c.decimal_digits = 3;
  c.nulls_allowed = 1;
  c.row_id_type = row_id_type;
  return c;
}

struct Form {
  const char *name;
  int (*so_write)(SO_IO *, int16_t, const VL_COLUMN_DEF *);
  int (*so_read)(SO_IO *, int16_t *, VL_COLUMN_DEF **);
  int (*xdr_write)(XDR *, int16_t, const VL_COLUMN_DEF *);
  int (*xdr_read)(XDR *, int16_t *, VL_COLUMN_DEF **);
  int16_t expected_row_id_type;
};

const Form forms[] = {
    {"current", SO_write_column_def, SO_read_column_def, XDR_write_column_def,
     XDR_read_column_def, 1},
    {"3.0", SO_write_column_def_30, SO_read_column_def_30, XDR_write_column_def_30,
     XDR_read_column_def_30, 3},
};

void check(const char *form, int16_t count, VL_COLUMN_DEF *got, int16_t row_id_type)
{
  ASSERT_EQ(count, 2) << form;
  ASSERT_NE(got, nullptr) << form;
  EXPECT_STREQ(got[1].column_name, "SHAPE") << form;
  EXPECT_EQ(got[1].size, 40) << form;
  EXPECT_EQ(got[1].decimal_digits, 3) << form;
  EXPECT_EQ(got[0].row_id_type, row_id_type) << form;
  std::free(got);
}

TEST(ColumnDefValues, NativeAndXdrFormsRoundTrip)
{
  const VL_COLUMN_DEF columns[] = {column("OBJECTID", 1), column("SHAPE", 1)};
  for (const Form &f : forms) {
    SocketPair pair;
    SO_IO *out = SO_create(&pair.near, SO_SEND_SIZE, 0, nullptr);
    SO_IO *in = SO_create(&pair.far, 0, SO_RECEIVE_SIZE, nullptr);
    ASSERT_EQ(f.so_write(out, 2, columns), 0);
    ASSERT_EQ(f.so_write(out, 0, nullptr), 0);
    ASSERT_EQ(SO_flush(out), 0);
    int16_t count = 0;
    VL_COLUMN_DEF *got = nullptr;
    ASSERT_EQ(f.so_read(in, &count, &got), 0);
    check(f.name, count, got, f.expected_row_id_type);
    got = reinterpret_cast<VL_COLUMN_DEF *>(1);
    ASSERT_EQ(f.so_read(in, &count, &got), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(got, nullptr);
    SO_destroy(out);
    SO_destroy(in);

    XDR *xout = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    XDR *xin = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    ASSERT_EQ(f.xdr_write(xout, 2, columns), 0);
    ASSERT_EQ(XDR_flush(xout), 0);
    ASSERT_EQ(f.xdr_read(xin, &count, &got), 0);
    check(f.name, count, got, f.expected_row_id_type);
    XDR_destroy(xout, 0);
    XDR_destroy(xin, 0);
  }
}

TEST(ColumnDefValues, ShortNativeInputAllocatesNothing)
{
  SocketPair pair;
  pair.send_from_far(std::string("\x05\0", 2) + std::string(52, 'a'));
  pair.close_far();
  SO_IO *in = SO_create(&pair.near, 0, 0, nullptr);
  int16_t count = 0;
  VL_COLUMN_DEF *got = nullptr;
  EXPECT_EQ(SO_read_column_def(in, &count, &got), -1);
  EXPECT_EQ(got, nullptr);
  SO_destroy(in);
}

} // namespace

namespace
{

TEST(ColumnDefValues, ThreeZeroNameSendsZerosAfterItsEnd)
{
  VL_COLUMN_DEF c = column("ID", 1);
  std::memset(c.column_name + 3, 'X', sizeof c.column_name - 3); // stale bytes after the NUL
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  ASSERT_EQ(XDR_write_column_def_30(out, 1, &c), 0);
  ASSERT_EQ(XDR_flush(out), 0);
  std::string wire = pair.receive_at_far(4 + 4 + 32 * 4);
  for (size_t i = 2; i < 32; ++i)
    EXPECT_EQ(wire.substr(8 + 4 * i, 4), std::string(4, '\0')) << i;
  XDR_destroy(out, 0);
}

} // namespace

} // namespace column_def_values_test
