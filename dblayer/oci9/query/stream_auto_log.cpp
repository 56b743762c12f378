#include "query/stream_auto_log.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"

namespace
{

constexpr int32_t kMultiversioned = 0x8;

void auto_log_off(DB_STREAM *stream)
{
  stream->auto_log.on = 0;
  stream->auto_log.descriptor = 0;
}

void forget_row_id_position(DB_STREAM *stream)
{
  stream->row_id_position = -1;
  stream->added_row_id_column = 0;
}

// The stream reads the adds table of the log file's multiversioned table:
// same owner, the stream's table "A<registration id>".
bool reads_adds_table(const DB_STREAM *stream, const VL_LOGINFO &loginfo, const char *owner)
{
  if ((loginfo.registration.flags & kMultiversioned) == 0 ||
      std::strcmp(stream->layer_owner, owner) != 0) {
    return false;
  }
  char adds[DB_TABLE_NAME_SIZE];
  db_make_adds_table_name(loginfo.registration.reg_id, nullptr, adds);
  return std::strcmp(stream->layer_table, adds) == 0;
}

void take_table(DB_STREAM *stream, const char *owner, const char *table)
{
  std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", owner);
  std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", table);
}

// Whether a stream without a layer may log rows of the log file's table.
bool table_compatible(DB_STREAM *stream, const VL_LOGINFO &loginfo, const char *owner,
                      const char *table)
{
  if (stream->num_tables > 0) {
    for (int32_t t = 0; t < stream->num_tables; ++t) {
      if (db_equal_table_names(stream->instance, stream->tables[t], owner, table)) {
        take_table(stream, owner, table);
        return true;
      }
    }
    return false;
  }
  if (stream->layer_table[0] == '\0') {
    take_table(stream, owner, table);
    return true;
  }
  if (std::strcmp(stream->layer_owner, owner) == 0 && std::strcmp(stream->layer_table, table) == 0)
    return true;
  return reads_adds_table(stream, loginfo, owner);
}

} // namespace

int32_t db_verify_layer_compatibility(DB_STREAM *stream, const VL_LAYERINFO *layer)
{
  if (stream->num_tables > 0) {
    for (int32_t t = 0; t < stream->num_tables; ++t) {
      if (db_equal_table_names(stream->instance, stream->tables[t], layer->owner, layer->table))
        return (layer->eflags & DB_LAYER_LOAD_ONLY) ? -77 : 0;
    }
    return -24;
  }
  if (stream->layer_table[0] == '\0')
    return 0;
  return std::strcmp(stream->layer_owner, layer->owner) == 0 &&
                 std::strcmp(stream->layer_table, layer->table) == 0
             ? 0
             : -24;
}

int32_t DB_stream_set_auto_log(DB_STREAM *stream, VL_LOG descriptor)
{
  DB_INSTANCE *instance = stream->instance;
  auto_log_off(stream);
  if (stream->layer && (stream->layer->eflags & DB_LAYER_STORAGE_TOPOLOGY))
    forget_row_id_position(stream);

  VL_LOGINFO loginfo{};
  if (int32_t status = DB_log_get_by_fdes(instance, descriptor, &loginfo); status != 0)
    return status;
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, loginfo.table_name, instance->user_name, nullptr, owner, table);

  VL_LAYERINFO *layer = nullptr;
  if (loginfo.flags & DB_LOG_TABLE_TARGET) {
    int32_t status = DB_layer_get_info_by_table_name(instance, stream, loginfo.table_name, nullptr,
                                                     instance->user_name, &layer);
    if (status == -20)
      layer = nullptr;
    else if (status != 0)
      return status;
  } else if (int32_t status =
                 DB_layer_get_info(instance, stream, DB_LOG_LAYER_ID(&loginfo), &layer);
             status != 0) {
    return status;
  }

  bool compatible;
  if (layer) {
    int32_t status = db_verify_layer_compatibility(stream, layer);
    if (status == 0)
      db_stream_take_layer(stream, layer);
    else if (status == -24 && stream->num_tables == 0 &&
             std::strcmp(stream->layer_owner, layer->owner) == 0)
      status = reads_adds_table(stream, loginfo, layer->owner) ? 0 : -24;
    if (status == -77)
      return -77;
    compatible = status == 0;
  } else {
    compatible = table_compatible(stream, loginfo, owner, table);
  }
  if (!compatible)
    return -24;
  stream->auto_log.loginfo = loginfo;
  stream->auto_log.descriptor = descriptor;
  stream->auto_log.on = 1;
  return 0;
}

int32_t db_stream_attach_logfile(DB_STREAM *stream, VL_LOG descriptor)
{
  auto_log_off(stream);
  forget_row_id_position(stream);
  stream->auto_log.loginfo = VL_LOGINFO{};
  if (int32_t status = DB_log_get_by_fdes(stream->instance, descriptor, &stream->auto_log.loginfo);
      status != 0) {
    return status;
  }
  stream->auto_log.descriptor = descriptor;
  stream->auto_log.on = 1;
  return 0;
}
