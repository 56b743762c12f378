// CREATE TABLE from column definitions.
#include "tables/ddl/table_create.h"

#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "dbtune/layer_config_values.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/ddl/column_type_text.h"
#include "tables/ddl/table_kind_storage.h"
#include "tables/ddl/table_storage.h"

namespace
{

constexpr int32_t kNameUsed = 955;

int32_t build_statement(DB_INSTANCE *instance, const char *table, int16_t count,
                        const VL_COLUMN_DEF *columns, const char *binary_type,
                        const DB_PARAM_DESC *sources, std::string &sql)
{
  sql = std::string("CREATE TABLE ") + table + " (";
  for (int16_t i = 0; i < count; ++i) {
    if (!db_is_ddl_identifier(columns[i].column_name))
      return -66;
    if (i > 0)
      sql += ", ";
    sql += columns[i].column_name;
    const DB_COLUMN_DDL use = sources ? DB_COLUMN_DDL::COPY_TYPES : DB_COLUMN_DDL::CREATE_TABLE;
    if (int32_t status = db_append_column_ddl(instance, sql, columns[i], use, binary_type,
                                              sources ? &sources[i] : nullptr);
        status != 0) {
      return status;
    }
  }
  sql += ") ";
  return 0;
}

int32_t create(DB_INSTANCE *instance, const char *function, const char *table, int16_t count,
               const VL_COLUMN_DEF *columns, const char *keyword, DB_TABLE_KIND kind,
               const DB_PARAM_DESC *sources)
{
  db_clear_vlm_error(instance);
  if (!db_is_ddl_object_name(table) || count < 1 || !columns)
    return -66;
  try {
    DB_TABLE_STORAGE storage;
    const bool with_keyword = keyword && keyword[0];
    if (with_keyword) {
      if (int32_t status = db_read_keyword_storage(instance, keyword, &storage); status != 0)
        return status;
    }
    std::string sql;
    const char *binary_value = with_keyword ? storage.clause("ATTRIBUTE_BINARY") : nullptr;
    const char *binary =
        binary_value ? vlmdb::dbtune::attribute_binary_type(binary_value) : nullptr;
    if (int32_t status = build_statement(instance, table, count, columns, binary, sources, sql);
        status != 0) {
      return status;
    }
    if (const char *clause = storage.clause(db_table_storage_parameter(kind)))
      sql += clause;
    DB_ORA_ERROR error;
    const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
    if (status != 1)
      return status;
    if (error.code == kNameUsed) {
      if (!sources)
        VLS_print_vlmerr(instance->log, 0, "Error: Table already exists (%d)\nSQL \"%s\"\n",
                         error.code, sql.c_str());
      return -62;
    }
    VLS_print_vlmerr(instance->log, 0, "%s Execute Error (%d)\nSQL \"%s\"\n", function, error.code,
                     sql.c_str());
    db_ddl_record_error(instance, error, table);
    return -51;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_create(DB_INSTANCE *instance, const char *table, int16_t count,
                                         const VL_COLUMN_DEF *columns, const char *keyword,
                                         DB_TABLE_KIND kind)
{
  return create(instance, "DB_table_create()", table, count, columns, keyword, kind, nullptr);
}

int32_t db_table_create_using_dbmstypes(DB_INSTANCE *instance, const char *table, int16_t count,
                                        const VL_COLUMN_DEF *columns, const char *keyword,
                                        DB_TABLE_KIND kind, const DB_PARAM_DESC *sources)
{
  if (!sources)
    return -65;
  return create(instance, "DB_table_create_using_dbmstypes()", table, count, columns, keyword, kind,
                sources);
}
