// The column values of a stream's UPDATE bound as ":a1", ":a2"...
#include <string>

#include "core/stream/stream.h"
#include "rows/updates/update_statement.h"
#include "rows/values/row_values.h"
#include "vlm_row.h"

namespace
{

template <typename Writes> int32_t bind_values(DB_STREAM *stream, Writes writes)
{
  DB_ROW_VALUES &values = stream->row_values;
  DB_SDA *statement = &stream->update.statement;
  for (int32_t k = 0; k < values.column_count; ++k) {
    const VL_COLUMN_DEF &column = values.columns[k];
    if (db_update_is_lob_type(column.vlm_type) || !writes(k, column.vlm_type))
      continue;
    const std::string name = ":a" + std::to_string(k + 1);
    if (int32_t status = S_bind_column(stream, statement, name.c_str(), &column, values.slots[k],
                                       &values.indicators[k], &values.lengths[k], 0, nullptr);
        status != 0) {
      return status;
    }
  }
  return 0;
}

} // namespace

bool db_update_writes_xml(const DB_STREAM *stream, const int32_t *xml_flags, int32_t k)
{
  const DB_STREAM_UPDATE &update = stream->update;
  if (update.xml_count == 0 || !xml_flags)
    return false;
  for (int32_t x = 0; x < update.xml_count; ++x) {
    if (update.xml_columns[x].column_index == k)
      return xml_flags[x] != 0;
  }
  return true;
}

int32_t S_bind_update_values(DB_STREAM *stream, int32_t include_shape, const int32_t *xml_flags)
{
  return bind_values(stream, [&](int32_t k, int32_t type) {
    if (type == VL_SHAPE_TYPE)
      return include_shape && !stream->sdo.on;
    if (type == VL_XML_TYPE)
      return db_update_writes_xml(stream, xml_flags, k);
    return true;
  });
}

int32_t db_bind_update_values_all(DB_STREAM *stream)
{
  return bind_values(
      stream, [&](int32_t, int32_t type) { return type != VL_SHAPE_TYPE || !stream->sdo.on; });
}
