// Adding and removing a stream's row locks: by query, by ids in batches,
// and the flush of the ids a buffered stream collected.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "versions/row_locks.h"
#include "versions/row_locks/row_lock_data.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kNotReady = -224;
constexpr int32_t kOutOfSequence = -113;
constexpr int32_t kConflict = -49;
constexpr int32_t kNoRow = -22;
constexpr const char *kAdministrator = "VLM";

DB_ROW_LOCK_DATA *ready_data(DB_STREAM *stream)
{
  DB_ROW_LOCK_DATA *data = stream->row_locks.data;
  return data && data->statement_ready ? data : nullptr;
}

// Runs one statement on the lock statement with ":lock_user" bound; a
// unique-key failure is -49 when `unique_is_conflict`.
int32_t run(DB_STREAM *stream, const std::string &sql, const char *user, const char *message,
            bool unique_is_conflict)
{
  DB_SDA *sda = &stream->row_lock;
  int32_t status = db_row_lock_prepare(stream, sql);
  if (status == 0)
    status = db_row_lock_bind_user(stream, user);
  if (status == 0)
    status = db_sda_execute_stmt(sda, 1, DB_EXEC_DEFAULT);
  if (status == 0)
    return 0;
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  if (unique_is_conflict && error.code == 1) {
    db_sda_free(sda);
    return kConflict;
  }
  return db_row_lock_oracle_failure(stream, message, false,
                                    stream->row_locks.data->lock_table.c_str());
}

// A multiversioned table's state: a new state id (0 or more) with the
// lineage text that goes with it.
void take_state(DB_ROW_LOCK_DATA &data, int32_t state_id, const char *lineage)
{
  if (!data.multiversioned)
    return;
  if (state_id >= 0 && state_id != data.state_id)
    data.state_id = state_id;
  if (lineage)
    data.lineage = lineage;
}

bool caller_may_remove_for(const DB_STREAM *stream, const DB_ROW_LOCK_DATA &data, const char *user)
{
  return strcasecmp(user, data.user) == 0 || strcasecmp(data.user, data.registration.owner) == 0 ||
         strcasecmp(data.user, kAdministrator) == 0 ||
         strcasecmp(stream->instance->user_name, kAdministrator) == 0;
}

int32_t remove_ids(DB_STREAM *stream, DB_ROW_LOCK_DATA &data, const std::string &list)
{
  const std::string where =
      db_row_lock_in(data.multiversioned ? data.row_id_column : "ROW_ID", list);
  return DB_row_lock_remove_by_query(stream, data.user, data.state_id, nullptr, nullptr, nullptr,
                                     where.c_str());
}

// The first id of the chunk without a row among those found.
int32_t first_missing(const int32_t *ids, int32_t count, std::vector<int32_t> found)
{
  std::sort(found.begin(), found.end());
  for (int32_t i = 0; i < count; ++i) {
    if (!std::binary_search(found.begin(), found.end(), ids[i]))
      return ids[i];
  }
  return 0;
}

int32_t add_chunk(DB_STREAM *stream, DB_ROW_LOCK_DATA &data, const int32_t *ids, int32_t count,
                  int32_t *row_id)
{
  const std::string list = db_row_lock_id_list(ids, count);
  if (int32_t status =
          db_row_lock_conflict_where(stream, db_row_lock_in("ROW_ID", list).c_str(), row_id);
      status != 0) {
    return status;
  }
  const std::string rows = db_row_lock_in(data.row_id_column, list);
  std::vector<int32_t> found;
  if (int32_t status = db_row_lock_get_rowid_where(stream, rows.c_str(), &found); status != 0)
    return status;
  if (static_cast<int32_t>(found.size()) < count) {
    *row_id = first_missing(ids, count, std::move(found));
    return kNoRow;
  }
  return db_row_lock_add_by_query(stream, nullptr, nullptr, rows.c_str());
}

int32_t remove_chunk(DB_STREAM *stream, DB_ROW_LOCK_DATA &data, const int32_t *ids, int32_t count,
                     int32_t *row_id)
{
  const std::string list = db_row_lock_id_list(ids, count);
  if (int32_t status =
          db_row_lock_conflict_where(stream, db_row_lock_in("ROW_ID", list).c_str(), row_id);
      status != 0) {
    return status;
  }
  return remove_ids(stream, data, list);
}

using Chunk = int32_t (*)(DB_STREAM *, DB_ROW_LOCK_DATA &, const int32_t *, int32_t, int32_t *);

