// Automatic logging and row locks of the rows an update touches, taken in
// by queries before the rows are written.
#include <new>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "logfiles/query_fills.h"
#include "rows/updates/update_texts.h"
#include "versions/row_locks.h"
#include "vlm_dblog.h"
#include "vlm_row.h"

namespace
{

bool row_locks_apply(const DB_STREAM *stream)
{
  const DB_ROW_LOCK_STATE &locks = stream->row_locks;
  return locks.on && locks.initialised &&
         (locks.actions & (DB_ROW_LOCK_ADD | DB_ROW_LOCK_REMOVE)) != 0;
}

int32_t logfile_flags(const DB_STREAM *stream)
{
  return stream->auto_log.loginfo.flags;
}

// The fill of the log file; the where clause's ":i<n>" parameters are bound
// as integers (-114 for a parameter of another type).
int32_t fill_logfile(DB_STREAM *stream, const char *tables, const char *where)
{
  DB_INSTANCE *instance = stream->instance;
  const VL_LOG descriptor = stream->auto_log.descriptor;
  const int32_t count = stream->input_bind_count > 0 ? stream->parameter_count : 0;
  if (count == 0)
    return db_log_add_user_ids_by_query(instance, descriptor, nullptr, nullptr, tables, where);
  std::vector<std::string> names;
  std::vector<const char *> name_pointers;
  std::vector<int32_t> values;
  for (int32_t p = 0; p < count; ++p) {
    const int32_t type = stream->parameter_descs[p].vlm_type;
    const void *value = stream->parameter_values[p];
    if (type == VL_INT16_TYPE)
      values.push_back(*static_cast<const int16_t *>(value));
    else if (type == VL_INT32_TYPE)
      values.push_back(*static_cast<const int32_t *>(value));
    else
      return -114;
    names.push_back(":i" + std::to_string(p + 1));
  }
  for (const std::string &name : names)
    name_pointers.push_back(name.c_str());
  return db_log_add_user_ids_by_bound_query(instance, descriptor, nullptr, nullptr, tables, where,
                                            static_cast<int16_t>(count), name_pointers.data(),
                                            values.data());
}

// The query fill when logging applies, then the row locks; the status of
// the last call.
int32_t log_and_lock(DB_STREAM *stream, bool logging, const std::string &tables,
                     const std::string &where)
{
  const bool locking = row_locks_apply(stream);
  if (!logging && !locking)
    return 0;
  const char *table_list = tables.empty() ? nullptr : tables.c_str();
  const char *condition = where.empty() ? nullptr : where.c_str();
  int32_t status = 0;
  if (logging) {
    status = fill_logfile(stream, table_list, condition);
  }
  if (locking) {
    status = (stream->row_locks.actions & DB_ROW_LOCK_ADD)
                 ? db_row_lock_add_by_query(stream, nullptr, table_list, condition)
                 : DB_row_lock_remove_by_query(stream, nullptr, -1, nullptr, nullptr, table_list,
                                               condition);
  }
  return status;
}

std::string where_clause(const DB_STREAM *stream)
{
  return stream->update_where ? stream->update_where : "";
}

// "t, F s": the layer table and its feature table aliased by the spatial
// column.
std::string joined_tables(const DB_STREAM *stream)
{
  return db_update_layer_table_name(stream) + ", " + db_update_feature_table_name(stream) + " " +
         stream->spatial_column;
}

// "t.s = s.k" (with `outer`, the feature side optional).
std::string feature_join(const DB_STREAM *stream, bool outer)
{
  const std::string s = stream->spatial_column;
  return db_update_layer_table_name(stream) + "." + s + " = " + s + "." +
         db_update_feature_key(stream) + (outer ? "(+)" : "");
}

std::string and_where(const DB_STREAM *stream, std::string condition)
{
  if (db_update_has_where(stream))
    condition += std::string(" AND (") + stream->update_where + ")";
  return condition;
}

template <typename Body> int32_t guarded(const DB_STREAM *stream, Body body)
{
  if (!db_update_names_are_plain(stream))
    return -66;
  try {
    return body();
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

} // namespace

int32_t S_log_lock_update_rows(DB_STREAM *stream, int32_t join)
{
  const bool logging = stream->auto_log.on && (logfile_flags(stream) & DB_LOG_TABLE_TARGET);
  if (!logging && !row_locks_apply(stream))
    return 0;
  return guarded(stream, [&] {
    if (!join)
      return log_and_lock(stream, logging, "", where_clause(stream));
    return log_and_lock(stream, logging, joined_tables(stream),
                        and_where(stream, feature_join(stream, false)));
  });
}

int32_t S_log_lock_existing_features(DB_STREAM *stream)
{
  const bool logging = stream->auto_log.on != 0;
  if (!logging && !row_locks_apply(stream))
    return 0;
  return guarded(stream, [&] {
    return log_and_lock(stream, logging, joined_tables(stream),
                        and_where(stream, feature_join(stream, false) + " "));
  });
}

int32_t S_log_lock_non_existent_features(DB_STREAM *stream, int32_t join)
{
  const bool logging = stream->auto_log.on && !(logfile_flags(stream) & DB_LOG_LAYER_TARGET);
  if (!logging && !row_locks_apply(stream))
    return 0;
  return guarded(stream, [&] {
    const std::string null_shape =
        db_update_layer_table_name(stream) + "." + stream->spatial_column + " IS NULL";
    if (!join)
      return log_and_lock(stream, logging, "", and_where(stream, null_shape));
    return log_and_lock(stream, logging, joined_tables(stream),
                        and_where(stream, feature_join(stream, true) + " AND " + null_shape));
  });
}
