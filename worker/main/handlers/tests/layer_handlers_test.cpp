// Layer requests with scripted operations.
#include <gtest/gtest.h>

#include <cstring>

#include "gk_coordref.h"
#include "handler_harness.h"
#include "main/handlers/layer_operations.h"
#include "vlm_channel_records.h"

namespace layer_handlers_test
{

namespace
{

using handler_test::Harness;

uint32_t layer_slots = 0;
uint32_t slots(SM_SERVER *, SM_INFO_CODE code)
{
  EXPECT_EQ(code, SM_INFO_MAX_LAYER_ID);
  return layer_slots;
}
time_t changed_at(Server_Connection *)
{
  return 1700000000;
}

VL_ERROR_CODE resolved(DB_INSTANCE *, const char *table, const char *column, int32_t attribute,
                       char *name)
{
  if (std::strcmp(table, "ROADS") != 0)
    return -20;
  std::snprintf(name, DB_SHAPE_ATTRIBUTE_NAME_SIZE, "%s.%d", column, attribute);
  return 0;
}

class LayerRequests : public ::testing::Test
{
protected:
  void TearDown() override
  {
    SV_layer_operations = SV_layer_operations_default;
  }
  Harness h;
};

TEST_F(LayerRequests, LastChangeOfLayersTravelsInTheStatusPlaceAlone)
{
  SV_layer_operations.shared_info = slots;
  SV_layer_operations.layers_change_stamp = changed_at;
  const struct {
    uint32_t slots;
    int32_t answer;
  } cases[] = {{0, 0}, {3, 1700000000}};
  for (const auto &c : cases) {
    layer_slots = c.slots;
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(75), 0);
    EXPECT_EQ(h.read_long(), c.answer);
    h.expect_next_command(43);
    EXPECT_EQ(h.waiting(), 0);
  }
}

TEST_F(LayerRequests, ShapeAttributeNamesAreFourteenEmptyTexts)
{
  EXPECT_EQ(h.run(74), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 0); // kind
  EXPECT_EQ(h.read_long(), 14);
  for (int i = 0; i < 14; ++i) {
    char *name = nullptr;
    ASSERT_EQ(CH_read_dynamic_string(h.client, &name), 0);
    EXPECT_TRUE(name == nullptr || name[0] == '\0');
    std::free(name);
  }
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(LayerRequests, ResolvedAttributeNameFollowsItsStatus)
{
  SV_layer_operations.shape_attr_name_resolve = resolved;
  ASSERT_EQ(CH_write_string(h.client, "ROADS"), 0);
  ASSERT_EQ(CH_write_string(h.client, "SHAPE"), 0);
  ASSERT_EQ(CH_write_long(h.client, 2), 0);
  EXPECT_EQ(h.run(165), 0);
  EXPECT_EQ(h.read_long(), 0);
  char *name = nullptr;
  ASSERT_EQ(CH_read_dynamic_string(h.client, &name), 0);
  EXPECT_STREQ(name, "SHAPE.2");
  std::free(name);

  ASSERT_EQ(CH_write_string(h.client, "LAKES"), 0);
  ASSERT_EQ(CH_write_string(h.client, "SHAPE"), 0);
  ASSERT_EQ(CH_write_long(h.client, 2), 0);
  EXPECT_EQ(h.run(165), -20);
  EXPECT_EQ(h.read_long(), -20);
  EXPECT_EQ(h.waiting(), 0);
}

// 6 reads an id, 7 a table and a column; an unknown layer is the status
// alone.
// Look-ups that find no layer, after checking what the request carried.
VL_ERROR_CODE no_layer_by_id(Server_Connection *, int32_t layer_id, VL_LAYERINFO *)
{
  EXPECT_EQ(layer_id, 12);
  return -83;
}
VL_ERROR_CODE no_layer_by_name(Server_Connection *, const char *table, const char *column,
                               VL_LAYERINFO *)
{
  EXPECT_STREQ(table, "ROADS");
  EXPECT_STREQ(column, "SHAPE");
  return -83;
}

TEST_F(LayerRequests, LookUpsByIdAndByNameShareOneBody)
{
  SV_layer_operations.get_info = no_layer_by_id;
  SV_layer_operations.get_info_by_table_name = no_layer_by_name;
  ASSERT_EQ(CH_write_long(h.client, 12), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(6), -83);
  EXPECT_EQ(h.read_long(), -83);
  h.expect_next_command(43);

  ASSERT_EQ(CH_write_string(h.client, "ROADS"), 0);
  ASSERT_EQ(CH_write_string(h.client, "SHAPE"), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(7), -83);
  EXPECT_EQ(h.read_long(), -83);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(LayerRequests, LayerRecordsAndEnvelopesAreReadWholeBeforeMinus83)
{
  SV_layer_operations.alter = [](Server_Connection *, VL_LAYERINFO *layer, int32_t from_client) {
    return std::strcmp(layer->table, "ROADS") == 0 && from_client == 1 ? -83 : -1;
  };
  SV_layer_operations.calculate_envelope = [](Server_Connection *, const char *table,
                                              const char *, int32_t, VL_SQL_CONSTRUCT *construct,
                                              VL_ENVELOPE *, double *, double *) {
    return std::strcmp(table, "ROADS") == 0 && std::strcmp(construct->where, "ID > 3") == 0 ? -83
                                                                                            : -1;
  };
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  std::strcpy(layer.table, "ROADS");
  std::strcpy(layer.spatial_column, "SHAPE");
  layer.coordref = coordref;
  ASSERT_EQ(CH_write_layer(h.client, &layer), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(5), -83);
  EXPECT_EQ(h.read_long(), -83);
  h.expect_next_command(43);
  GkCoordRefFree(coordref);

  VL_SQL_CONSTRUCT construct{};
  char table[] = "ROADS";
  char *tables[] = {table};
  construct.num_tables = 1;
  construct.tables = tables;
  construct.where = const_cast<char *>("ID > 3");
  ASSERT_EQ(CH_write_string(h.client, "ROADS"), 0);
  ASSERT_EQ(CH_write_string(h.client, "SHAPE"), 0);
  ASSERT_EQ(CH_write_long(h.client, 0), 0);
  ASSERT_EQ(CH_write_construct(h.client, &construct), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(35), -83);
  EXPECT_EQ(h.read_long(), -83);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace

} // namespace layer_handlers_test
