// The check of a table before it is registered: it can be read, and a
// user-maintained row-id column holds 32-bit integers.
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "core/systables/existence_probes.h"
#include "core/names/object_name_check.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbstream.h"
#include "vlm_errlog.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kRowidKindMask = 0x3;
constexpr int32_t kUserRowids = 0x1;
constexpr VL_ERROR_CODE kInvalidType = -53;

// The row-id column as the select list describes it: 0 when it is a 32-bit
// integer or a NOT NULL unconstrained NUMBER, else -53.
int32_t check_rowid_type(DB_INSTANCE *instance, const std::string &sql)
{
  DB_STREAM stream{};
  stream.instance = instance;
  int32_t status = DB_stream_prepare_sql(&stream, sql.c_str(), 1);
  DB_PARAM_DESC column{};
  if (status == 0)
    status = db_sda_describe_params(&stream.attribute, &column, 1);
  if (status != 0) {
    db_sda_free(&stream.attribute);
    return status;
  }
  column.name[sizeof column.name - 1] = '\0';
  VL_COLUMN_DEF mapped{};
  int32_t fetch_size = 0, fetch_type = 0;
  if (db_map_dbms_to_vlm_type(instance, column.name, column.data_type, column.data_size,
                              column.precision, column.scale, column.nullable,
                              column.charset_form, &mapped, &fetch_size, &fetch_type) != 0) {
    VLS_print_vlmerr(instance->log, 1,
                     "DB_registration_verify_table::Error mapping rowid column data-type\n");
  }
  db_sda_free(&stream.attribute);
  if (mapped.vlm_type == VL_INT32_TYPE)
    return 0;
  return db_is_unconstrained_number(column) && column.nullable == 0 ? 0 : kInvalidType;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registration_verify_table(DB_INSTANCE *instance,
                                                      const VL_REGINFO *registration)
{
  const bool user_rowids = (registration->flags & kRowidKindMask) == kUserRowids;
  const char *table = registration->table_name;
  const char *column = user_rowids ? registration->rowid_column : "*";
  if (!db_is_dbms_identifier(table) || (user_rowids && !db_is_dbms_identifier(column))) {
    return -66;
  }
  if (int32_t status = S_instance_column_exists(instance, column, table); status != 0)
    return status;
  if (!user_rowids)
    return 0;
  return check_rowid_type(instance, std::string("SELECT ") + column + " FROM " + table);
}
