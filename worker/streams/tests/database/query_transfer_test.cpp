// Queries through the public interface: a table the client makes and fills
// with its own statements, read back through the listener and a worker on
// the live cluster, its rows in buffers and its large object in pieces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "client_statements.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"

namespace query_transfer_test
{
namespace
{

constexpr int32_t kRows = 40;
constexpr int32_t kBlobRow = 7;
constexpr int32_t kBlobBytes = 150000;
constexpr int32_t kLongNameRow = 9;
constexpr int32_t kLongName = 3000;

// The large object of kBlobRow: byte i is i % 251.
std::vector<unsigned char> blob_bytes()
{
  std::vector<unsigned char> bytes(kBlobBytes);
  for (int32_t i = 0; i < kBlobBytes; ++i)
    bytes[i] = static_cast<unsigned char>(i % 251);
  return bytes;
}

std::string name_of(int32_t id)
{
  return id == kLongNameRow ? std::string(kLongName, 'x') : "row " + std::to_string(id);
}

class QueryTransfer : public hub_test::SocketSession
{
protected:
  void SetUp() override
  {
    SocketSession::SetUp();
    if (HasFatalFailure())
      return;
    open_stream();
    static bool made = false;
    if (!made) {
      make_table();
      made = true;
    }
  }

  VL_ERROR_CODE statement(const std::string &sql)
  {
    return stream_test::client_statement(conn, sql);
  }

  void make_table()
  {
    ASSERT_EQ(statement("CREATE TABLE qt_rows (id INTEGER, name VARCHAR2(4000), bin BLOB)"), 0);
    for (int32_t id = 1; id <= kRows; ++id)
      ASSERT_EQ(statement("INSERT INTO qt_rows (id, name) VALUES (" + std::to_string(id) + ", '" +
                          name_of(id) + "')"),
                0);
    const std::string table = stream_test::client_table("qt_rows");
    ASSERT_EQ(worker_test::worker_database->superuser(
                  "UPDATE " + table +
                  " SET bin = (SELECT decode(string_agg(lpad(to_hex(g % 251), 2, '0'), '' ORDER "
                  "BY g), 'hex') FROM generate_series(0, " +
                  std::to_string(kBlobBytes - 1) + ") g) WHERE id = " + std::to_string(kBlobRow)),
              "");
  }

  VL_ERROR_CODE query(const char *where)
  {
    char id[] = "id", name[] = "name", bin[] = "bin";
    char *columns[] = {id, name, bin};
    char table[] = "qt_rows";
    char *tables[] = {table};
    std::string clause = where;
    VL_SQL_CONSTRUCT construct{1, tables, clause.data()};
    return VL_stream_query(stream, 3, columns, &construct);
  }

  // The stream's last error, for failure messages.
  std::string error()
  {
    VL_ERROR e{};
    VL_stream_get_ext_error(stream, &e);
    return std::to_string(e.ext_error) + " " + e.err_msg1 + " " + e.err_msg2;
  }

  // Every row of the table through buffers of the given sizes.
  void transfer_all_rows(const VL_STREAM_SPEC &settings, int32_t min_size, int32_t max_size)
  {
    VL_STREAM_SPEC sizes{};
    sizes.min_size = min_size;
    sizes.max_size = max_size;
    sizes.min_objects = 2;
    sizes.stream_pool_size = settings.stream_pool_size;
    ASSERT_EQ(VL_connection_set_stream_spec(conn, &sizes), 0);
    VL_stream_free(stream);
    ASSERT_EQ(VL_stream_create(conn, &stream), 0);

    ASSERT_EQ(query("id > 0"), 0) << error();
    int16_t count = 0;
    ASSERT_EQ(VL_stream_num_result_columns(stream, &count), 0);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(VL_stream_execute(stream), 0);
    const std::vector<unsigned char> expected = blob_bytes();
    std::vector<bool> seen(kRows + 1, false);
    int32_t rows = 0;
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(stream)) == 0) {
      ++rows;
      int32_t id = 0;
      ASSERT_EQ(VL_stream_get_integer(stream, 1, &id), 0);
      ASSERT_TRUE(id >= 1 && id <= kRows && !seen[id]) << id;
      seen[id] = true;
      std::string name(kLongName + 1, '\0');
      ASSERT_EQ(VL_stream_get_string(stream, 2, name.data()), 0);
      EXPECT_STREQ(name.c_str(), name_of(id).c_str());
      VL_BLOB_INFO blob{};
      const VL_ERROR_CODE got = VL_stream_get_blob(stream, 3, &blob);
      if (id == kBlobRow) {
        ASSERT_EQ(got, 0);
        ASSERT_EQ(blob.blob_length, kBlobBytes);
        EXPECT_EQ(std::memcmp(blob.blob_buffer, expected.data(), kBlobBytes), 0);
      } else {
        EXPECT_NE(got, 0) << id; // null
      }
      std::free(blob.blob_buffer);
    }
    EXPECT_EQ(status, -4);
    EXPECT_EQ(rows, kRows);
  }
};

