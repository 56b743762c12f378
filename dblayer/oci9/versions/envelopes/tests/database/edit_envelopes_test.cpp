// Extents of edit streams: a row's by its row id on a statement kept in the
// stream, a new shape's, an update's rows widened by the new shape, and a
// deleted row's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "layers/tests/database/parcels_layer_fixture.h"
#include "versions/envelopes/edit_envelopes.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class EditEnvelopesTest : public ParcelsLayer
{
protected:
  void SetUp() override
  {
    ParcelsLayer::SetUp();
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "edit", VL_STREAM_SPEC{}), 0);
    stream->layer = layer();
    add_parcel(1, 5, 10, 20, 30, 40);
    add_parcel(3, 7, 100, 100, 200, 300);
  }
  void TearDown() override
  {
    stream->row_values.columns = nullptr;
    stream->row_values.column_count = 0;
    db_stream_destroy(stream);
  }
  // A row of one shape column, its shape given or null.
  void shape_row(const GkShape *shape)
  {
    stream->row_values.columns = &column;
    stream->row_values.column_count = 1;
    stream->row_values.shape_column = -1;
    values[0] = const_cast<GkShape *>(shape);
    indicators[0] = shape ? 0 : 1;
  }

  DB_STREAM *stream = nullptr;
  VL_COLUMN_DEF column{"SHAPE", VL_SHAPE_TYPE, 0, 0, 1, 3};
  void *values[1]{};
  int16_t indicators[1]{};
};

