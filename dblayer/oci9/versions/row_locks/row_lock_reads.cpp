// Reading the lock table: conflict tests, the row ids a where clause
// selects, and the listings of locks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "versions/row_locks.h"
#include "versions/row_locks/row_lock_data.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kNotReady = -224;
constexpr int32_t kConflict = -49;
constexpr int32_t kNameSlot = DB_ROW_LOCK_USER_SIZE + 1;

DB_ROW_LOCK_DATA *ready_data(DB_STREAM *stream)
{
  DB_ROW_LOCK_DATA *data = stream->row_locks.data;
  return data && data->statement_ready ? data : nullptr;
}

// Prepares the lock statement: the prepare's status, logged with the
// message.
int32_t prepare(DB_STREAM *stream, const std::string &sql, const char *message)
{
  const int32_t status = db_row_lock_prepare(stream, sql);
  if (status != 0)
    VLS_print_vlmerr(stream->instance->log, 1, message, status);
  return status;
}

// Fetches `capacity` rows at a time until the end, handing each batch on.
template <typename Batch>
int32_t fetch_all(DB_STREAM *stream, int32_t capacity, const char *message, Batch batch)
{
  DB_SDA *sda = &stream->row_lock;
  int32_t status = db_sda_execute_and_fetch(sda, capacity);
  int32_t taken = 0;
  while (status == 0 || status == 1403) {
    const int32_t rows = sda->rows_processed - taken;
    taken = sda->rows_processed;
    if (rows > 0)
      batch(rows);
    if (status == 1403 || rows < capacity)
      return 0;
    status = db_sda_fetch(sda, capacity);
  }
  return db_row_lock_oracle_failure(stream, message, true, nullptr);
}

std::string joined_where(const char *first, const char *second)
{
  if (first && second)
    return "(" + std::string(first) + ") AND (" + second + ")";
  return std::string("(") + (first ? first : second) + ")";
}

// The locks of the lock table under the condition (with ":lock_user"
// bound to `user` when given), ordered by row id, into one allocation
// for the ids and one for the users' pointers followed by their names.
int32_t list_locks(DB_STREAM *stream, const char *condition, const char *user, int32_t want_ids,
                   int32_t want_users, int32_t *count, int32_t **row_ids, char ***users)
{
  DB_ROW_LOCK_DATA *data = stream->row_locks.data;
  const std::string sql = std::string("SELECT   ") + (want_users ? "ROW_ID, USER_NAME" : "ROW_ID") +
                          " FROM     " + data->lock_table + " WHERE   (" +
                          (condition ? condition : "1 = 1") + ") ORDER BY ROW_ID ASC";
  if (int32_t status = prepare(stream, sql, "DB_row_lock_get_where: OCI oparse error (%d).\n");
      status != 0) {
    return status;
  }
  constexpr const char *kFetchError = "DB_row_lock_get_where: OCI Define Error (%d).\n";
  DB_SDA *sda = &stream->row_lock;
  const auto capacity = static_cast<size_t>(data->capacity);
  std::vector<int32_t> batch_ids(capacity);
  std::vector<char> batch_users(want_users ? capacity * kNameSlot : 0);
  int32_t status = user ? db_row_lock_bind_user(stream, user) : 0;
  if (status == 0)
    status = db_sda_define_array_by_pos(sda, 1, batch_ids.data(), sizeof(int32_t), SQLT_INT,
                                        nullptr, nullptr, sizeof(int32_t), nullptr);
  if (status == 0 && want_users)
    status = db_sda_define_array_by_pos(sda, 2, batch_users.data(), kNameSlot, SQLT_STR, nullptr,
                                        nullptr, kNameSlot, nullptr);
  if (status != 0)
    return db_row_lock_oracle_failure(stream, kFetchError, true, nullptr);
  std::vector<int32_t> ids;
  std::vector<char> names;
  status = fetch_all(stream, data->capacity, kFetchError, [&](int32_t rows) {
    ids.insert(ids.end(), batch_ids.begin(), batch_ids.begin() + rows);
    if (want_users)
      names.insert(names.end(), batch_users.begin(), batch_users.begin() + rows * kNameSlot);
  });
  if (status != 0)
    return status;
  const auto total = static_cast<int32_t>(ids.size());
  if (want_ids && total > 0) {
    *row_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * ids.size()));
    if (!*row_ids)
      return -12;
    std::memcpy(*row_ids, ids.data(), sizeof(int32_t) * ids.size());
  }
  if (want_users && total > 0) {
    const size_t pointers = sizeof(char *) * ids.size();
    auto *list = static_cast<char **>(std::malloc(pointers + names.size()));
    if (!list) {
      std::free(want_ids ? *row_ids : nullptr);
      if (want_ids)
        *row_ids = nullptr;
      return -12;
    }
    char *slots = reinterpret_cast<char *>(list) + pointers;
    std::memcpy(slots, names.data(), names.size());
    for (int32_t i = 0; i < total; ++i)
      list[i] = slots + static_cast<size_t>(i) * kNameSlot;
    *users = list;
  }
  *count = total;
  return 0;
}

} // namespace