TEST_F(QueryTransfer, RowsLongValuesAndLargeObjectsArriveWhole)
{
  VL_STREAM_SPEC settings{};
  ASSERT_EQ(VL_connection_get_stream_spec(conn, &settings), 0);
  struct Sizes {
    const char *name;
    int32_t min_size, max_size;
  };
  // Small buffers: the first is cut early, the long name does not fit any,
  // the large object follows its row. Large ones: the large object's pieces
  // are read straight into the row's buffer.
  const Sizes cases[] = {{"small buffers", 256, 2048}, {"large buffers", 65536, 1048576}};
  for (const Sizes &sizes : cases) {
    SCOPED_TRACE(sizes.name);
    transfer_all_rows(settings, sizes.min_size, sizes.max_size);
  }
  ASSERT_EQ(VL_connection_set_stream_spec(conn, &settings), 0);
}

TEST_F(QueryTransfer, AQueryWithoutMatchEndsAtOnce)
{
  ASSERT_EQ(query("id < 0"), 0) << error();
  ASSERT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  // The stream serves the next query.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(query("id = 3"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  EXPECT_EQ(VL_stream_fetch(stream), -4);
}

TEST_F(QueryTransfer, StatementsCommitWithoutResultColumns)
{
  ASSERT_EQ(statement("UPDATE qt_rows SET name = 'renamed' WHERE id = 40"), 0);
  ASSERT_EQ(query("id = 40"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  char name[32] = "";
  ASSERT_EQ(VL_stream_get_string(stream, 2, name), 0);
  EXPECT_STREQ(name, "renamed");
  ASSERT_EQ(statement("UPDATE qt_rows SET name = 'row 40' WHERE id = 40"), 0);
}

TEST_F(QueryTransfer, UserClausesAndNamesCannotCarryStatements)
{
  EXPECT_EQ(query("id = 1; DELETE FROM qt_rows"), -66);
  char id[] = "id";
  char *columns[] = {id};
  char table[] = "qt_rows; DROP TABLE qt_rows";
  char *tables[] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  EXPECT_NE(VL_stream_query(stream, 1, columns, &construct), 0);
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(*) FROM information_schema.tables WHERE table_name = 'qt_rows'"),
            "1");
}

// A point on a plain reference.
struct PointFilter {
  VL_SHAPE *shape = nullptr;
  VL_FILTER filter{};
  explicit PointFilter(int32_t truth)
  {
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    GkCoordRefSetXY(coordref, 0, 0, 1000);
    VL_shape_create(coordref, &shape);
    GkCoordRefFree(coordref);
    const VL_POINT point{1, 1};
    GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry);
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = shape;
    filter.method = 7;
    filter.truth = truth;
  }
  ~PointFilter()
  {
    VL_shape_free(shape);
  }
};

TEST_F(QueryTransfer, SpatialFiltersFollowTheSearchOrder)
{
  // No filter must hold: no search, which search order 2 refuses; order 3
  // goes on to the filters' layer, which a filter must name.
  PointFilter must_not(0);
  EXPECT_EQ(VL_stream_set_spatial_constraints(stream, 2, 0, 1, &must_not.filter), -127);
  EXPECT_EQ(VL_stream_set_spatial_constraints(stream, 3, 0, 1, &must_not.filter), -17);
  // A row-id filter takes the shape of a layer's row: a table without a
  // layer has none (-20), and the stream keeps going without filters.
  VL_FILTER by_id{};
  by_id.filter_type = VL_ID_FILTER;
  by_id.filter.id = 1;
  std::strcpy(by_id.id_table, "qt_rows");
  by_id.truth = 1;
  EXPECT_EQ(VL_stream_set_spatial_constraints(stream, 2, 0, 1, &by_id), -20);
  ASSERT_EQ(query("id = 2"), 0) << error();
  ASSERT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(VL_stream_fetch(stream), 0);
}

} // namespace
} // namespace query_transfer_test