TEST_F(EditEnvelopesTest, RowEnvelopesRunTheStatementKeptInTheStream)
{
  const std::string table = std::string(test_user()) + ".PARCELS";
  char *tables[] = {const_cast<char *>(table.c_str())};
  std::string where = table + ".PARCEL_ID = :a1";
  const VL_SQL_CONSTRUCT by_id{1, tables, where.data()};
  VL_ENVELOPE envelope{};
  ASSERT_EQ(DB_layer_calculate_row_envelope(stream, stream->layer, &by_id, 0, 1, &envelope,
                                            nullptr, nullptr),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(envelope.minx, 10);
  EXPECT_EQ(envelope.maxy, 40);
  OCIStmt *prepared = stream->row_envelope.statement.stmt;
  ASSERT_EQ(DB_layer_calculate_row_envelope(stream, stream->layer, &by_id, 0, 3, &envelope,
                                            nullptr, nullptr),
            0);
  EXPECT_EQ(stream->row_envelope.statement.stmt, prepared);
  EXPECT_EQ(envelope.minx, 100);
  EXPECT_EQ(envelope.maxy, 300);

  // Another clause gets a statement of its own.
  std::string by_pop = table + ".POP = :a1";
  const VL_SQL_CONSTRUCT other{1, tables, by_pop.data()};
  ASSERT_EQ(DB_layer_calculate_row_envelope(stream, stream->layer, &other, 0, 10, &envelope,
                                            nullptr, nullptr),
            0);
  EXPECT_EQ(envelope.minx, 10);

  // The row update's envelope of the stored row.
  GkShape shape{};
  shape_row(&shape);
  const int32_t id = 3;
  int32_t layer_id = 0;
  ASSERT_EQ(DB_envelope_get_rows_update(stream, indicators, &id, "PARCEL_ID", values, &envelope,
                                        &layer_id),
            0);
  EXPECT_EQ(envelope.maxx, 200);
  EXPECT_EQ(layer_id, 12);
  EXPECT_EQ(stream->current_shape, &shape);
  EXPECT_EQ(DB_envelope_get_rows_update(stream, indicators, &id, "PARCEL_ID; --", values,
                                        &envelope, &layer_id),
            -66);
}

TEST_F(EditEnvelopesTest, NewShapesWidenTheFoundExtent)
{
  // Plane 10..30 x 20..40 is 10000..30000 x 20000..40000 in system units.
  GkShape shape{};
  shape.envelope = {50000, 5000, 60000, 6000};
  const VL_ENVELOPE found{10, 20, 30, 40};
  const VL_ENVELOPE nothing{9223372036854775808.0, 9223372036854775808.0, 0, 0};
  const GkSysEnvelope untouched{1, 2, 3, 4};
  struct Case {
    const char *name;
    VL_ENVELOPE stored;
    const GkShape *shape;
    GkSysEnvelope expected;
  } cases[] = {
      {"nothing found, no shape", nothing, nullptr, untouched},
      {"nothing found, a shape", nothing, &shape, shape.envelope},
      {"found, no shape", found, nullptr, {10000, 20000, 30000, 40000}},
      {"found, a shape", found, &shape, {10000, 5000, 60000, 40000}},
  };
  for (const Case &k : cases) {
    shape_row(k.shape);
    GkSysEnvelope out = untouched;
    ASSERT_EQ(DB_envelope_readjust(stream, indicators, values, &k.stored, &out), 0) << k.name;
    EXPECT_EQ(out.minx, k.expected.minx) << k.name;
    EXPECT_EQ(out.miny, k.expected.miny) << k.name;
    EXPECT_EQ(out.maxx, k.expected.maxx) << k.name;
    EXPECT_EQ(out.maxy, k.expected.maxy) << k.name;
  }

  // An insert's null shape and a stream without a shape column leave the
  // result alone.
  int32_t layer_id = -1;
  GkSysEnvelope out = untouched;
  shape_row(nullptr);
  EXPECT_EQ(DB_envelope_get_insert(stream, indicators, values, &out, &layer_id), 0);
  EXPECT_EQ(layer_id, -1);
  shape_row(&shape);
  stream->row_values.column_count = 0;
  EXPECT_EQ(DB_envelope_get_insert(stream, indicators, values, &out, &layer_id), 0);
  EXPECT_EQ(DB_envelope_get_update(stream, indicators, values, &out, &layer_id), 0);
  EXPECT_EQ(out.minx, 1);
  shape_row(&shape);
  EXPECT_EQ(DB_envelope_get_insert(stream, indicators, values, &out, &layer_id), 0);
  EXPECT_EQ(out.maxx, 60000);
  EXPECT_EQ(layer_id, 12);
}

TEST_F(EditEnvelopesTest, UpdatesTakeTheRowsOfTheirClause)
{
  GkShape shape{};
  shape.envelope = {0, 0, 1000, 1000};
  stream->update_where = strdup("pop = 30");
  shape_row(&shape);
  GkSysEnvelope out{1, 2, 3, 4};
  int32_t layer_id = -1;
  ASSERT_EQ(DB_envelope_get_update(stream, indicators, values, &out, &layer_id), 0)
      << c->error.err_msg1;
  EXPECT_EQ(out.minx, 0);
  EXPECT_EQ(out.maxy, 300000);
  EXPECT_EQ(layer_id, 12);

  // No rows and a null shape: nothing set.
  std::free(stream->update_where);
  stream->update_where = strdup("pop = 99");
  shape_row(nullptr);
  out = {1, 2, 3, 4};
  layer_id = -1;
  ASSERT_EQ(DB_envelope_get_update(stream, indicators, values, &out, &layer_id), 0);
  EXPECT_EQ(out.minx, 1);
  EXPECT_EQ(layer_id, -1);
}

TEST_F(EditEnvelopesTest, DeletedRowsById)
{
  VL_REGINFO reg{};
  reg.reg_id = 5;
  std::snprintf(reg.owner, sizeof reg.owner, "%s", test_user());
  std::snprintf(reg.table_name, sizeof reg.table_name, "PARCELS");
  std::snprintf(reg.rowid_column, sizeof reg.rowid_column, "PARCEL_ID");
  reg.flags = 0x3;
  GkSysEnvelope out{1, 2, 3, 4};
  int32_t layer_id = -1;
  ASSERT_EQ(DB_envelope_get_delete_by_id(stream, &reg, 3, &out, &layer_id), 0)
      << c->error.err_msg1;
  EXPECT_EQ(out.minx, 100000);
  EXPECT_EQ(out.maxy, 300000);
  EXPECT_EQ(layer_id, 12);
  out = {1, 2, 3, 4};
  layer_id = -1;
  EXPECT_EQ(DB_envelope_get_delete_by_id(stream, &reg, 2, &out, &layer_id), -22);
  EXPECT_EQ(out.minx, 1);
  EXPECT_EQ(layer_id, -1);
}

} // namespace
} // namespace vlmdb::test
