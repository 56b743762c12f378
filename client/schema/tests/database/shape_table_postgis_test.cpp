// Window searches of a shape table against PostGIS: random points, lines
// and polygons stored in the table and in a PostGIS table; for each window
// the table's search, the relation test over every shape, and ST_Intersects
// through SQL find the same ids.
#include <libpq-fe.h>

#include "vlm_connection.h"
#include "vlm_coordref_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_shape_relate_api.h"
#include "vlm_shape_table_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace shape_table_postgis_test
{
namespace
{

constexpr double kUnits = 1000;

struct ShapeFree {
  void operator()(VL_SHAPE *shape) const
  {
    VL_shape_free(shape);
  }
};
using Shape = std::unique_ptr<VL_SHAPE, ShapeFree>;

class ShapeTablePostgis : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(VL_coordref_create(&coordref_), 0);
    ASSERT_EQ(VL_coordref_set_xy(coordref_, 0, 0, kUnits), 0);
    const VL_ENVELOPE extent{1, 1, 1001, 1001};
    ASSERT_EQ(VL_stable_create(&extent, coordref_, &table_), 0);
    pg_ = PQconnectdb("");
    ASSERT_EQ(PQstatus(pg_), CONNECTION_OK) << PQerrorMessage(pg_);
    exec("SET client_min_messages = warning");
    exec("CREATE EXTENSION IF NOT EXISTS postgis");
    exec("CREATE TEMPORARY TABLE shapes (id integer PRIMARY KEY, geom geometry)");
  }
  void TearDown() override
  {
    PQfinish(pg_);
    VL_stable_free(table_);
    VL_coordref_free(coordref_);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
  }
  void exec(const std::string &sql)
  {
    PGresult *result = PQexec(pg_, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    ASSERT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << sql << ": " << PQerrorMessage(pg_);
  }
  Shape from_text(const std::string &text)
  {
    VL_SHAPE *shape = nullptr;
    EXPECT_EQ(VL_shape_create(coordref_, &shape), 0);
    EXPECT_EQ(VL_shape_generate_from_text(text.c_str(), shape), 0) << text;
    return Shape(shape);
  }
  std::set<int32_t> postgis_ids(const std::string &window)
  {
    const char *params[] = {window.c_str()};
    PGresult *result = PQexecParams(
        pg_, "SELECT id FROM shapes WHERE ST_Intersects(geom, ST_GeomFromText($1))", 1, nullptr,
        params, nullptr, nullptr, 0);
    std::set<int32_t> ids;
    EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(pg_);
    for (int row = 0; row < PQntuples(result); ++row)
      ids.insert(std::atoi(PQgetvalue(result, row, 0)));
    PQclear(result);
    return ids;
  }
  VL_CONNECTION *connection_ = nullptr;
  VL_COORDREF *coordref_ = nullptr;
  VL_STABLE *table_ = nullptr;
  PGconn *pg_ = nullptr;
};

std::string number(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::round(value * kUnits) / kUnits);
  return text;
}

std::string pair(double x, double y)
{
  return number(x) + " " + number(y);
}

int32_t collect(void *argument, VL_SHAPE *, int32_t id, void *, int16_t, int32_t *)
{
  static_cast<std::set<int32_t> *>(argument)->insert(id);
  return 1;
}

TEST_F(ShapeTablePostgis, WindowsFindWhatStIntersectsFinds)
{
  std::mt19937 random(132);
  std::uniform_real_distribution<double> place(20, 950);
  std::uniform_real_distribution<double> reach(0.5, 30);
  std::vector<Shape> shapes;
  for (int32_t id = 1; id <= 400; ++id) {
    const double x = place(random);
    const double y = place(random);
    std::string text;
    if (id % 3 == 0)
      text = "POINT (" + pair(x, y) + ")";
    else if (id % 3 == 1)
      text = "POLYGON ((" + pair(x, y) + ", " + pair(x + reach(random), y) + ", " +
             pair(x + reach(random), y + reach(random)) + ", " + pair(x, y + reach(random)) +
             ", " + pair(x, y) + "))";
    else
      text = "LINESTRING (" + pair(x, y) + ", " + pair(x + reach(random), y + reach(random)) +
             ", " + pair(x + reach(random), y - reach(random) / 2) + ")";
    shapes.push_back(from_text(text));
    ASSERT_EQ(VL_stable_add_shape(table_, shapes.back().get(), id, nullptr), 0);
    exec("INSERT INTO shapes VALUES (" + std::to_string(id) + ", ST_GeomFromText('" + text + "'))");
  }
  exec("CREATE INDEX ON shapes USING gist (geom)");

  for (int round = 0; round < 12; ++round) {
    const double x = place(random);
    const double y = place(random);
    const double w = 4 * reach(random);
    const double h = 4 * reach(random);
    const std::string text = "POLYGON ((" + pair(x, y) + ", " + pair(x + w, y) + ", " +
                             pair(x + w, y + h) + ", " + pair(x, y + h) + ", " + pair(x, y) + "))";
    Shape window = from_text(text);
    VL_FILTER filter{};
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = window.get();
    filter.method = 6; // boundaries touch or interiors meet
    filter.truth = 1;
    std::set<int32_t> searched;
    ASSERT_EQ(VL_stable_search(table_, 1, &filter, collect, &searched), 0);
    std::set<int32_t> tested;
    for (size_t i = 0; i < shapes.size(); ++i)
      if (!VL_shape_is_disjoint(window.get(), shapes[i].get()))
        tested.insert(static_cast<int32_t>(i + 1));
    const std::set<int32_t> expected = postgis_ids(text);
    EXPECT_EQ(searched, expected) << text;
    EXPECT_EQ(tested, expected) << text;
  }
}

} // namespace
} // namespace shape_table_postgis_test
