// The WHERE clause of a layer query.
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/user_clause.h"
#include "layers/clause_checks.h"
#include "layers/table_aliases.h"
#include "query/input_binds.h"
#include "query/layer_query/from_where.h"
#include "query/layer_query/xml_query.h"
#include "runtime/registrations/registration_callback.h"

namespace
{

constexpr int32_t kMine = 0x20;
constexpr int32_t kOthers = 0x40;
constexpr int32_t kUnlocked = 0x80;

const char *and_or_where(const std::string &where)
{
  return where.empty() ? " WHERE " : " AND ";
}

// The LF_ join of the log file's ids to the rows they name.
void add_log_join(const DB_STREAM *stream, const DB_QUERY_LOG &log, std::string &where)
{
  where += and_or_where(where);
  const VL_LAYERINFO *layer = stream->layer;
  if (!log.layer_log) {
    if (layer && (layer->eflags & DB_LAYER_STORAGE_TOPOLOGY))
      where += " (LF_.vlm_row_id = tg." + log.rowid_column + ")";
    else
      where += " (LF_.vlm_row_id = " + log.target_owner + "." + log.target_table + "." +
               log.rowid_column + ")";
    return;
  }
  const bool external = layer && (layer->eflags & DB_LAYER_STORAGE_SDO);
  where += " (LF_.vlm_row_id = " + db_layer_table_qualifier(stream) + "." +
           (external ? log.rowid_column : std::string(stream->spatial_column)) + ")";
}

// The row-lock terms of the mode over the lock table of the query's table;
// the user is the bind ":lock_user".
int32_t add_lock_terms(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct, std::string &where)
{
  VL_REGINFO registration{};
  if (int32_t status = db_registration_of_table(stream->instance, construct->tables[0],
                                                stream->default_owner, &registration);
      status != 0) {
    return status;
  }
  char lock_table[DB_QUALIFIED_NAME_SIZE];
  db_make_lock_table_name(registration.reg_id, registration.owner, lock_table);
  const std::string row = std::string(registration.owner) + "." + registration.table_name + "." +
                          registration.rowid_column;
  const std::string exists =
      std::string(" (EXISTS (SELECT row_id FROM ") + lock_table + " WHERE row_id = " + row;
  const int32_t mode = stream->row_locks.mode;
  where += where.empty() ? " WHERE (" : " AND (";
  bool term = false;
  if ((mode & kMine) && (mode & kOthers)) {
    where += exists + "))";
    term = true;
  } else {
    if (mode & kMine) {
      where += exists + " AND user_name = :lock_user))";
      term = true;
    }
    if (mode & kOthers) {
      where += std::string(term ? " OR" : "") + exists + " AND user_name != :lock_user))";
      term = true;
    }
    // Bound only when a term names the user: rows nobody holds name none.
    stream->layer_query->lock_user_bind = term ? 1 : 0;
  }
  if (mode & kUnlocked)
    where += std::string(term ? " OR" : "") + " (NOT EXISTS (SELECT row_id FROM " + lock_table +
             " WHERE row_id = " + row + "))";
  where += " )";
  return 0;
}

} // namespace

int32_t db_set_bound_where_clause(DB_STREAM *stream, const char *clause, std::string &where)
{
  char *rewritten = nullptr;
  if (int32_t status = db_stream_check_input_binds(stream, clause, &rewritten); status != 0)
    return status;
  try {
    where += std::string(" where (") + (rewritten ? rewritten : clause) + ")";
  } catch (const std::bad_alloc &) {
    std::free(rewritten);
    return -12;
  }
  std::free(rewritten);
  return 0;
}

int32_t db_build_where_clause(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct,
                              StateFilter *filter, const DB_QUERY_LOG *log, int32_t lock_terms,
                              std::string &where)
{
  if (!db_layer_query_of(stream))
    return -12;
  try {
    where.clear();
    const char *body = db_user_clause_body(construct->where);
    if (body[0]) {
      if (int32_t status = db_check_user_clause(body); status != 0)
        return status;
      char *clause = strdup(body);
      if (!clause)
        return -12;
      int32_t status =
          db_state_filter_is_versioned(filter)
              ? db_parse_user_clause(stream->instance, &clause, filter, stream->default_owner)
              : 0;
      if (status == 0) {
        if (stream->input_bind_count > 0)
          status = db_set_bound_where_clause(stream, clause, where);
        else
          where = std::string(" WHERE (") + clause + ")";
      }
      std::free(clause);
      if (status != 0)
        return status;
    }
    if (db_log_joins_query(filter, log))
      add_log_join(stream, *log, where);
    if (lock_terms)
      if (int32_t status = add_lock_terms(stream, construct, where); status != 0)
        return status;
    if (stream->layer_query->xml)
      db_add_xml_where_joins(*stream->layer_query->xml, construct, filter, where);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}