int32_t change_by_ids(DB_STREAM *stream, int32_t count, const int32_t *row_ids, int32_t state_id,
                      const char *lineage, int32_t *row_id, int32_t action, Chunk chunk)
{
  DB_stream_clear_xerr(stream);
  DB_instance_clear_xerr(stream->instance);
  DB_ROW_LOCK_DATA *data = ready_data(stream);
  if (!data)
    return kNotReady;
  if ((stream->row_locks.actions & action) == 0)
    return kOutOfSequence;
  if (row_id)
    *row_id = 0;
  if (count > 0 && !row_ids)
    return -65;
  take_state(*data, state_id, lineage);
  int32_t failing = 0;
  int32_t status = 0;
  if (data->buffered) {
    // A list left full by a failed flush is written before an id joins
    // it; while that fails the id is refused, so the list never holds
    // more than the capacity.
    const auto full = [data] {
      return static_cast<int32_t>(data->pending.size()) >= data->capacity;
    };
    for (int32_t i = 0; i < count && status == 0; ++i) {
      if (full() && (status = DB_row_lock_flush(stream)) != 0)
        break;
      data->pending.push_back(row_ids[i]);
      stream->row_locks.pending = static_cast<int32_t>(data->pending.size());
      if (full())
        status = DB_row_lock_flush(stream);
    }
    if (status == 0 && !data->deferred && !data->pending.empty())
      status = DB_row_lock_flush(stream);
  } else {
    for (int32_t at = 0; at < count && status == 0; at += data->capacity)
      status = chunk(stream, *data, row_ids + at, std::min(data->capacity, count - at), &failing);
  }
  if (row_id)
    *row_id = failing;
  if (status == -51 && stream->error.vlm_error == 0)
    db_copy_dberrno_to_stream(stream->instance, stream);
  return status;
}

} // namespace

int32_t db_row_lock_add_by_query(DB_STREAM *stream, const char *, const char *from,
                                 const char *where)
{
  DB_ROW_LOCK_DATA *data = ready_data(stream);
  if (!data)
    return kNotReady;
  bool valid = true;
  RowIdSelect select;
  select.extra = "CAST(:lock_user AS VARCHAR2(32))";
  select.from = from;
  select.where = db_row_lock_where(where, &valid);
  select.exclude_own = true;
  if (!valid)
    return -66;
  const std::string sql = "INSERT INTO " + data->lock_table + " (ROW_ID, USER_NAME) (" +
                          db_row_lock_rowid_select(*data, select) + ") ";
  return run(stream, sql, data->user,
             "db_row_lock_add_by_query: OCI Define Error (%d).  table = \"%s\" \n", true);
}

int32_t DB_row_lock_remove_by_query(DB_STREAM *stream, const char *user, int32_t state_id,
                                    const char *lineage, const char *select_columns,
                                    const char *from, const char *where)
{
  DB_ROW_LOCK_DATA *data = ready_data(stream);
  if (!data)
    return kNotReady;
  bool valid = true;
  const char *condition = db_row_lock_where(where, &valid);
  if (!valid)
    return -66;
  const char *holder = user && *user ? user : data->user;
  if (std::strlen(holder) > DB_ROW_LOCK_USER_SIZE)
    return -66;
  if (!caller_may_remove_for(stream, *data, holder))
    return -25;
  std::string sql = "DELETE FROM " + data->lock_table + " WHERE USER_NAME = :lock_user ";
  if (user && !select_columns && !from && !data->multiversioned) {
    if (condition)
      sql += std::string("AND (") + condition + ") ";
  } else {
    if (data->multiversioned && lineage)
      take_state(*data, state_id, lineage);
    RowIdSelect select;
    select.extra = select_columns;
    select.from = from;
    select.where = condition;
    sql += "AND ROW_ID IN (" + db_row_lock_rowid_select(*data, select) + ")";
  }
  char upper[DB_ROW_LOCK_USER_SIZE + 1] = {};
  for (size_t i = 0; holder[i] && i < DB_ROW_LOCK_USER_SIZE; ++i)
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(holder[i])));
  return run(stream, sql, upper,
             "DB_db_row_lock_remove_by_query: OCI Define Error (%d).  table = \"%s\" \n", false);
}

int32_t DB_row_lock_add(DB_STREAM *stream, int32_t count, const int32_t *row_ids, int32_t state_id,
                        const char *lineage, int32_t *row_id)
{
  return change_by_ids(stream, count, row_ids, state_id, lineage, row_id, DB_ROW_LOCK_ADD,
                       add_chunk);
}

int32_t DB_row_lock_remove_by_ids(DB_STREAM *stream, int32_t count, const int32_t *row_ids,
                                  int32_t state_id, const char *lineage, int32_t *row_id)
{
  return change_by_ids(stream, count, row_ids, state_id, lineage, row_id, DB_ROW_LOCK_REMOVE,
                       remove_chunk);
}

int32_t DB_row_lock_flush(DB_STREAM *stream)
{
  DB_ROW_LOCK_DATA *data = stream->row_locks.data;
  if (!data || data->pending.empty())
    return 0;
  if (!data->statement_ready)
    return kNotReady;
  const std::string list =
      db_row_lock_id_list(data->pending.data(), static_cast<int32_t>(data->pending.size()));
  int32_t status = 0;
  if (stream->operation_mode == DB_STREAM_MODE_QUERY) {
    int32_t row_id = 0;
    status = db_row_lock_conflict_where(stream, db_row_lock_in("ROW_ID", list).c_str(), &row_id);
    if (status == kConflict) {
      data->pending.clear();
      stream->row_locks.pending = 0;
      return status;
    }
  }
  if (status == 0) {
    if (stream->row_locks.actions & DB_ROW_LOCK_ADD) {
      status = db_row_lock_add_by_query(stream, nullptr, nullptr,
                                        db_row_lock_in(data->row_id_column, list).c_str());
    } else if (stream->row_locks.actions & DB_ROW_LOCK_REMOVE) {
      status = remove_ids(stream, *data, list);
    }
  }
  if (status == 0) {
    data->pending.clear();
    stream->row_locks.pending = 0;
  }
  return status;
}
