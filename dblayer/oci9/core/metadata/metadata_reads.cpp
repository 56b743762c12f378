// Reading metadata records: one by id, and the instance's scan.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/instance.h"
#include "core/metadata/metadata_condition.h"
#include "core/metadata/metadata_scan.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbmetadata.h"
#include "vlm_dbnames.h"

namespace
{

constexpr const char *kSelectList =
    "SELECT record_id, object_name, object_owner, object_type, class_name, property, prop_value, "
    "description, creation_date";
constexpr int32_t kColumns = 9;
constexpr int32_t kStatementMax = 4095;
constexpr int32_t no_more = -4;
constexpr int32_t no_scan = -14;
constexpr int32_t invalid_sql = -42;
constexpr int32_t database_error = -51;
constexpr int32_t no_memory = -12;
constexpr int32_t too_long = -250;
constexpr int32_t no_record = -267;

std::string from_table()
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlmmetadata_table_name(table);
  return std::string(kSelectList) + " FROM " + table;
}

int32_t define_row(DB_SDA *sda, MetadataRow *row)
{
  VL_METADATAINFO &r = row->record;
  struct Define {
    void *buffer;
    int32_t size;
    uint16_t type;
    int16_t *indicator;
  };
  const Define defines[kColumns] = {
      {&r.record_id, sizeof r.record_id, SQLT_INT, nullptr},
      {r.object_name, sizeof r.object_name, SQLT_STR, nullptr},
      {r.object_owner, sizeof r.object_owner, SQLT_STR, nullptr},
      {&r.object_type, sizeof r.object_type, SQLT_INT, nullptr},
      {r.class_name, sizeof r.class_name, SQLT_STR, &row->class_indicator},
      {r.property, sizeof r.property, SQLT_STR, &row->property_indicator},
      {r.value, sizeof r.value, SQLT_STR, &row->value_indicator},
      {r.description, sizeof r.description, SQLT_STR, &row->description_indicator},
      {row->creation_date, DB_DATE_SIZE, SQLT_DAT, nullptr},
  };
  int32_t status = 0;
  for (int32_t i = 0; i < kColumns && status == 0; ++i)
    status = db_sda_define_by_pos(sda, i + 1, defines[i].buffer, defines[i].size, defines[i].type,
                                  defines[i].indicator, nullptr, nullptr);
  return status;
}

// The caller's record from a fetched row; its tag and database stay.
void copy_out(const MetadataRow &row, VL_METADATAINFO *record)
{
  const VL_METADATAINFO &r = row.record;
  record->record_id = r.record_id;
  std::memcpy(record->object_name, r.object_name, sizeof r.object_name);
  std::memcpy(record->object_owner, r.object_owner, sizeof r.object_owner);
  record->object_type = r.object_type;
  struct Optional {
    char *field;
    const char *value;
    size_t size;
    int16_t indicator;
  };
  const Optional optional[] = {
      {record->class_name, r.class_name, sizeof r.class_name, row.class_indicator},
      {record->property, r.property, sizeof r.property, row.property_indicator},
      {record->value, r.value, sizeof r.value, row.value_indicator},
      {record->description, r.description, sizeof r.description, row.description_indicator},
  };
  for (const Optional &o : optional) {
    std::memcpy(o.field, o.value, o.size);
    if (o.indicator == -1)
      o.field[0] = '\0';
  }
  struct tm calendar = {};
  db_dbms_to_vlm_date(row.creation_date, &calendar);
  record->date_modified = static_cast<uint32_t>(std::mktime(&calendar));
}

// A fetch that brought a row (a value cut to its field counts as one).
bool fetched(int32_t status)
{
  return status == 0 || status == 1406;
}

int32_t failed(DB_INSTANCE *instance, DB_SDA *sda)
{
  dberr(instance, db_sda_oci_error(sda));
  db_sda_free(sda);
  return database_error;
}

} // namespace

void db_metadata_scan_free(DB_INSTANCE *instance)
{
  if (instance->metadata_scan == nullptr)
    return;
  db_sda_free(&instance->metadata_scan->statement);
  delete instance->metadata_scan;
  instance->metadata_scan = nullptr;
}

