// Exported geometries as PostGIS reads them through the stand-in's
// mdsys.sdo_postgis: the same points as the source shape, exterior rings
// counter-clockwise and holes clockwise. The stand-in converts points,
// line strings, arc strings and rings of straight edges and rectangles; it
// refuses compound elements and circles, which the element tables of the
// other tests cover. The bounding box a spatial index keeps of a stored
// long line is made in one pass over its ordinates. The test login's set-up installs
// mdsys in the program's database; the checks read it through libpq.
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "acceptance_shapes.h"
#include "core/tests/database/db_test_login.h"
#include "layers/sdo_geometry/densify.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "sdo_fixture.h"

namespace sdo_test
{
namespace
{

struct ConnectionClose {
  void operator()(PGconn *connection) const
  {
    PQfinish(connection);
  }
};
struct ResultClear {
  void operator()(PGresult *result) const
  {
    PQclear(result);
  }
};
using Connection = std::unique_ptr<PGconn, ConnectionClose>;
using Result = std::unique_ptr<PGresult, ResultClear>;

std::string number_array(const std::vector<double> &values)
{
  std::string text = "{";
  for (const double value : values) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", value);
    text += (text.size() > 1 ? "," : "") + std::string(number);
  }
  return text + "}";
}

// What PostGIS makes of a record, beside a shape given as text.
struct PostgisView {
  std::string text; // ST_AsText of the conversion
  bool equal;       // the same point set as the expected text
  bool oriented;    // polygons: exteriors counter-clockwise, holes clockwise
  double distance;  // Hausdorff distance to the expected text
};

class PostgisCheck : public ::testing::Test
{
protected:
  void SetUp() override
  {
    connection_.reset(PQconnectdb(""));
    ASSERT_EQ(PQstatus(connection_.get()), CONNECTION_OK) << PQerrorMessage(connection_.get());
  }

  PostgisView view(const sdoGEOMETRY *record, const std::string &expected)
  {
    std::vector<double> elements;
    for (int32_t i = 0; i < record->element_count; ++i) {
      elements.push_back(record->elements[i].offset);
      elements.push_back(record->elements[i].etype);
      elements.push_back(record->elements[i].interpretation);
    }
    const std::string gtype = std::to_string(record->gtype), info = number_array(elements),
                      ordinates = number_array(std::vector<double>(
                          record->ordinates, record->ordinates + record->ordinate_count));
    const char *values[] = {gtype.c_str(), info.c_str(), ordinates.c_str(), expected.c_str()};
    const Result result(PQexecParams(
        connection_.get(),
        "SELECT postgis.ST_AsText(g), postgis.ST_Equals(g, e), "
        "       postgis.ST_IsPolygonCCW(g) OR postgis.ST_Dimension(g) < 2, "
        "       postgis.ST_HausdorffDistance(g, e) "
        "  FROM (SELECT postgis.ST_CollectionHomogenize(mdsys.sdo_postgis(mdsys.sdo_geometry("
        "               $1::numeric, NULL, NULL::mdsys.sdo_point_type,"
        "               $2::numeric[]::mdsys.sdo_elem_info_array,"
        "               $3::numeric[]::mdsys.sdo_ordinate_array))) AS g,"
        "               postgis.ST_Force2D(postgis.ST_GeomFromText($4)) AS e) shapes",
        4, nullptr, values, nullptr, nullptr, 0));
    EXPECT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << PQerrorMessage(connection_.get());
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
      return {};
    return {PQgetvalue(result.get(), 0, 0), PQgetvalue(result.get(), 0, 1)[0] == 't',
            PQgetvalue(result.get(), 0, 2)[0] == 't', std::stod(PQgetvalue(result.get(), 0, 3))};
  }

