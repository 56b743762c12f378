#include "vlm_query_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(QueryInfoInit, EmptiesFieldsFromLogfileOnAndKeepsTheRest)
{
  VL_QUERYINFO info;
  std::memset(&info, 0x5a, sizeof info);
  std::memcpy(info.tag, "QuE", 4);
  VLS_initialize_queryinfo(&info);
  EXPECT_STREQ(info.tag, "QuE");
  EXPECT_EQ(info.query_type, VL_QUERYTYPE_JSFA);
  EXPECT_EQ(info.select_info.num_columns, 0x5a5a5a5a);
  EXPECT_NE(info.orderby, nullptr);
  EXPECT_EQ(info.logfile, nullptr);
  EXPECT_EQ(info.num_columns, 0);
  EXPECT_EQ(info.construct, nullptr);
  EXPECT_EQ(info.num_params, 0);
  EXPECT_EQ(info.doc_prop_columns, nullptr);
  VLS_initialize_queryinfo(nullptr);
}

} // namespace

#include "vlm_native_values.h"
#include "vlm_query_values.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include "transport/tests/socket_pair.h"

#include <cstdlib>
#include <string>

namespace query_info_values_test
{

namespace
{

/* One end of a socket pair in either encoding. */
struct End {
  virtual ~End() = default;
  virtual int write_info(int32_t release, const VL_QUERYINFO *info) = 0;
  virtual int read_info(int32_t release, VL_QUERYINFO *info) = 0;
  virtual int write_index(int16_t count, const VL_INDEX_DEF *defs) = 0;
  virtual int read_index(int16_t *count, VL_INDEX_DEF **defs) = 0;
  virtual int write_long(int32_t value) = 0;
  virtual int read_long(int32_t *value) = 0;
};

struct NativeEnd : End {
  SO_IO *io;
  explicit NativeEnd(int *fd) : io(SO_create(fd, 0, 0, nullptr)) {}
  ~NativeEnd() override
  {
    SO_destroy(io);
  }
  int write_info(int32_t r, const VL_QUERYINFO *i) override
  {
    return SO_write_query_info(io, r, i);
  }
  int read_info(int32_t r, VL_QUERYINFO *i) override
  {
    return SO_read_query_info(io, r, i);
  }
  int write_index(int16_t n, const VL_INDEX_DEF *d) override
  {
    return SO_write_index_def(io, n, d);
  }
  int read_index(int16_t *n, VL_INDEX_DEF **d) override
  {
    return SO_read_index_def(io, n, d);
  }
  int write_long(int32_t v) override
  {
    return SO_write_long(io, v);
  }
  int read_long(int32_t *v) override
  {
    return SO_read_long(io, v);
  }
};

struct XdrEnd : End {
  XDR *x;
  explicit XdrEnd(int *fd) : x(XDR_create(fd, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)) {}
  ~XdrEnd() override
  {
    XDR_destroy(x, 1);
  }
  int write_info(int32_t r, const VL_QUERYINFO *i) override
  {
    return XDR_write_query_info(x, r, i);
  }
  int read_info(int32_t r, VL_QUERYINFO *i) override
  {
    return XDR_read_query_info(x, r, i);
  }
  int write_index(int16_t n, const VL_INDEX_DEF *d) override
  {
    return XDR_write_index_def(x, n, d);
  }
  int read_index(int16_t *n, VL_INDEX_DEF **d) override
  {
    return XDR_read_index_def(x, n, d);
  }
  int write_long(int32_t v) override
  {
    return XDR_write_long(x, v) == 0 && XDR_flush(x) == 0 ? 0 : -1;
  }
  int read_long(int32_t *v) override
  {
    return XDR_read_long(x, v);
  }
};

template <typename T> std::unique_ptr<End> end_of(int *fd)
{
  return std::make_unique<T>(fd);
}
using MakeEnd = std::unique_ptr<End> (*)(int *);
const std::pair<const char *, MakeEnd> encodings[] = {{"native", end_of<NativeEnd>},
                                                      {"xdr", end_of<XdrEnd>}};

struct SampleInfo {
  char c1[8] = "NAME", c2[8] = "SHAPE";
  char *columns[2] = {c1, c2};
  char t1[8] = "PARCELS";
  char *tables[1] = {t1};
  char where[16] = "AREA > 10";
  VL_SQL_CONSTRUCT construct{1, tables, where};
  char by[16] = " ORDER BY NAME";
  char h1[8] = "FIRST";
  char *hints[1] = {h1};
  char log[8] = "LOG7";
  char x1[16] = "/doc[@a=1]", xt[8] = "DOCS", xc[8] = "XCOL";
  char *xexprs[1] = {x1}, *xtables[1] = {xt}, *xcolumns[1] = {xc};
  VL_INPUT_DESC descs[2] = {{1, 4}, {5, 64}};
  VL_QUERYINFO info{};
  SampleInfo()
  {
    std::memcpy(info.tag, "QuE", 4);
    info.num_columns = 2;
    info.columns = columns;
    info.construct = &construct;
    info.query_type = 3;
    info.by_clause = by;
    info.num_hints = 1;
    info.hints = hints;
    info.logfile = log;
    info.entity_type = 0x14;
    info.num_xpath_exprs = 1;
    info.xpath_exprs = xexprs;
    info.xpath_tables = xtables;
    info.xpath_columns = xcolumns;
    info.num_params = 2;
    info.param_descs = descs;
  }
};

TEST(QueryInfoValues, ReleaseDecidesXPathAndParameterMarkers)
{
  struct Case {
    int32_t release;
    bool xpath;
    bool params;
  };
  const Case cases[] = {
      {88999, false, false}, {89000, true, true}, {89999, true, true}, {90000, true, true}};
  SampleInfo sample;
  for (const auto &[name, make] : encodings)
    for (const Case &c : cases) {
      SocketPair pair;
      auto out = make(&pair.near);
      auto in = make(&pair.far);
      ASSERT_EQ(out->write_info(c.release, &sample.info), 0) << name << c.release;
      ASSERT_EQ(out->write_long(777), 0);
      VL_QUERYINFO got{};
      ASSERT_EQ(in->read_info(c.release, &got), 0) << name << c.release;
      int32_t after = 0;
      ASSERT_EQ(in->read_long(&after), 0) << name << c.release;
      EXPECT_EQ(after, 777) << name << " stream out of step at " << c.release;
      ASSERT_EQ(got.num_columns, 2);
      EXPECT_STREQ(got.columns[1], "SHAPE");
      ASSERT_NE(got.construct, nullptr);
      EXPECT_STREQ(got.construct->tables[0], "PARCELS");
      EXPECT_STREQ(got.construct->where, "AREA > 10");
      EXPECT_EQ(got.query_type, 3);
      EXPECT_STREQ(got.by_clause, " ORDER BY NAME");
      ASSERT_EQ(got.num_hints, 1);
      EXPECT_STREQ(got.hints[0], "FIRST");
      EXPECT_STREQ(got.logfile, "LOG7");
      EXPECT_EQ(got.entity_type, 0x14);
      EXPECT_EQ(got.num_xpath_exprs, c.xpath ? 1 : 0) << name << c.release;
      if (c.xpath) {
        EXPECT_STREQ(got.xpath_exprs[0], "/doc[@a=1]");
        EXPECT_STREQ(got.xpath_tables[0], "DOCS");
        EXPECT_STREQ(got.xpath_columns[0], "XCOL");
      }
      EXPECT_EQ(got.num_params, c.params ? 2 : 0) << name << c.release;
      if (c.params) {
        EXPECT_EQ(got.param_descs[1].size, 64);
      }
      VLS_free_queryinfo_wire_fields(&got);
      EXPECT_EQ(got.columns, nullptr);
    }
}

TEST(QueryInfoValues, NullRecordTravelsEmptyAndNullDestinationIsRefused)
{
  for (const auto &[name, make] : encodings) {
    SocketPair pair;
    auto out = make(&pair.near);
    auto in = make(&pair.far);
    ASSERT_EQ(out->write_info(90000, nullptr), 0);
    ASSERT_EQ(out->write_long(1), 0);
    VL_QUERYINFO got{};
    ASSERT_EQ(in->read_info(90000, &got), 0) << name;
    EXPECT_EQ(got.num_columns, 0);
    EXPECT_EQ(got.columns, nullptr);
    ASSERT_NE(got.construct, nullptr);
    EXPECT_EQ(got.construct->where, nullptr);
    EXPECT_EQ(got.by_clause, nullptr);
    EXPECT_EQ(got.param_descs, nullptr);
    VLS_free_queryinfo_wire_fields(&got);
    EXPECT_EQ(in->read_info(90000, nullptr), -259) << name;
  }
}

TEST(QueryInfoValues, OutOfBoundPeerValuesFailWithoutLeftovers)
{
  auto le = [](int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); };
  struct Case {
    const char *name;
    std::string wire;
  };
  const Case cases[] = {
      {"column count", le(VLS_QUERYINFO_MAX_COLUMNS + 1)},
      {"column longer than its row", le(1) + le(300) + std::string(300, 'c')},
      {"construct table count", le(0) + le(0x7fffffff)},
      {"by clause length", le(0) + le(0) + le(0) + le(4) + le(-2)},
      {"hint count", le(0) + le(0) + le(0) + le(4) + le(0) + le(VLS_QUERYINFO_MAX_HINTS + 1)},
      {"xpath table longer than its block", le(0) + le(0) + le(0) + le(4) + le(0) + le(0) + le(0) +
                                                le(0) + le(1) + le(2) + "x" + std::string(1, '\0') +
                                                le(300) + std::string(300, 't')},
      {"truncated after the columns", le(1) + le(2) + "a" + std::string(1, '\0')},
  };
  for (const Case &c : cases) {
    SocketPair pair;
    pair.send_from_far(c.wire);
    pair.close_far();
    SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
    VL_QUERYINFO got{};
    EXPECT_EQ(SO_read_query_info(io, 90000, &got), -1) << c.name;
    EXPECT_EQ(got.columns, nullptr) << c.name;
    EXPECT_EQ(got.construct, nullptr) << c.name;
    EXPECT_EQ(got.xpath_tables, nullptr) << c.name;
    SO_destroy(io);
  }
}

TEST(IndexDefValues, RoundTripWithAndWithoutColumns)
{
  char a[] = "OWNER", b[] = "PARCEL_NO";
  char *names[] = {a, b};
  int32_t ascending[] = {1, 0};
  VL_INDEX_DEF defs[2]{};
  defs[0].num_columns = 2;
  defs[0].column_names = names;
  defs[0].ascending = ascending;
  std::memcpy(defs[0].index_name, "PARCEL_IX", 10);
  defs[0].unique = 1;
  std::memcpy(defs[1].index_name, "EMPTY_IX", 9);
  for (const auto &[name, make] : encodings) {
    SocketPair pair;
    auto out = make(&pair.near);
    auto in = make(&pair.far);
    ASSERT_EQ(out->write_index(2, defs), 0);
    ASSERT_EQ(out->write_long(5), 0);
    int16_t count = 0;
    VL_INDEX_DEF *got = nullptr;
    ASSERT_EQ(in->read_index(&count, &got), 0) << name;
    ASSERT_EQ(count, 2);
    EXPECT_EQ(got[0].num_columns, 2);
    EXPECT_STREQ(got[0].column_names[1], "PARCEL_NO");
    EXPECT_EQ(got[0].ascending[0], 1);
    EXPECT_EQ(got[0].ascending[1], 0);
    EXPECT_STREQ(got[0].index_name, "PARCEL_IX");
    EXPECT_EQ(got[0].unique, 1);
    EXPECT_EQ(got[1].column_names, nullptr);
    EXPECT_EQ(got[1].ascending, nullptr);
    EXPECT_STREQ(got[1].index_name, "EMPTY_IX");
    int32_t after = 0;
    ASSERT_EQ(in->read_long(&after), 0);
    EXPECT_EQ(after, 5) << name;
    VLS_free_index_defs(count, got);
  }
}

TEST(IndexDefValues, ColumnNameLongerThanItsSlotFails)
{
  std::string wire("\1\0\1\0", 4);
  int32_t length = 40;
  wire += std::string(reinterpret_cast<const char *>(&length), 4) + std::string(40, 'n');
  SocketPair pair;
  pair.send_from_far(wire);
  SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
  int16_t count = 0;
  VL_INDEX_DEF *got = nullptr;
  EXPECT_EQ(SO_read_index_def(io, &count, &got), -1);
  EXPECT_EQ(got, nullptr);
  SO_destroy(io);
}

} // namespace

} // namespace query_info_values_test
