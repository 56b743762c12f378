#include "vlm_construct_values.h"
#include "vlm_xdr_transport.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace construct_values_test
{

namespace
{

void release(VL_SQL_CONSTRUCT &c)
{
  std::free(c.tables);
  std::free(c.where);
}

/* Both encodings over one socket pair: write on near, read on far. */
struct Codec {
  const char *name;
  int (*write)(SocketPair &, const VL_SQL_CONSTRUCT *);
  int (*read)(SocketPair &, VL_SQL_CONSTRUCT *);
};

int so_write(SocketPair &pair, const VL_SQL_CONSTRUCT *c)
{
  SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
  int rc = SO_write_construct(io, c);
  SO_destroy(io);
  return rc;
}

int so_read(SocketPair &pair, VL_SQL_CONSTRUCT *c)
{
  SO_IO *io = SO_create(&pair.far, 0, 0, nullptr);
  int rc = SO_read_construct(io, c);
  SO_destroy(io);
  return rc;
}

int xdr_write(SocketPair &pair, const VL_SQL_CONSTRUCT *c)
{
  XDR *x = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  int rc = XDR_write_construct(x, c);
  if (rc == 0)
    rc = XDR_flush(x);
  XDR_destroy(x, 0);
  return rc;
}

int xdr_read(SocketPair &pair, VL_SQL_CONSTRUCT *c)
{
  XDR *x = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  int rc = XDR_read_construct(x, c);
  XDR_destroy(x, 0);
  return rc;
}

const Codec codecs[] = {{"native", so_write, so_read}, {"xdr", xdr_write, xdr_read}};

TEST(ConstructValues, NullWhereDiffersFromEmpty)
{
  char t1[] = "PARCELS";
  char t2[] = "ROADS";
  char *tables[] = {t1, t2};
  char empty[] = "";
  char clause[] = "a = 1";
  struct Case {
    char *where;
    const char *expected;
  };
  for (const Codec &codec : codecs) {
    for (Case c : {Case{nullptr, nullptr}, Case{empty, ""}, Case{clause, "a = 1"}}) {
      SocketPair pair;
      VL_SQL_CONSTRUCT sent{2, tables, c.where};
      ASSERT_EQ(codec.write(pair, &sent), 0) << codec.name;
      VL_SQL_CONSTRUCT got{};
      ASSERT_EQ(codec.read(pair, &got), 0) << codec.name;
      ASSERT_EQ(got.num_tables, 2);
      EXPECT_STREQ(got.tables[1], "ROADS") << codec.name;
      if (c.expected) {
        ASSERT_NE(got.where, nullptr) << codec.name;
        EXPECT_STREQ(got.where, c.expected) << codec.name;
      } else {
        EXPECT_EQ(got.where, nullptr) << codec.name;
      }
      release(got);
    }
  }
}

TEST(ConstructValues, NullConstructTravelsEmpty)
{
  for (const Codec &codec : codecs) {
    SocketPair pair;
    ASSERT_EQ(codec.write(pair, nullptr), 0);
    VL_SQL_CONSTRUCT got{};
    ASSERT_EQ(codec.read(pair, &got), 0);
    EXPECT_EQ(got.num_tables, 0);
    EXPECT_EQ(got.tables, nullptr);
    EXPECT_EQ(got.where, nullptr);
  }
}

TEST(ConstructValues, OutOfBoundPeerValuesAreRefused)
{
  struct Case {
    const char *name;
    std::string wire;
  };
  const Case cases[] = {
      {"table count", std::string("\xff\xff\xff\x7f", 4)},
      {"table name longer than its slot", std::string("\1\0\0\0\xc8\0\0\0", 8) + std::string(200, 'n')},
      {"where length", std::string("\0\0\0\0\xff\xff\xff\x7f", 8)},
      {"negative where length", std::string("\0\0\0\0\xff\xff\xff\xff", 8)},
  };
  for (const Case &c : cases) {
    SocketPair pair;
    pair.send_from_far(c.wire);
    SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
    VL_SQL_CONSTRUCT got{};
    EXPECT_EQ(SO_read_construct(io, &got), -1) << c.name;
    EXPECT_EQ(got.tables, nullptr) << c.name;
    SO_destroy(io);
  }
}

/* A writer refuses what the reader of its own form would refuse, so the
 * failure is local instead of a broken stream at the peer. */
TEST(ConstructValues, TableNameLongerThanItsSlotIsNotSent)
{
  std::string longest(VLS_CONSTRUCT_TABLE_SLOT - 1, 't');
  std::string too_long(VLS_CONSTRUCT_TABLE_SLOT, 't');
  for (const Codec &codec : codecs) {
    for (std::string *name : {&longest, &too_long}) {
      SocketPair pair;
      char *tables[] = {name->data()};
      VL_SQL_CONSTRUCT sent{1, tables, nullptr};
      const bool fits = name == &longest;
      ASSERT_EQ(codec.write(pair, &sent), fits ? 0 : -1) << codec.name;
      if (!fits)
        continue;
      VL_SQL_CONSTRUCT got{};
      ASSERT_EQ(codec.read(pair, &got), 0) << codec.name;
      EXPECT_EQ(got.tables[0], longest) << codec.name;
      release(got);
    }
  }
}

TEST(ConstructValues, InputDescriptorsRoundTrip)
{
  const VL_INPUT_DESC descs[] = {{1, 4}, {5, 255}};
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  ASSERT_EQ(XDR_write_input_desc(out, 2, descs), 0);
  ASSERT_EQ(XDR_write_input_desc(out, 0, nullptr), 0);
  ASSERT_EQ(XDR_flush(out), 0);
  int16_t count = 0;
  VL_INPUT_DESC *got = nullptr;
  ASSERT_EQ(XDR_read_input_desc(in, &count, &got), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(got[1].size, 255);
  std::free(got);
  ASSERT_EQ(XDR_read_input_desc(in, &count, &got), 0);
  EXPECT_EQ(got, nullptr);
  XDR_destroy(out, 0);
  XDR_destroy(in, 0);

  SO_IO *so_out = SO_create(&pair.near, 0, 0, nullptr);
  SO_IO *so_in = SO_create(&pair.far, 0, 0, nullptr);
  ASSERT_EQ(SO_write_input_desc(so_out, 2, descs), 0);
  ASSERT_EQ(SO_read_input_desc(so_in, &count, &got), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(got[0].vlm_type, 1);
  std::free(got);
  SO_destroy(so_out);
  SO_destroy(so_in);
}

} // namespace

namespace
{

TEST(ConstructValues, ThreeZeroWhereClauseTravelsAsFourByteCharacters)
{
  char clause[] = "a=1";
  VL_SQL_CONSTRUCT sent{0, nullptr, clause};
  SocketPair pair;
  XDR *out = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  ASSERT_EQ(XDR_write_construct_30(out, &sent), 0);
  ASSERT_EQ(XDR_flush(out), 0);
  // Record mark, table count, length 4, then four characters of 4 bytes.
  EXPECT_EQ(pair.at_far(), 4 + 4 + 4 + 16);
  XDR *in = XDR_create(&pair.far, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  VL_SQL_CONSTRUCT got{};
  ASSERT_EQ(XDR_read_construct_30(in, &got), 0);
  EXPECT_STREQ(got.where, "a=1");
  std::free(got.where);
  XDR_destroy(out, 0);
  XDR_destroy(in, 0);
}

} // namespace

} // namespace construct_values_test
