// The row-lock fields of a stream past the few its writers read, and the
// helpers the lock statements share.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "vlm_dbnames.h"
#include "vlm_reginfo.h"

struct DB_STREAM;

constexpr int32_t DB_ROW_LOCK_USER_SIZE = 32;

struct DB_ROW_LOCK_DATA {
  VL_REGINFO registration{};
  int32_t multiversioned = 0;
  std::string table; // owner.table
  std::string adds;  // multiversioned tables only
  std::string deletes;
  std::string lock_table; // owner.L<id>
  char row_id_column[DB_COLUMN_NAME_SIZE] = {};
  char user[DB_ROW_LOCK_USER_SIZE + 1] = {};
  char bound_user[DB_ROW_LOCK_USER_SIZE + 1] = {}; // the value of ":lock_user"
  int32_t buffered = 0;
  int32_t deferred = 0;
  int32_t state_id = -1;
  std::string lineage; // empty: none
  int32_t statement_ready = 0;
  int32_t capacity = 0;
  std::vector<int32_t> pending; // never more than capacity ids
};

// The stream's data, made on first use; null when it cannot be.
DB_ROW_LOCK_DATA *db_row_lock_data(DB_STREAM *stream);

// "v1,v2,..." of the ids.
std::string db_row_lock_id_list(const int32_t *ids, int32_t count);
// "<column> IN (<list>)".
std::string db_row_lock_in(const char *column, const std::string &list);

// The SELECT of the row ids a where clause (trimmed; null for none)
// chooses, with the extra select text after the row id. Plain tables read
// the from source (null: the table); multiversioned tables the rows
// visible in the stream's lineage. The current user's own locks are left
// out when asked; the user is the bind ":lock_user".
struct RowIdSelect {
  const char *extra = nullptr;
  const char *from = nullptr;
  const char *where = nullptr;
  bool exclude_own = false;
  bool ordered = false;
};
std::string db_row_lock_rowid_select(const DB_ROW_LOCK_DATA &data, const RowIdSelect &select);

// A caller's where clause trimmed of leading blanks and "where "; null for
// none. *valid is false for a clause that is not one condition.
const char *db_row_lock_where(const char *where, bool *valid);

// Prepares a statement afresh on the stream's lock statement, with room
// for the bind and two columns.
int32_t db_row_lock_prepare(DB_STREAM *stream, const std::string &sql);
// Binds ":lock_user" to the user on the stream's lock statement.
int32_t db_row_lock_bind_user(DB_STREAM *stream, const char *user);
// A failure of an Oracle call on the lock statement: the message logged
// with the Oracle code, the error recorded on the stream (on_stream) or
// the instance; -51.
int32_t db_row_lock_oracle_failure(DB_STREAM *stream, const char *format, bool on_stream,
                                   const char *table);

// The test that another user holds a lock on a row of the lock table's
// where clause: -49 with its id, else 0.
int32_t db_row_lock_conflict_where(DB_STREAM *stream, const char *where, int32_t *row_id);
// The row ids the where clause selects from the table (visible in the
// stream's state for multiversioned tables), ordered, `capacity` a fetch.
int32_t db_row_lock_get_rowid_where(DB_STREAM *stream, const char *where,
                                    std::vector<int32_t> *ids);
