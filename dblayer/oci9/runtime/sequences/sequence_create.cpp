// Creating and dropping sequences.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/sql_string.h"
#include "runtime/sequences/sequence_sql.h"
#include "vlm_dbsequence.h"

namespace
{

// A pooled text, given back when the holder goes.
class PooledSql
{
public:
  explicit PooledSql(DB_INSTANCE *instance) : instance_(instance)
  {
    status_ = db_get_SQLstring(instance, &string_);
  }
  ~PooledSql()
  {
    if (string_)
      db_release_SQLstring(instance_, string_);
  }
  PooledSql(const PooledSql &) = delete;
  PooledSql &operator=(const PooledSql &) = delete;

  int32_t status() const
  {
    return status_;
  }
  SQLstring *get()
  {
    return string_;
  }
  const char *text() const
  {
    return string_->text;
  }

private:
  DB_INSTANCE *instance_;
  SQLstring *string_ = nullptr;
  int32_t status_;
};

std::string decimal(int64_t value)
{
  return std::to_string(value);
}

} // namespace

int32_t db_sequence_build_create(SQLstring *sql, const char *name, uint32_t start,
                                 int32_t increment, uint32_t maximum, int32_t cycle, int32_t cache)
{
  const std::string by = decimal(increment), with = decimal(start), max = decimal(maximum),
                    size = decimal(cache);
  int32_t status = db_SQLstring_addline(sql, "CREATE SEQUENCE ", name, " ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql, "INCREMENT BY ", by.c_str(), " ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql, "START WITH ", with.c_str(), " ", nullptr);
  if (status == 0 && maximum != DBS_SEQUENCE_NO_MAXIMUM)
    status = db_SQLstring_addline(sql, "MAXVALUE ", max.c_str(), " ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql, cycle ? "CYCLE " : "NOCYCLE ", nullptr);
  if (status == 0 && cache == DBS_SEQUENCE_NO_CACHE)
    status = db_SQLstring_addline(sql, "NOCACHE ", nullptr);
  else if (status == 0 && cache != DBS_SEQUENCE_DEFAULT_CACHE)
    status = db_SQLstring_addline(sql, "CACHE ", size.c_str(), " ", nullptr);
  return status;
}

namespace
{

// Runs one statement of the grant, logged when it fails: 0 or -51 (also
// for a statement that could not be prepared, which answers its number).
int32_t run_logged(DB_INSTANCE *instance, SQLstring *sql)
{
  const int32_t result = db_execute_ddlsql(instance, sql->text, 1, DB_EXEC_DEFAULT);
  return result == 0 ? 0 : -51;
}

// SELECT on another owner's sequence is granted from inside that owner's
// schema: a procedure made there, run and dropped.
int32_t grant_through_procedure(DB_INSTANCE *instance, const char *owner, const char *bare)
{
  PooledSql sql(instance);
  if (sql.status() != 0)
    return sql.status();
  int32_t status = db_SQLstring_addline(sql.get(), "CREATE PROCEDURE ", owner, ".gs2p_", bare,
                                        " IS BEGIN /* "
                                        "Velmor plsql */ EXECUTE IMMEDIATE ",
                                        nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql.get(), "'GRANT SELECT ON ", bare, " TO PUBLIC'; ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql.get(), "END;", nullptr);
  if (status == 0)
    status = run_logged(instance, sql.get());
  if (status != 0)
    return status;

  PooledSql call(instance);
  if (call.status() != 0)
    return call.status();
  status = db_SQLstring_addline(call.get(), "BEGIN /* Velmor plsql */ ", owner, ".gs2p_", bare,
                                "; END;", nullptr);
  if (status == 0)
    status = run_logged(instance, call.get());
  if (status != 0)
    return status;

  PooledSql drop(instance);
  if (drop.status() != 0)
    return drop.status();
  status = db_SQLstring_addline(drop.get(), "DROP PROCEDURE ", owner, ".gs2p_", bare, nullptr);
  return status == 0 ? run_logged(instance, drop.get()) : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_sequence_create(DB_INSTANCE *instance, const char *name, uint32_t start,
                                  int32_t increment, uint32_t maximum, int32_t cycle, int32_t cache)
{
  char owner[DB_OWNER_NAME_SIZE], bare[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, name, instance->user_name, nullptr, owner, bare);
  const bool own = std::strcmp(owner, instance->user_name) == 0;
  // The other owner's grant splices both parts into a procedure and into
  // the text it runs.
  if (!own && (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE) ||
               !db_is_plain_identifier(bare, DB_TABLE_NAME_SIZE))) {
    return -66;
  }
  {
    PooledSql sql(instance);
    if (sql.status() != 0)
      return sql.status();
    if (int32_t status =
            db_sequence_build_create(sql.get(), name, start, increment, maximum, cycle, cache);
        status != 0) {
      return status;
    }
    const int32_t result = db_execute_ddlsql(instance, sql.text(), 0, DB_EXEC_DEFAULT);
    if (result == 955 || result == -37)
      return -401;
    if (result != 0) {
      VLS_print_vlmerr(instance->log, 0, "SQL: <%s>\n", sql.text());
      return -51;
    }
  }
  if (!own)
    return grant_through_procedure(instance, owner, bare);
  PooledSql grant(instance);
  if (grant.status() != 0)
    return grant.status();
  int32_t status =
      db_SQLstring_addline(grant.get(), "GRANT SELECT ON ", name, " TO PUBLIC", nullptr);
  return status == 0 ? run_logged(instance, grant.get()) : status;
}

VL_ERROR_CODE DBS_sequence_delete(DB_INSTANCE *instance, const char *name)
{
  const std::string sql = std::string("DROP SEQUENCE ") + name;
  switch (db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT)) {
  case 0:
    return 0;
  case 1031:
    return -25;
  case 2289:
    return -37;
  default:
    return -51;
  }
}

} // extern "C"
