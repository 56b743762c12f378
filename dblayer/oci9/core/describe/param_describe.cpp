// Oracle's description of select-list items and table columns through OCI.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "core/describe/describe.h"
#include "core/instance.h"

namespace
{

// Copies an OCI text attribute of `length` bytes into a 32-byte field.
void copy_text(char (&field)[32], const OraText *text, ub4 length)
{
  const ub4 kept = length < sizeof field ? length : sizeof field - 1;
  if (text && kept > 0)
    std::memcpy(field, text, kept);
  field[kept] = '\0';
}

// Fills a record from a column's parameter descriptor; the OCI result.
sword read_param(OCIParam *param, OCIError *err, DB_PARAM_DESC *out)
{
  *out = DB_PARAM_DESC{};
  ub2 type = 0, size = 0;
  sb2 precision = 0;
  sb1 scale = 0;
  ub1 nullable = 0, form = 0;
  ub2 charset = 0;
  OraText *text = nullptr;
  ub4 length = 0;
  sword r = OCIAttrGet(param, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, err);
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(param, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, err);
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(param, OCI_DTYPE_PARAM, &text, &length, OCI_ATTR_NAME, err);
  if (r != OCI_SUCCESS)
    return r;
  copy_text(out->name, text, length);
  out->name_length = length;
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(param, OCI_DTYPE_PARAM, &scale, nullptr, OCI_ATTR_SCALE, err);
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(param, OCI_DTYPE_PARAM, &precision, nullptr, OCI_ATTR_PRECISION, err);
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(param, OCI_DTYPE_PARAM, &nullable, nullptr, OCI_ATTR_IS_NULL, err);
  if (r != OCI_SUCCESS)
    return r;
  out->data_type = type;
  out->data_size = size;
  out->precision = precision;
  out->scale = scale;
  out->nullable = nullable ? 1 : 0;
  // The named-type and character-set attributes are kept only when present.
  if (OCIAttrGet(param, OCI_DTYPE_PARAM, &text, &length, OCI_ATTR_TYPE_NAME, err) == OCI_SUCCESS)
    copy_text(out->type_name, text, length);
  if (OCIAttrGet(param, OCI_DTYPE_PARAM, &text, &length, OCI_ATTR_SCHEMA_NAME, err) == OCI_SUCCESS)
    copy_text(out->schema_name, text, length);
  if (OCIAttrGet(param, OCI_DTYPE_PARAM, &charset, nullptr, OCI_ATTR_CHARSET_ID, err) ==
          OCI_SUCCESS &&
      charset != 0) {
    out->charset_id = charset;
  }
  if (OCIAttrGet(param, OCI_DTYPE_PARAM, &form, nullptr, OCI_ATTR_CHARSET_FORM, err) ==
          OCI_SUCCESS &&
      form != 0) {
    out->charset_form = form;
  }
  return OCI_SUCCESS;
}

void count_describe(DB_INSTANCE *instance)
{
  if (SessionTrace *trace = instance->session_trace)
    ++trace->desc_misses;
}

// The column list of owner.table through a describe handle the caller frees.
int32_t describe_table(DB_INSTANCE *instance, const char *owner, const char *table,
                       OCIDescribe **handle, OCIParam **list, ub2 *count)
{
  char name[2 * 160 + 2];
  std::snprintf(name, sizeof name, "%s.%s", owner, table);
  sword r = OCIHandleAlloc(instance->env, reinterpret_cast<void **>(handle), OCI_HTYPE_DESCRIBE, 0,
                           nullptr);
  if (r != OCI_SUCCESS) {
    *handle = nullptr;
    return r;
  }
  OCIParam *described = nullptr;
  r = OCIDescribeAny(instance->svc, instance->err, name, static_cast<ub4>(std::strlen(name)),
                     OCI_OTYPE_NAME, 0, OCI_PTYPE_TABLE, *handle);
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(*handle, OCI_HTYPE_DESCRIBE, &described, nullptr, OCI_ATTR_PARAM, instance->err);
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(described, OCI_DTYPE_PARAM, count, nullptr, OCI_ATTR_NUM_COLS, instance->err);
  if (r == OCI_SUCCESS)
    r = OCIAttrGet(described, OCI_DTYPE_PARAM, list, nullptr, OCI_ATTR_LIST_COLUMNS, instance->err);
  count_describe(instance);
  return r;
}

} // namespace