  Connection connection_;
};

Record export_bytes(const Bytes &buffer, bool layer_z, bool layer_m, bool rectangle = false)
{
  int32_t status = 0;
  return Record(ExportToSDOGeometry(buffer.data(), static_cast<int32_t>(buffer.size()), layer_z,
                                    layer_m, rectangle, &status));
}

// Shapes read from text by the geometry library, exported, and compared
// with PostGIS's reading of the same text.
TEST_F(PostgisCheck, ShapesFromText)
{
  const struct {
    const char *text;
    bool layer_z, layer_m;
  } cases[] = {
      {"POINT (1 2)", false, false},
      {"POINT ZM (1 2 3 4)", true, true},
      {"MULTIPOINT ((0 0), (1 1), (3 2))", false, false},
      {"LINESTRING (0 0, 1 1, 2 0)", false, false},
      {"LINESTRING M (0 0 1, 1 1 2, 2 0 3)", false, true},
      {"MULTILINESTRING Z ((0 0 1, 1 1 2), (5 5 3, 6 6 4, 7 5 5))", true, false},
      {"POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 1 2, 2 2, 2 1, 1 1))", false, false},
      {"POLYGON Z ((0 0 1, 4 0 2, 4 4 3, 0 4 4, 0 0 1))", true, false},
      {"MULTIPOLYGON (((0 0, 1 0, 1 1, 0 1, 0 0)), ((5 5, 6 5, 6 6, 5 6, 5 5), "
       "(5.2 5.2, 5.2 5.8, 5.8 5.8, 5.8 5.2, 5.2 5.2)))",
       false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const Shape source = shape_from_text(c.text);
    const Record record = export_bytes(binary_of(source.get()), c.layer_z, c.layer_m);
    ASSERT_NE(record, nullptr);
    const PostgisView seen = view(record.get(), c.text);
    EXPECT_TRUE(seen.equal) << seen.text;
    EXPECT_TRUE(seen.oriented) << seen.text;
  }
}

// The acceptance shapes the stand-in converts, against the shapes their
// buffers hold.
TEST_F(PostgisCheck, AcceptanceShapes)
{
  const struct {
    const char *name;
    const char *expected;
  } cases[] = {
      {"point", "POINT (3 4)"},
      {"point-2d-in-z-layer", "POINT (3 4)"},
      {"point-zm", "POINT (3 4)"},
      {"multipoint-z", "MULTIPOINT ((0 0), (1 1), (2 0))"},
      {"line", "LINESTRING (0 0, 1 1, 2 0)"},
      {"two-part-line", "MULTILINESTRING ((0 0, 1 1), (5 5, 6 6))"},
      {"line-zm", "LINESTRING (0 0, 1 0)"},
      {"area", "POLYGON ((0 0, 0 4, 4 4, 4 0, 0 0))"},
      {"area-with-hole", "POLYGON ((0 0, 0 4, 4 4, 4 0, 0 0), (1 1, 2 1, 2 2, 1 2, 1 1))"},
      {"two-areas", "MULTIPOLYGON (((0 0, 0 1, 1 1, 1 0, 0 0)), ((5 5, 5 6, 6 6, 6 5, 5 5)))"},
      {"window-across-range", "POLYGON ((-170 -90, -170 90, 170 90, 170 -90, -170 -90))"},
  };
  const std::vector<AcceptanceShape> shapes = acceptance_shapes();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto shape = std::find_if(shapes.begin(), shapes.end(),
                                    [&](const AcceptanceShape &s) { return s.name == c.name; });
    ASSERT_NE(shape, shapes.end());
    const Record record =
        export_bytes(shape->buffer, shape->layer_z, shape->layer_m, shape->rectangle);
    ASSERT_NE(record, nullptr);
    const PostgisView seen = view(record.get(), c.expected);
    EXPECT_TRUE(seen.equal) << seen.text;
    EXPECT_TRUE(seen.oriented) << seen.text;
  }
}

// The full-circle line's two arc strings, as PostGIS draws them, lie within
// a hundredth of the circle that the shape's arc densifies to.
TEST_F(PostgisCheck, FullCircleLineFollowsItsArc)
{
  const std::vector<AcceptanceShape> shapes = acceptance_shapes();
  const auto shape = std::find_if(shapes.begin(), shapes.end(), [](const AcceptanceShape &s) {
    return s.name == "full-circle-line";
  });
  ASSERT_NE(shape, shapes.end());
  uint8_t *dense = nullptr;
  int32_t size = 0;
  ASSERT_EQ(DensifyOVRAGeometry(shape->buffer.data(), static_cast<int32_t>(shape->buffer.size()),
                                &dense, &size),
            0);
  const Shape circle = shape_of(Bytes(dense, dense + size));
  std::free(dense);
  std::vector<char> text(8192);
  ASSERT_EQ(GkShapeToText(circle.get(), 0, static_cast<int32_t>(text.size()), text.data()),
            GK_SUCCESS);

  const Record record = export_bytes(shape->buffer, false, false);
  ASSERT_NE(record, nullptr);
  const PostgisView seen = view(record.get(), text.data());
  EXPECT_LT(seen.distance, 0.01) << seen.text;
}

// The box of a stored line of 100,000 points, the first and last of them on
// its corners. Each row a search reads without its index has its box made
// again, so the box takes one pass over the stored ordinates: read again for
// each ordinate, they would take hours here.
TEST_F(PostgisCheck, TheBoxOfAStoredLongLineIsMadeInOnePass)
{
  PGconn *connection = connection_.get();
  for (const char *sql :
       {"SET statement_timeout = '60s'", "CREATE TEMP TABLE long_lines (shape mdsys.sdo_geometry)",
        "INSERT INTO long_lines SELECT mdsys.sdo_geometry(2002::numeric, NULL,"
        "    NULL::mdsys.sdo_point_type, '{1,2,1}'::numeric[]::mdsys.sdo_elem_info_array,"
        "    (SELECT array_agg(v ORDER BY i, k) FROM generate_series(0, 99999) AS i,"
        "            LATERAL (VALUES (1, i * 0.5 - 7), (2, i % 9 + 3)) AS o(k, v))"
        "      ::mdsys.sdo_ordinate_array)"}) {
    const Result done(PQexec(connection, sql));
    ASSERT_EQ(PQresultStatus(done.get()), PGRES_COMMAND_OK) << sql << PQerrorMessage(connection);
  }
  const Result result(PQexec(connection, "SELECT mdsys.sdo_box(shape)::text FROM long_lines"));
  ASSERT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << PQerrorMessage(connection);
  EXPECT_EQ(std::string(PQgetvalue(result.get(), 0, 0)), "(49992.5,11),(-7,3)");
}

} // namespace
} // namespace sdo_test
