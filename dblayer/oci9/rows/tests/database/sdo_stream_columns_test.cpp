// The annotation and CAD companion columns an SDO layer's writes add, and
// the geometry indicators of a bind row.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_layers/sdo_type_forms.h"
#include "query/sdo_stream_columns.h"
#include "rows/values/row_write_release.h"

namespace vlmdb::test
{
namespace
{

class SdoStreamColumns : public ::testing::Test
{
protected:
  void SetUp() override
  {
    instance.log = log.get();
    instance.open_test_user();
    ASSERT_EQ(DB_stream_init(&stream, instance.get(), test_user(), "sdo", VL_STREAM_SPEC{}), 0);
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    stream->layer = &layer;
  }
  void TearDown() override
  {
    db_row_write_release(stream);
    stream->layer = nullptr;
    DB_stream_free(stream);
    std::free(stream);
  }
  std::string extended() const
  {
    std::string out;
    const DB_ANNO_COMPANIONS &c = stream->companions;
    for (int16_t i = 0; i < c.extended_count; ++i)
      out += std::string(c.extended_names[i]) + " ";
    return out;
  }

  CapturedLog log;
  Instance instance;
  VL_LAYERINFO layer{};
  DB_STREAM *stream = nullptr;
};

TEST_F(SdoStreamColumns, CompanionsFollowTheNamesOfAnAnnotationOrCadLayer)
{
  const struct {
    const char *what;
    int32_t eflags;
    std::vector<const char *> names;
    int32_t shape; // its position; -1 none
    const char *extended;
    int32_t cad, text;
  } cases[] = {
      {"annotation",
       0x00200000,
       {"NAME", "parcels.shape"},
       1,
       "NAME parcels.shape VL_ANNO_CAD_DATA VL_ANNO_TEXT ",
       2,
       3},
      {"CAD", 0x00400000, {"SHAPE"}, 0, "SHAPE VL_ANNO_CAD_DATA ", 1, -1},
      {"companions unwanted", 0x00200020, {"SHAPE"}, 0, "", 0, -1},
      {"companions named", 0x00400000, {"SHAPE", "vl_anno_cad_data"}, 0, "", 1, -1},
      {"no shape column", 0x00200000, {"NAME"}, -1, "", 0, -1},
  };
  for (const auto &c : cases) {
    db_row_write_release(stream);
    layer.eflags = c.eflags;
    stream->sdo.on = 0;
    std::vector<char *> names;
    for (const char *name : c.names)
      names.push_back(const_cast<char *>(name));
    ASSERT_EQ(db_sqltype_set_annocad_info(stream, names.data(), static_cast<int32_t>(names.size())),
              0)
        << c.what;
    EXPECT_EQ(extended(), c.extended) << c.what;
    EXPECT_EQ(stream->companions.on, c.extended[0] ? 1 : 0) << c.what;
    EXPECT_EQ(stream->companions.cad_index, c.cad) << c.what;
    EXPECT_EQ(stream->companions.text_index, c.text) << c.what;
    EXPECT_EQ(stream->sdo.on, c.shape >= 0 ? 1 : 0) << c.what;
    EXPECT_EQ(stream->sdo.column, c.shape) << c.what;
  }
  stream->layer = nullptr;
  EXPECT_EQ(db_sqltype_set_annocad_info(stream, nullptr, 0), -65);
}

TEST_F(SdoStreamColumns, AnIndicatorOutsideTheBindRowsIsRefused)
{
  EXPECT_EQ(db_sqltype_set_indicator(stream, -1, 0), -66); // no bind rows yet
  EXPECT_EQ(db_sqltype_set_indicator(stream, 1, 0), -66);
}

} // namespace
} // namespace vlmdb::test

namespace vlmdb::test
{
namespace
{

TEST_F(SdoStreamColumns, APointLayerUpdatesThroughThePointForm)
{
  const struct {
    int32_t eflags;
    int32_t point_form;
  } cases[] = {{0x2, 1}, {0x2 | 0x00080000, 0}, {0x10, 0}, {0x1 | 0x2, 0}};
  for (const auto &c : cases) {
    layer.eflags = c.eflags;
    std::string text = "UPDATE t SET shape = ";
    ASSERT_EQ(db_sqltype_add_update_stmt(stream, &text), 0);
    EXPECT_EQ(stream->sdo.point_form, c.point_form) << c.eflags;
    EXPECT_EQ(text, std::string("UPDATE t SET shape = ") +
                        (c.point_form ? "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL)"
                                      : "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,"
                                        ":ordinates1)"))
        << c.eflags;
  }
}

TEST(SdoTypeNames, GeometryAndTopologyColumnsAreSpatial)
{
  const struct {
    const char *owner, *type;
    int32_t spatial;
  } cases[] = {{"MDSYS", "SDO_GEOMETRY", 1}, {"mdsys", "sdo_geometry", 1},
               {"", "SDO_TOPO_GEOMETRY", 1}, {"MDSYS", "SDO_TOPO_GEOMETRY", 1},
               {"", "SDO_GEOMETRY", 0},      {"SCOTT", "SDO_GEOMETRY", 0}};
  for (const auto &c : cases) {
    DB_PARAM_DESC column{};
    std::snprintf(column.schema_name, sizeof column.schema_name, "%s", c.owner);
    std::snprintf(column.type_name, sizeof column.type_name, "%s", c.type);
    EXPECT_EQ(db_is_dbmstype_Spatial_type(column), c.spatial) << c.owner << "." << c.type;
  }
}

} // namespace
} // namespace vlmdb::test