int32_t db_row_lock_prepare(DB_STREAM *stream, const std::string &sql)
{
  DB_SDA *sda = &stream->row_lock;
  db_sda_free(sda);
  sda->binds_requested = 1;
  sda->defines_requested = 2;
  return db_sda_prepare_stmt(sda, sql.c_str());
}

int32_t db_row_lock_bind_user(DB_STREAM *stream, const char *user)
{
  DB_ROW_LOCK_DATA *data = stream->row_locks.data;
  std::snprintf(data->bound_user, sizeof data->bound_user, "%s", user);
  return db_sda_bind_by_name(&stream->row_lock, ":lock_user", data->bound_user,
                             static_cast<int32_t>(std::strlen(data->bound_user)), SQLT_CHR, nullptr,
                             nullptr);
}

int32_t db_row_lock_oracle_failure(DB_STREAM *stream, const char *format, bool on_stream,
                                   const char *table)
{
  const DB_ORA_ERROR error = db_sda_oci_error(&stream->row_lock);
  VLS_print_vlmerr(stream->instance->log, 1, format, error.code, table ? table : "");
  if (on_stream)
    db_stream_err(stream, error);
  else
    dberr(stream->instance, error);
  db_sda_free(&stream->row_lock);
  return -51;
}

int32_t db_row_lock_conflict_where(DB_STREAM *stream, const char *where, int32_t *row_id)
{
  DB_ROW_LOCK_DATA *data = ready_data(stream);
  if (!data)
    return kNotReady;
  const std::string sql = "SELECT   ROW_ID FROM     " + data->lock_table +
                          " WHERE    USER_NAME != :lock_user AND (" + (where ? where : "1 = 1") +
                          ") ";
  DB_SDA *sda = &stream->row_lock;
  if (int32_t status =
          prepare(stream, sql, "S_db_row_lock_conflict_where: OCI oparse error (%d).\n");
      status != 0) {
    return status;
  }
  int32_t found = 0;
  int16_t indicator = 0;
  int32_t status = db_row_lock_bind_user(stream, data->user);
  if (status == 0)
    status =
        db_sda_define_by_pos(sda, 1, &found, sizeof found, SQLT_INT, &indicator, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(sda, 1);
  if (status == 1403)
    return 0;
  if (status != 0) {
    return db_row_lock_oracle_failure(
        stream, "S_db_row_lock_conflict_where: OCI Define Error (%d).\n", true, nullptr);
  }
  if (found > 0) {
    if (row_id)
      *row_id = found;
    return kConflict;
  }
  return 0;
}

int32_t db_row_lock_get_rowid_where(DB_STREAM *stream, const char *where, std::vector<int32_t> *ids)
{
  DB_ROW_LOCK_DATA *data = ready_data(stream);
  if (!data)
    return kNotReady;
  RowIdSelect select;
  select.where = where;
  select.ordered = true;
  DB_SDA *sda = &stream->row_lock;
  if (int32_t status = prepare(stream, db_row_lock_rowid_select(*data, select),
                               "S_db_row_lock_get_rowid_where: OCI oparse error (%d).\n");
      status != 0) {
    return status;
  }
  std::vector<int32_t> batch(static_cast<size_t>(data->capacity));
  if (db_sda_define_array_by_pos(sda, 1, batch.data(), sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                                 sizeof(int32_t), nullptr) != 0) {
    return db_row_lock_oracle_failure(
        stream, "S_db_row_lock_get_rowid_where: OCI Define Error (%d).\n", true, nullptr);
  }
  return fetch_all(
      stream, data->capacity, "S_db_row_lock_get_rowid_where: OCI Define Error (%d).\n",
      [&](int32_t rows) { ids->insert(ids->end(), batch.begin(), batch.begin() + rows); });
}

int32_t DB_row_lock_conflict_by_ids(DB_STREAM *stream, int32_t count, const int32_t *row_ids,
                                    int32_t *row_id)
{
  DB_stream_clear_xerr(stream);
  DB_instance_clear_xerr(stream->instance);
  DB_ROW_LOCK_DATA *data = ready_data(stream);
  if (!data)
    return kNotReady;
  if (count > 0 && !row_ids)
    return -65;
  for (int32_t at = 0; at < count; at += data->capacity) {
    const int32_t n = count - at < data->capacity ? count - at : data->capacity;
    const std::string where = "ROW_ID IN (" + db_row_lock_id_list(row_ids + at, n) + ")";
    if (int32_t status = db_row_lock_conflict_where(stream, where.c_str(), row_id); status != 0)
      return status;
  }
  return 0;
}

int32_t DB_row_lock_conflict_by_query(DB_STREAM *stream, int32_t state_id, const char *lineage,
                                      const char *select_columns, const char *from,
                                      const char *where, int32_t *row_id)
{
  DB_stream_clear_xerr(stream);
  DB_instance_clear_xerr(stream->instance);
  DB_ROW_LOCK_DATA *data = ready_data(stream);
  if (!data)
    return kNotReady;
  bool valid_own = true;
  bool valid_given = true;
  const char *own = db_row_lock_where(stream->where, &valid_own);
  const char *given = db_row_lock_where(where, &valid_given);
  if (!valid_own || !valid_given)
    return -66;
  if (data->multiversioned && lineage) {
    if (state_id >= 0)
      data->state_id = state_id;
    data->lineage = lineage;
  }
  const std::string condition = own || given ? joined_where(own, given) : std::string();
  RowIdSelect select;
  select.extra = select_columns;
  select.from = from;
  select.where = condition.empty() ? nullptr : condition.c_str();
  const std::string test = "ROW_ID IN (" + db_row_lock_rowid_select(*data, select) + ")";
  return db_row_lock_conflict_where(stream, test.c_str(), row_id);
}

int32_t DB_row_lock_get_where(DB_STREAM *stream, const char *where, int32_t want_ids,
                              int32_t want_users, int32_t *count, int32_t **row_ids, char ***users)
{
  if (count)
    *count = 0;
  if (row_ids)
    *row_ids = nullptr;
  if (users)
    *users = nullptr;
  DB_stream_clear_xerr(stream);
  DB_instance_clear_xerr(stream->instance);
  if (!count || (want_ids && !row_ids) || (want_users && !users))
    return -65;
  if (!ready_data(stream))
    return kNotReady;
  bool valid = true;
  const char *condition = db_row_lock_where(where, &valid);
  if (!valid)
    return -66;
  return list_locks(stream, condition, nullptr, want_ids, want_users, count, row_ids, users);
}

int32_t DB_row_lock_get_by_user(DB_STREAM *stream, const char *user, int32_t *count,
                                int32_t **row_ids, char ***users)
{
  if (count)
    *count = 0;
  if (row_ids)
    *row_ids = nullptr;
  if (users)
    *users = nullptr;
  DB_stream_clear_xerr(stream);
  DB_instance_clear_xerr(stream->instance);
  if (!user || !count || !row_ids)
    return -65;
  if (*user == '\0' || std::strlen(user) > DB_ROW_LOCK_USER_SIZE)
    return -66;
  if (!ready_data(stream))
    return kNotReady;
  char upper[DB_ROW_LOCK_USER_SIZE + 1] = {};
  std::snprintf(upper, sizeof upper, "%s", user);
  UPPERCASE(stream->instance, upper, sizeof upper);
  if (int32_t status =
          list_locks(stream, "USER_NAME = :lock_user", upper, 1, 0, count, row_ids, nullptr);
      status != 0 || *count == 0 || !users) {
    return status;
  }
  const size_t pointers = sizeof(char *) * static_cast<size_t>(*count);
  auto *list = static_cast<char **>(std::malloc(pointers + sizeof upper));
  if (!list) {
    std::free(*row_ids);
    *row_ids = nullptr;
    *count = 0;
    return -12;
  }
  char *name = reinterpret_cast<char *>(list) + pointers;
  std::memcpy(name, upper, sizeof upper);
  for (int32_t i = 0; i < *count; ++i)
    list[i] = name;
  *users = list;
  return 0;
}
