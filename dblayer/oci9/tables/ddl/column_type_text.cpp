#include "tables/ddl/column_type_text.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/oci_lobs.h"
#include "vlm_row.h"

namespace
{

std::string number(int32_t precision, int32_t scale)
{
  char text[40];
  std::snprintf(text, sizeof text, " NUMBER(%d,%d)", precision, scale);
  return text;
}

std::string sized(const char *type, int32_t size)
{
  char text[48];
  std::snprintf(text, sizeof text, " %s(%d)", type, size);
  return text;
}

bool unsized(const VL_COLUMN_DEF &c)
{
  return c.size == 0 && c.decimal_digits == 0;
}

// Integer columns: the default when unsized, NUMBER(size,0) within the
// type's range, NUMBER(38,decimals) at the full precision.
int32_t integer_type(const VL_COLUMN_DEF &c, const char *unsized_text, int32_t low, int32_t high,
                     bool any_scale_at_38, std::string &text)
{
  if (unsized(c)) {
    text = unsized_text;
  } else if (c.size >= low && c.size <= high && c.decimal_digits == 0) {
    text = number(c.size, 0);
  } else if (any_scale_at_38 && c.size == 38) {
    text = number(38, c.decimal_digits);
  } else {
    return -56;
  }
  return 0;
}

int32_t text_type(const VL_COLUMN_DEF &c, const char *varying, const char *fixed,
                  const DB_PARAM_DESC *source, std::string &text)
{
  const bool is_fixed = source && source->data_type == DB_ORACLE_CHAR;
  const char *type = is_fixed ? fixed : varying;
  if (unsized(c))
    text = sized(type, 255);
  else if (c.size > 0)
    text = sized(type, c.size);
  else
    return -56;
  return 0;
}

int32_t blob_type(DB_COLUMN_DDL use, const char *binary_type, const DB_PARAM_DESC *source,
                  std::string &text)
{
  if (use == DB_COLUMN_DDL::COPY_TYPES) {
    switch (source ? source->data_type : 0) {
    case DB_ORACLE_LONG_RAW:
      text = " LONG RAW";
      return 0;
    case DB_ORACLE_BLOB:
      text = " BLOB";
      return 0;
    case DB_ORACLE_CLOB:
      text = " CLOB";
      return 0;
    default:
      return -53;
    }
  }
  if (use == DB_COLUMN_DDL::CREATE_TABLE && binary_type && binary_type[0])
    text = std::string("  ") + binary_type;
  else
    text = " LONG RAW";
  return 0;
}

bool is_spatial_object(const DB_PARAM_DESC *source)
{
  return source && source->data_type == DB_ORACLE_NAMED_TYPE &&
         std::strcmp(source->type_name, "SDO_GEOMETRY") == 0 &&
         (source->schema_name[0] == '\0' || std::strcmp(source->schema_name, "MDSYS") == 0);
}

int32_t type_text(const VL_COLUMN_DEF &c, DB_COLUMN_DDL use, const char *binary_type,
                  const DB_PARAM_DESC *source, std::string &text, bool &bad_type)
{
  bad_type = false;
  switch (c.vlm_type) {
  case VL_INT16_TYPE:
    return integer_type(c, " NUMBER(4,0)", 0, 5, false, text);
  case VL_XML_TYPE:
    if (use != DB_COLUMN_DDL::CREATE_TABLE)
      break;
    [[fallthrough]];
  case VL_INT32_TYPE:
    return integer_type(c, " INTEGER", 5, 10, true, text);
  case VL_INT64_TYPE:
    return integer_type(c, " INTEGER", 10, 19, true, text);
  case VL_FLOAT32_TYPE: {
    const int32_t widest = use == DB_COLUMN_DDL::ADD_COLUMN ? 6 : 7;
    if (unsized(c))
      text = " NUMBER(6,2)";
    else if (c.size <= widest && c.decimal_digits > 0)
      text = number(c.size, c.decimal_digits);
    else
      return -56;
    return 0;
  }
  case VL_FLOAT64_TYPE: {
    char precision_only[32];
    std::snprintf(precision_only, sizeof precision_only, " NUMBER(%d)", c.size);
    if (unsized(c))
      text = " NUMBER(15,4)";
    else if (c.size >= 7 && c.decimal_digits > 0)
      text = number(c.size, c.decimal_digits);
    else if (c.size >= 10 && c.decimal_digits <= 0)
      text = precision_only;
    else
      return -56;
    return 0;
  }
  case VL_STRING_TYPE:
    return text_type(c, "VARCHAR2", "CHAR", use == DB_COLUMN_DDL::COPY_TYPES ? source : nullptr,
                     text);
  case VL_NSTRING_TYPE:
    return text_type(c, "NVARCHAR2", "NCHAR", use == DB_COLUMN_DDL::COPY_TYPES ? source : nullptr,
                     text);
  case VL_BLOB_TYPE:
    return blob_type(use, binary_type, source, text);
  case VL_DATE_TYPE:
    text = " DATE";
    return 0;
  case VL_UUID_TYPE:
    text = sized("CHAR", 38);
    return 0;
  case VL_CLOB_TYPE:
    text = " CLOB";
    return 0;
  case VL_NCLOB_TYPE:
    text = " NCLOB";
    return 0;
  default:
    break;
  }
  if (use == DB_COLUMN_DDL::COPY_TYPES && is_spatial_object(source)) {
    text = " MDSYS.SDO_GEOMETRY";
    return 0;
  }
  bad_type = true;
  return -53;
}

const char *null_clause(const VL_COLUMN_DEF &c, DB_COLUMN_DDL use)
{
  if (use != DB_COLUMN_DDL::ADD_COLUMN)
    return c.nulls_allowed ? " NULL" : " NOT NULL";
  // An added UUID column is always nullable: its rows get their values later.
  if (c.vlm_type == VL_UUID_TYPE)
    return c.nulls_allowed == 1 ? "" : " NULL";
  return c.nulls_allowed == 1 ? " NULL" : " NOT NULL";
}

} // namespace

int32_t db_append_column_ddl(DB_INSTANCE *instance, std::string &sql, const VL_COLUMN_DEF &column,
                             DB_COLUMN_DDL use, const char *binary_type,
                             const DB_PARAM_DESC *source)
{
  std::string text;
  bool bad_type = false;
  if (int32_t status = type_text(column, use, binary_type, source, text, bad_type); status != 0) {
    if (bad_type)
      VLS_print_vlmerr(instance->log, 0, "DB_table_create()::Invalid column type (%d)\n",
                       column.vlm_type);
    return status;
  }
  sql += text;
  sql += null_clause(column, use);
  return 0;
}
