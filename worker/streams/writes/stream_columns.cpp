// The target columns of a stream's insert or update: the named columns of
// the table's description, in the order named, with their layers.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "main/server_connection.h"
#include "streams/queries/query_setup.h"
#include "streams/stream_pool.h"
#include "streams/writes/row_writes.h"
#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_dblayers.h"
#include "vlm_dbtables.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoSuchColumn = -38;

// The column part of a name that may be qualified with its table.
const char *bare_column(const char *name)
{
  const char *dot = std::strrchr(name, '.');
  return dot ? dot + 1 : name;
}

void drop_columns(Server_Stream *stream)
{
  std::free(stream->column_layers);
  stream->column_layers = nullptr;
  std::free(stream->column_flags);
  stream->column_flags = nullptr;
  std::free(stream->xml_column_ids);
  stream->xml_column_ids = nullptr;
  VLS_free_row_pointers(&stream->row);
  if (!stream->plugin.ssa_described)
    std::free(stream->row.columns);
  stream->row.columns = nullptr;
  stream->row.num_columns = 0;
}

// Picks the named columns out of the table's description.
VL_ERROR_CODE pick_columns(const VL_COLUMN_DEF *described, int16_t described_count, int16_t count,
                           char **names, VL_COLUMN_DEF *picked)
{
  for (int16_t i = 0; i < count; ++i) {
    const char *wanted = names[i] ? bare_column(names[i]) : "";
    int16_t k = 0;
    while (k < described_count && strcasecmp(described[k].column_name, wanted) != 0)
      ++k;
    if (k == described_count)
      return kNoSuchColumn;
    picked[i] = described[k];
  }
  return 0;
}

// The layer of each shape column; its flags in the column flags, and an
// annotation record on the value of an annotation layer's column.
VL_ERROR_CODE attach_layers(Server_Stream *stream, const char *table)
{
  Server_Connection *conn = stream->connection;
  Row_Pointers &row = stream->row;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    VL_LAYERINFO *layer = nullptr;
    const VL_ERROR_CODE status =
        DB_layer_get_info_by_table_name(conn->dbms, stream->dbms_stream, table,
                                        row.columns[i].column_name, conn->user_name, &layer);
    if (status != 0)
      return stream_dbms_failure(stream, status);
    stream->column_layers[i] = layer;
    stream->column_flags[i] = layer->eflags;
    if ((layer->eflags & VL_ENTITY_ANNOTATION) == 0)
      continue;
    auto *shape = static_cast<VL_SHAPE *>(row.storage[i]);
    if (!shape->anno) {
      shape->anno = static_cast<VL_ANNO *>(std::calloc(1, sizeof(VL_ANNO)));
      if (!shape->anno)
        return kNoMemory;
      VLS_initialize_anno(shape->anno);
    }
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE S_setup_stream_columns(Server_Stream *stream, const char *table,
                                                int16_t count, char **names, int32_t last_is_row_id)
{
  drop_columns(stream);
  if (count < 1)
    return -66;
  Server_Connection *conn = stream->connection;
  const VL_REGINFO *registration = stream->registration_id != 0 ? &stream->registration : nullptr;
  int16_t described_count = 0;
  VL_COLUMN_DEF *described = nullptr;
  VL_ERROR_CODE status =
      DB_table_describe(conn->dbms, table, registration, &described_count, &described);
  if (status != 0) {
    std::free(described);
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  }
  const int16_t named = last_is_row_id ? static_cast<int16_t>(count - 1) : count;
  auto *columns = static_cast<VL_COLUMN_DEF *>(std::calloc(count, sizeof(VL_COLUMN_DEF)));
  if (!columns) {
    std::free(described);
    return kNoMemory;
  }
  status = pick_columns(described, described_count, named, names, columns);
  std::free(described);
  if (status != 0) {
    std::free(columns);
    return status;
  }
  if (last_is_row_id) {
    VL_COLUMN_DEF &id = columns[count - 1];
    std::snprintf(id.column_name, sizeof id.column_name, "%s",
                  names[count - 1] ? names[count - 1] : "");
    id.vlm_type = VL_INT32_TYPE;
    id.size = 4;
    id.row_id_type = 3;
  }
  stream->row.columns = columns;
  stream->row.num_columns = count;
  stream_get_buffers(stream, 1);
  status = VLS_allocate_row_pointers(&stream->row, 0);
  if (status != 0) {
    drop_columns(stream);
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  }
  stream->column_flags = static_cast<int32_t *>(std::calloc(count, sizeof(int32_t)));
  stream->column_layers = static_cast<VL_LAYERINFO **>(std::calloc(count, sizeof(VL_LAYERINFO *)));
  if (!stream->column_flags || !stream->column_layers) {
    drop_columns(stream);
    return kNoMemory;
  }
  if ((status = attach_layers(stream, table)) == 0)
    status = S_setup_xml_columns(stream, table);
  if (status != 0)
    drop_columns(stream);
  return status;
}

extern "C" VL_ERROR_CODE S_refuse_raster_columns(const Server_Stream *stream)
{
  for (int16_t i = 0; i < stream->row.num_columns; ++i)
    if (stream->row.columns[i].vlm_type == VL_RASTER_TYPE)
      return -83;
  return 0;
}
