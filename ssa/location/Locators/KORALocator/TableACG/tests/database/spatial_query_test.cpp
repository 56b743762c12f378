#include "korageo_database.h"

#include "le_shape.h"
#include "le_text.h"
#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

#include <set>

namespace spatial_query_test
{

using korageo_database::column;

const VL_ENVELOPE kExtent = {0, 0, 1000, 1000};

class SpatialQuery : public korageo_database::LocatorDatabase
{
protected:
  void SetUp() override
  {
    LocatorDatabase::SetUp();
    VL_table_delete(connection_, "KG_POINTS");
    const VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE),
                                     column("NAME", VL_STRING_TYPE, 20)};
    ASSERT_EQ(VL_table_create(connection_, "KG_POINTS", 2, columns, nullptr), 0);
    VL_COORDREF *coordref = nullptr;
    ASSERT_NO_FATAL_FAILURE(make_binary_layer("KG_POINTS", kExtent, 0x03, 100, &coordref));
    VL_SHAPE *shape = nullptr;
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
    ASSERT_EQ(VL_stream_create(connection_, &stream), 0);
    char id[] = "ID", name[] = "NAME", spatial[] = "SHAPE";
    char *names[] = {id, name, spatial};
    ASSERT_EQ(VL_stream_insert_table(stream, "KG_POINTS", 3, names), 0);
    const struct {
      int32_t id;
      const char *name;
      VL_POINT where;
    } points[] = {{1, "Mill", {100, 100}}, {2, "Tower", {600, 300}}, {3, "Square", {450, 550}}};
    for (const auto &p : points) {
      ASSERT_EQ(VL_shape_generate_point(1, &p.where, nullptr, nullptr, shape), 0);
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &p.id), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 2, p.name), 0);
      ASSERT_EQ(VL_stream_set_shape(stream, 3, shape), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0);
    }
    VL_stream_free(stream);
    VL_shape_free(shape);
    VL_coordref_free(coordref);
  }
  void TearDown() override
  {
    VL_table_delete(connection_, "KG_POINTS");
    LocatorDatabase::TearDown();
  }
};

TEST_F(SpatialQuery, AWindowFindsThePointsInsideIt)
{
  IQueryEngine *engine = nullptr;
  ASSERT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_VlmQueryEngine,
                                        &IID_IQueryEngine, reinterpret_cast<void **>(&engine)),
            0);
  char table[] = "KG_POINTS";
  char id[] = "KG_POINTS.ID", name[] = "KG_POINTS.NAME", spatial[] = "KG_POINTS.SHAPE";
  char *tables[] = {table};
  char *columns[] = {id, name, spatial};
  ASSERT_EQ(engine->vtbl->init(engine, instance_, 1, tables, 3, columns, 0, nullptr), 0);
  LE_COORDREF *coordref = nullptr;
  ASSERT_EQ(LE_coordref_create(instance_, &coordref), 0);
  int32_t type = 0, has_z = -1, has_measure = -1;
  ASSERT_EQ(engine->vtbl->get_shape_parameters(engine, &type, coordref, &has_z, &has_measure), 0);
  VL_ENVELOPE layer_extent{};
  ASSERT_EQ(LE_coordref_get_xy_envelope(coordref, &layer_extent), 0);
  EXPECT_LE(layer_extent.minx, 0.0); // the layer's coordinate reference
  LE_SHAPE *window = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, coordref, &window), 0);
  const VL_ENVELOPE rectangle = {0, 0, 500, 600};
  ASSERT_EQ(LE_shape_generate_rectangle(&rectangle, window), 0);
  IReverseQE *reverse = nullptr;
  ASSERT_EQ(
      engine->vtbl->query_interface(engine, &IID_IReverseQE, reinterpret_cast<void **>(&reverse)),
      0);
  ASSERT_EQ(reverse->vtbl->select(reverse, window, 0, nullptr), 0) << last_error().first;
  ASSERT_EQ(engine->vtbl->execute(engine), 0);
  std::set<std::string> found;
  while (engine->vtbl->fetch(engine) == 0) {
    char text[21] = "";
    ASSERT_EQ(engine->vtbl->get_string_value(engine, 1, text, sizeof text), 0);
    found.insert(Trim(text));
  }
  EXPECT_EQ(found, (std::set<std::string>{"Mill", "Square"}));
  reverse->vtbl->release(reverse);
  LE_shape_free(window);
  LE_coordref_free(coordref);
  engine->vtbl->release(engine);
}

} // namespace spatial_query_test