int32_t db_sda_describe_params(DB_SDA *sda, DB_PARAM_DESC *param, int32_t position)
{
  *param = DB_PARAM_DESC{};
  DB_INSTANCE *instance = sda->instance;
  ub2 type = 0;
  sword r = OCIAttrGet(sda->stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, sda->err);
  if (r != OCI_SUCCESS)
    return db_sda_check_status(sda, r);
  if (type != OCI_STMT_SELECT)
    return DB_NOT_A_QUERY;
  if (position == 1) {
    r = OCIStmtExecute(instance->svc, sda->stmt, sda->err, 0, 0, nullptr, nullptr,
                       OCI_DESCRIBE_ONLY);
    if (r != OCI_SUCCESS)
      return db_sda_check_status(sda, r);
    ub4 items = 0;
    r = OCIAttrGet(sda->stmt, OCI_HTYPE_STMT, &items, nullptr, OCI_ATTR_PARAM_COUNT, sda->err);
    if (r != OCI_SUCCESS)
      return db_sda_check_status(sda, r);
    sda->defines_requested = static_cast<int32_t>(items);
    if (db_sda_allocate(sda) != 0)
      return -12;
    if (instance->describe_count == 2147483647) {
      instance->describe_count = 0;
      ++instance->describe_overflow;
    }
    ++instance->describe_count;
    VLS_print_debug(stderr, "   Describe SQL (OCI) Index: [%d] Count: [%d]\n",
                    instance->describe_overflow, instance->describe_count);
    count_describe(instance);
  }
  void *column = nullptr;
  r = OCIParamGet(sda->stmt, OCI_HTYPE_STMT, sda->err, &column, static_cast<ub4>(position));
  if (r == OCI_SUCCESS)
    r = read_param(static_cast<OCIParam *>(column), sda->err, param);
  return r == OCI_SUCCESS ? 0 : db_sda_check_status(sda, r);
}

int32_t db_oci_describe_all_columns(DB_INSTANCE *instance, const char *owner, const char *table,
                                    DB_PARAM_DESC **columns, int32_t *count)
{
  *columns = nullptr;
  *count = 0;
  OCIDescribe *handle = nullptr;
  OCIParam *list = nullptr;
  ub2 items = 0;
  int32_t result = describe_table(instance, owner, table, &handle, &list, &items);
  DB_PARAM_DESC *out = nullptr;
  if (result == OCI_SUCCESS && items > 0) {
    out = static_cast<DB_PARAM_DESC *>(std::calloc(items, sizeof(DB_PARAM_DESC)));
    if (!out)
      result = -12;
  }
  for (ub2 i = 0; result == OCI_SUCCESS && i < items; ++i) {
    void *column = nullptr;
    result = OCIParamGet(list, OCI_DTYPE_PARAM, instance->err, &column, i + 1u);
    if (result == OCI_SUCCESS)
      result = read_param(static_cast<OCIParam *>(column), instance->err, &out[i]);
  }
  if (handle)
    OCIHandleFree(handle, OCI_HTYPE_DESCRIBE);
  if (result != OCI_SUCCESS) {
    std::free(out);
    return result;
  }
  *columns = out;
  *count = items;
  return 0;
}

int32_t db_oci_describe_blob_types(DB_INSTANCE *instance, DB_BLOB_TRANSFER *blobs,
                                   const char *owner, const char *table,
                                   const VL_COLUMN_DEF *columns, int32_t count)
{
  DB_PARAM_DESC *described = nullptr;
  int32_t described_count = 0;
  if (int32_t result =
          db_oci_describe_all_columns(instance, owner, table, &described, &described_count);
      result != 0) {
    return result;
  }
  int32_t lob_columns = 0;
  for (int32_t d = 0; d < described_count; ++d) {
    const DB_PARAM_DESC &column = described[d];
    if (column.data_type == DB_ORACLE_BLOB || column.data_type == DB_ORACLE_CLOB) {
      ++lob_columns;
      continue;
    }
    if (column.data_type != DB_ORACLE_LONG_RAW || !blobs->oracle_types)
      continue;
    const size_t length = std::strlen(column.name);
    for (int32_t c = 0; c < count && c < blobs->column_count; ++c) {
      if (columns[c].vlm_type == 6 && std::strlen(columns[c].column_name) == length &&
          strcasecmp(columns[c].column_name, column.name) == 0) {
        blobs->oracle_types[c] = DB_ORACLE_LONG_RAW;
      }
    }
  }
  std::free(described);
  if (lob_columns > 0 && !blobs->lobs) {
    // One record per column; the record's own release walks column_count.
    const int32_t records = count > blobs->column_count ? count : blobs->column_count;
    blobs->lobs = static_cast<DB_LOB_TRANSFER *>(
        std::calloc(static_cast<size_t>(records), sizeof(DB_LOB_TRANSFER)));
    if (!blobs->lobs)
      return -12;
    for (int32_t c = 0; c < records; ++c)
      db_LOB_initialize(instance, &blobs->lobs[c]);
  }
  blobs->lob_count = lob_columns;
  blobs->described = 1;
  return 0;
}
