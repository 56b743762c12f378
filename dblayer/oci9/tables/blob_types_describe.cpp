// The LOB description of the columns a stream writes.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "tables/table_describe.h"
#include "vlm_dbnames.h"

namespace
{

int32_t count_lobs(const DB_BLOB_TRANSFER *blobs)
{
  int32_t lobs = 0;
  for (int32_t c = 0; c < blobs->column_count; ++c) {
    if (blobs->oracle_types[c] == DB_ORACLE_BLOB || blobs->oracle_types[c] == DB_ORACLE_CLOB)
      ++lobs;
  }
  return lobs;
}

// One LOB transfer record per column when a column is a LOB and none
// exist yet.
int32_t make_lob_records(DB_INSTANCE *instance, DB_BLOB_TRANSFER *blobs)
{
  blobs->lob_count = count_lobs(blobs);
  if (blobs->lob_count == 0 || blobs->lobs)
    return 0;
  blobs->lobs = static_cast<DB_LOB_TRANSFER *>(
      std::calloc(static_cast<size_t>(blobs->column_count), sizeof(DB_LOB_TRANSFER)));
  if (!blobs->lobs)
    return -12;
  for (int32_t c = 0; c < blobs->column_count; ++c)
    db_LOB_initialize(instance, &blobs->lobs[c]);
  return 0;
}

int32_t describe_failure(DB_INSTANCE *instance, DB_SDA *statement, int32_t status)
{
  if (status == -12)
    return -12;
  DB_ORA_ERROR error = db_sda_oci_error(statement);
  if (error.code == 942 || status == 942 || status == -37)
    return -37;
  if (error.code == 904 || status == 904 || status == -38)
    return -38;
  dberr(instance, error);
  return -51;
}

// "SELECT a,b FROM  owner.table " of plain identifiers; "" for a name
// that is none.
std::string select_of(const char *owner, const char *table, int32_t count,
                      const char *const *columns)
{
  if (count <= 0 || !db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(table, DB_TABLE_NAME_SIZE)) {
    return {};
  }
  std::string sql = "SELECT ";
  for (int32_t i = 0; i < count; ++i) {
    if (!db_is_plain_identifier(columns[i], DB_COLUMN_NAME_SIZE))
      return {};
    if (i > 0)
      sql += ",";
    sql += columns[i];
  }
  return sql + " FROM  " + owner + "." + table + " ";
}

} // namespace

int32_t db_table_describe_blob_types(DB_INSTANCE *instance, DB_BLOB_TRANSFER *blobs,
                                     const char *sql, int32_t count)
{
  db_BLOBTYPE_free(blobs);
  db_BLOBTYPE_initialize(blobs);
  blobs->oracle_types =
      static_cast<int32_t *>(std::calloc(static_cast<size_t>(count > 0 ? count : 1), 4));
  if (!blobs->oracle_types)
    return -12;
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.defines_requested = count;
  int32_t status = db_sda_prepare_stmt(&statement, sql);
  for (int32_t c = 0; status == 0 && c < count; ++c) {
    DB_PARAM_DESC param;
    status = db_sda_describe_params(&statement, &param, c + 1);
    if (status != 0)
      status = describe_failure(instance, &statement, status);
    else
      blobs->oracle_types[c] = param.data_type;
  }
  db_sda_free(&statement);
  if (status != 0) {
    db_BLOBTYPE_free(blobs);
    return status;
  }
  blobs->column_count = count;
  if ((status = make_lob_records(instance, blobs)) != 0) {
    db_BLOBTYPE_free(blobs);
    return status;
  }
  blobs->described = 1;
  return 0;
}

int32_t db_table_describe_by_column_defs(DB_INSTANCE *instance, DB_BLOB_TRANSFER *blobs,
                                         const char *owner, const char *table, int32_t count,
                                         const VL_COLUMN_DEF *columns)
{
  std::string sql;
  try {
    std::vector<const char *> names;
    for (int32_t i = 0; i < count; ++i)
      names.push_back(columns[i].column_name);
    sql = select_of(owner, table, count, names.data());
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (sql.empty())
    return -66;
  return db_table_describe_blob_types(instance, blobs, sql.c_str(), count);
}

int32_t db_table_describe_by_column_names(DB_STREAM *stream, DB_BLOB_TRANSFER *blobs,
                                          const char *owner, const char *table, int32_t count,
                                          const char *const *names)
{
  DB_INSTANCE *instance = stream->instance;
  // The connection keeps no describe cache yet: every call describes the
  // select through the database.
  std::string sql;
  try {
    std::vector<std::string> parts(static_cast<size_t>(count > 0 ? count : 0));
    std::vector<const char *> columns;
    for (int32_t i = 0; i < count; ++i) {
      char o[DB_OWNER_NAME_SIZE], t[DB_TABLE_NAME_SIZE], c[DB_COLUMN_NAME_SIZE];
      db_parse_column_name(instance, names[i], owner, nullptr, o, t, c);
      parts[static_cast<size_t>(i)] = c;
      columns.push_back(parts[static_cast<size_t>(i)].c_str());
    }
    sql = select_of(owner, table, count, columns.data());
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (sql.empty())
    return -66;
  return db_table_describe_blob_types(instance, blobs, sql.c_str(), count);
}
