// Oracle types to product column types and fetch definitions, and back.
#include <cstdio>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kLobSize = 2147483647;
constexpr int32_t kLongPiece = 60000;
constexpr int32_t kFloatScale = -127;
constexpr double kBitsToDigits = 0.30103;

struct Fetch {
  int32_t type; // product type
  int32_t size;
  int32_t decimals;
  int32_t fetch_size;
  int32_t fetch_type;
};

// NUMBER by precision and scale; PRECISION10 lowers the INT32 limit to 10
// and INT64TYPES allows INT64.
Fetch number(int32_t precision, int32_t scale, bool precision10, bool int64_types)
{
  if (scale == 0) {
    const int32_t int32_limit = precision10 ? 10 : 11;
    if (precision == 0)
      return {VL_FLOAT64_TYPE, 38, 10, 8, SQLT_FLT};
    if (precision <= 4)
      return {VL_INT16_TYPE, precision, 0, 2, SQLT_INT};
    if (precision < int32_limit || precision == 38)
      return {VL_INT32_TYPE, precision > 10 ? 10 : precision, 0, 4, SQLT_INT};
    if (precision < 19)
      return {int64_types ? VL_INT64_TYPE : VL_FLOAT64_TYPE, precision, 0, 22, SQLT_VNU};
    return {VL_FLOAT64_TYPE, precision, 0, 8, SQLT_FLT};
  }
  if (scale == kFloatScale) {
    const int32_t digits = static_cast<int32_t>(precision * kBitsToDigits + 0.5);
    if (precision > 22)
      return {VL_FLOAT64_TYPE, digits, 0, 8, SQLT_FLT};
    return {VL_FLOAT32_TYPE, digits, 0, 4, SQLT_FLT};
  }
  if (scale >= 1 && precision <= 6)
    return {VL_FLOAT32_TYPE, precision, scale, 4, SQLT_FLT};
  return {VL_FLOAT64_TYPE, precision, scale, 8, SQLT_FLT};
}

} // namespace

int32_t db_map_dbms_to_vlm_type(DB_INSTANCE *instance, const char *name, int32_t oracle_type,
                                int32_t size, int32_t precision, int32_t scale, int32_t nullable,
                                int32_t charset_form, VL_COLUMN_DEF *column, int32_t *fetch_size,
                                int32_t *fetch_type)
{
  const VL_SERVERINFO *settings = instance ? instance->server_info : nullptr;
  const bool precision10 = settings && settings->Precision10 != 0;
  const bool int64_types = settings && settings->Int64_types != 0;
  Fetch f{};
  switch (oracle_type) {
  case DB_ORACLE_VARCHAR2:
  case DB_ORACLE_CHAR:
    if (charset_form == SQLCS_IMPLICIT || charset_form == SQLCS_NCHAR) {
      f = {charset_form == SQLCS_NCHAR ? VL_NSTRING_TYPE : VL_STRING_TYPE, size, 0, size + 1,
           SQLT_STR};
    } else {
      f = number(precision, scale, precision10, int64_types);
    }
    break;
  case DB_ORACLE_NUMBER:
    f = number(precision, scale, precision10, int64_types);
    break;
  case DB_ORACLE_ROWID:
  case DB_ORACLE_ROWID_DESC:
    f = {VL_STRING_TYPE, 19, 0, 19, SQLT_STR};
    break;
  case DB_ORACLE_DATE:
    f = {VL_DATE_TYPE, 0, 0, 7, SQLT_DAT};
    break;
  case DB_ORACLE_LONG_RAW:
    f = {VL_BLOB_TYPE, kLobSize, 0, kLongPiece, SQLT_LBI};
    break;
  case DB_ORACLE_CLOB:
  case DB_ORACLE_NAMED_TYPE:
    if (oracle_type == DB_ORACLE_CLOB && charset_form == SQLCS_IMPLICIT) {
      f = {VL_CLOB_TYPE, kLobSize, 0, kLongPiece, SQLT_CLOB};
    } else if (oracle_type == DB_ORACLE_CLOB && charset_form == SQLCS_NCHAR) {
      f = {VL_NCLOB_TYPE, kLobSize, 0, kLongPiece, SQLT_CLOB};
    } else {
      f = {VL_SHAPE_TYPE, size, 0, size, SQLT_NTY};
    }
    break;
  case DB_ORACLE_BLOB:
    f = {VL_BLOB_TYPE, kLobSize, 0, kLongPiece, SQLT_BLOB};
    break;
  default:
    VLS_print_vlmerr(instance ? instance->log : nullptr, 0,
                     "db_map_dbms_to_vlm_type::Error in converting Oracle type = %d\n",
                     oracle_type);
    return -55;
  }
  std::snprintf(column->column_name, sizeof column->column_name, "%s", name ? name : "");
  column->vlm_type = f.type;
  column->size = f.size;
  column->decimal_digits = static_cast<int16_t>(f.decimals);
  column->nulls_allowed = nullable ? 1 : 0;
  *fetch_size = f.fetch_size;
  *fetch_type = f.fetch_type;
  return 0;
}

bool db_is_unconstrained_number(const DB_PARAM_DESC &column)
{
  return column.data_type == DB_ORACLE_NUMBER && column.precision == 0 &&
         (column.scale == kFloatScale || column.scale == 0);
}

int32_t db_map_dbtype_and_dbsize(const VL_COLUMNINFO *column, int32_t *fetch_size,
                                 int32_t *fetch_type)
{
  switch (column->vlm_type) {
  case VL_INT16_TYPE:
    *fetch_size = 2, *fetch_type = SQLT_INT;
    return 0;
  case VL_INT32_TYPE:
  case VL_RASTER_TYPE:
  case VL_XML_TYPE:
    *fetch_size = 4, *fetch_type = SQLT_INT;
    return 0;
  case VL_FLOAT32_TYPE:
    *fetch_size = 4, *fetch_type = SQLT_FLT;
    return 0;
  case VL_FLOAT64_TYPE:
    *fetch_size = 8, *fetch_type = SQLT_FLT;
    return 0;
  case VL_STRING_TYPE:
    *fetch_size = column->size + 1, *fetch_type = SQLT_STR;
    return 0;
  case VL_BLOB_TYPE:
    *fetch_size = kLongPiece;
    *fetch_type = column->column_flags & DB_COLUMN_LONG_RAW ? SQLT_LBI : SQLT_BLOB;
    return 0;
  case VL_DATE_TYPE:
    *fetch_size = 7, *fetch_type = SQLT_DAT;
    return 0;
  case VL_SHAPE_TYPE:
    if (column->column_flags & DB_COLUMN_SDO_GEOMETRY) {
      *fetch_size = 0, *fetch_type = SQLT_NTY;
    } else {
      *fetch_size = 4, *fetch_type = SQLT_INT; // a feature id
    }
    return 0;
  case VL_INT64_TYPE:
    *fetch_size = 22, *fetch_type = SQLT_VNU;
    return 0;
  case VL_UUID_TYPE:
    *fetch_size = 39, *fetch_type = SQLT_STR;
    return 0;
  case VL_CLOB_TYPE:
    *fetch_size = kLongPiece, *fetch_type = SQLT_CLOB;
    return 0;
  default:
    return -53;
  }
}
