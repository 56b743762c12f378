// The select list of SQL prepared on a stream, described into the stream's
// attribute fetch.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "core/describe/describe.h"
#include "core/ora_errors.h"
#include "vlm_dblog.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "query/query_fetch.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"

namespace
{

bool same_name(const char *a, const char *b)
{
  return std::strlen(a) == std::strlen(b) && strcasecmp(a, b) == 0;
}

// Row-id kinds from the registration; the row-id position from it, or from
// the auto-log's registration when the log needs row ids.
void mark_row_ids(DB_STREAM *stream, const VL_REGINFO *registration, DB_QUERY_FETCH *fetch)
{
  const bool row_ids = registration && (registration->flags & DB_REG_ROW_ID);
  stream->row_id_position = -1;
  for (int16_t i = 0; i < fetch->count; ++i) {
    VL_COLUMN_DEF &column = fetch->columns[i];
    column.row_id_type = 3;
    if (row_ids && same_name(column.column_name, registration->rowid_column)) {
      column.row_id_type = registration->flags & DB_REG_SYSTEM_ROW_ID ? 1 : 2;
      stream->row_id_position = i;
    }
  }
  if (stream->row_id_position >= 0 || !stream->auto_log.on ||
      !(stream->auto_log.loginfo.flags & DB_LOG_TABLE_TARGET)) {
    return;
  }
  for (int16_t i = 0; i < fetch->count; ++i) {
    if (fetch->columns[i].vlm_type == VL_COLUMN_INT32 &&
        same_name(fetch->columns[i].column_name,
                  stream->auto_log.loginfo.registration.rowid_column)) {
      stream->row_id_position = i;
      return;
    }
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_describe_sql(DB_STREAM *stream, const VL_REGINFO *registration,
                                                int16_t *count, VL_COLUMN_DEF **columns,
                                                VL_LAYERINFO ***layers)
{
  DB_INSTANCE *instance = stream->instance;
  db_clear_vlm_error(instance);
  DB_stream_clear_xerr(stream);
  *count = 0;
  *columns = nullptr;
  if (layers)
    *layers = nullptr;
  stream->column_count = 0;

  int32_t described = 0;
  VL_COLUMN_DEF *definitions = nullptr;
  int32_t *sizes = nullptr, *types = nullptr;
  int32_t status = db_describe_select(instance, stream, &stream->attribute, &described,
                                      &definitions, &sizes, &types);
  if (status == -112) {
    described = 0; // a statement that returns no rows
  } else if (status != 0) {
    return status;
  }
  if (described > INT16_MAX) {
    std::free(definitions);
    std::free(sizes);
    std::free(types);
    return -55;
  }
  status = db_query_fetch_set_columns(stream, static_cast<int16_t>(described), definitions, sizes,
                                      types);
  if (status != 0)
    return status;
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  mark_row_ids(stream, registration, fetch);
  if (layers && fetch->count > 0) {
    *layers = static_cast<VL_LAYERINFO **>(std::calloc(fetch->count, sizeof(VL_LAYERINFO *)));
    if (!*layers)
      return -12;
  }
  stream->column_count = fetch->count;
  *count = fetch->count;
  *columns = fetch->columns;
  return 0;
}