extern "C" {

VL_ERROR_CODE DB_metadata_get_info_by_id(DB_INSTANCE *instance, int32_t record_id,
                                         VL_METADATAINFO *record)
{
  db_clear_vlm_error(instance);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = kColumns;
  sda.binds_requested = 1;
  const std::string sql = from_table() + " WHERE record_id = :record_id";
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return status;
  }
  MetadataRow row{};
  if (define_row(&sda, &row) != 0 ||
      db_sda_bind_by_name(&sda, ":record_id", &record_id, sizeof record_id, SQLT_INT, nullptr,
                          nullptr) != 0)
    return failed(instance, &sda);
  const int32_t status = db_sda_execute_and_fetch(&sda, 1);
  if (fetched(status)) {
    db_sda_free(&sda);
    copy_out(row, record);
    return 0;
  }
  if (status == 1403) {
    db_sda_free(&sda);
    return no_record;
  }
  VLS_print_vlmerr(instance->log, 1, "S_metadata_get_info OCI Execute/Fetch error (%d).\n", status);
  return failed(instance, &sda);
}

VL_ERROR_CODE DB_metadata_first(DB_INSTANCE *instance, VL_METADATAINFO *record, const char *where,
                                const char *table)
{
  db_clear_vlm_error(instance);
  db_metadata_scan_free(instance);
  std::string sql = from_table();
  char owner[DB_OWNER_NAME_SIZE] = {};
  char name[DB_TABLE_NAME_SIZE] = {};
  const bool by_where = where != nullptr && *where != '\0';
  const bool by_table = !by_where && table != nullptr && *table != '\0';
  if (by_where) {
    if (std::strlen(where) > DB_METADATA_WHERE_MAX)
      return too_long;
    if (db_metadata_condition_check(where) != 0)
      return invalid_sql;
    sql += std::string(" WHERE ") + where;
  } else if (by_table) {
    db_parse_table_name(instance, table, instance->user_name, nullptr, owner, name);
    sql += " WHERE object_name = :object_name AND object_owner = :object_owner";
  }
  sql += " ORDER BY record_id";
  if (sql.size() > static_cast<size_t>(kStatementMax))
    return too_long;

  auto *scan = new (std::nothrow) MetadataScan{};
  if (scan == nullptr)
    return no_memory;
  instance->metadata_scan = scan;
  DB_SDA *sda = &scan->statement;
  db_sda_init(instance, sda);
  sda->defines_requested = kColumns;
  sda->binds_requested = by_table ? 2 : 0;
  if (int32_t status = db_sda_prepare_stmt(sda, sql.c_str()); status != 0) {
    dberr(instance, db_sda_oci_error(sda));
    db_metadata_scan_free(instance);
    return status;
  }
  int32_t status = define_row(sda, &scan->row);
  if (status == 0 && by_table)
    status = db_sda_bind_by_name(sda, ":object_name", name, sizeof name, SQLT_STR, nullptr,
                                 nullptr) != 0 ||
                     db_sda_bind_by_name(sda, ":object_owner", owner, sizeof owner, SQLT_STR,
                                         nullptr, nullptr) != 0
                 ? database_error
                 : 0;
  if (status == 0)
    status = db_sda_execute_and_fetch(sda, 1);
  if (fetched(status)) {
    copy_out(scan->row, record);
    return 0;
  }
  if (status == 1403) {
    db_metadata_scan_free(instance);
    return no_more;
  }
  dberr(instance, db_sda_oci_error(sda));
  db_metadata_scan_free(instance);
  return database_error;
}

VL_ERROR_CODE DB_metadata_next(DB_INSTANCE *instance, VL_METADATAINFO *record)
{
  db_clear_vlm_error(instance);
  MetadataScan *scan = instance->metadata_scan;
  if (scan == nullptr)
    return no_scan;
  const int32_t status = db_sda_fetch(&scan->statement, 1);
  if (fetched(status)) {
    copy_out(scan->row, record);
    return 0;
  }
  if (status != 1403)
    dberr(instance, db_sda_oci_error(&scan->statement));
  db_metadata_scan_free(instance);
  return status == 1403 ? no_more : database_error;
}

} // extern "C"
