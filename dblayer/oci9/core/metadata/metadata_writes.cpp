// Writing metadata records through vlm.metadata_util: inserts, updates,
// deletes by id list and by a condition on a table's records.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/metadata/metadata_condition.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "core/where_clause.h"
#include "vlm_dbmetadata.h"

namespace
{

constexpr const char *kInsertBlock =
    "DECLARE metadata  vlm.metadata_util.metadata_record_list_t; BEGIN /* Velmor plsql */ "
    "metadata(1).record_id := :record_id; metadata(1).object_name := :object_name; "
    "metadata(1).object_owner := :object_owner; metadata(1).object_type := :object_type; "
    "metadata(1).class_name := :class_name; metadata(1).description := :description; "
    "metadata(1).property := :property; metadata(1).prop_value := :prop_value; "
    "metadata(1).creation_date := SYSDATE; vlm.metadata_util.insert_metadata (metadata); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";
constexpr const char *kDeleteBlock =
    "BEGIN /* Velmor plsql */ vlm.metadata_util.delete_metadata(:record_list); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kUpdateBlock =
    "DECLARE metadata  vlm.metadata_util.metadata_record_t; BEGIN /* Velmor plsql */ "
    "metadata.record_id := :record_id; metadata.class_name := :class_name; metadata.property := "
    ":property; metadata.prop_value := :prop_value; metadata.description := :description; "
    "metadata.creation_date := SYSDATE; vlm.metadata_util.update_metadata (metadata); :sql_code "
    ":= vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string "
    ":= SQLERRM; END;";
// The table's owner and name are bound values.
constexpr const char *kDeleteWhereHead =
    "DECLARE delete_select_cursor vlm.metadata_util.delete_info_cursor_t;BEGIN /* Velmor plsql "
    "*/ OPEN delete_select_cursor FOR SELECT m.record_id FROM vlm.metadata m WHERE m.object_type "
    "= vlm.metadata_util.C_metadata_object_type_table ";
constexpr const char *kDeleteWhereTail =
    " AND m.object_owner = :object_owner AND m.object_name = :object_name; "
    "vlm.metadata_util.delete_metadata(delete_select_cursor);CLOSE delete_select_cursor;"
    ":sql_code := vlm.vlm_util.VL_SUCCESS;EXCEPTION WHEN OTHERS THEN IF "
    "delete_select_cursor%ISOPEN THEN CLOSE delete_select_cursor;END IF;:sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

constexpr const char *kInsertMessage =
    "Error executing stored procedure vlm.metadata_util.insert_metadata";
constexpr const char *kDeleteMessage =
    "Error executing stored procedure vlm.metadata_util.delete_metadata";
constexpr const char *kUpdateMessage =
    "Error executing stored procedure vlm.metadata_util.update_metadata";

constexpr int32_t invalid_sql = -42;
constexpr int32_t database_error = -51;
constexpr int32_t invalid_value = -66;
constexpr int32_t does_not_compile = 6550;

// A text bound with its length; an empty one is NULL.
struct TextBind {
  uint16_t length;
  int16_t indicator;
  TextBind(const char *field, size_t size)
      : length(static_cast<uint16_t>(strnlen(field, size))), indicator(length == 0 ? -1 : 0)
  {
  }
};

DB_PACKAGE_BIND optional_text(const char *name, char *field, TextBind &bind)
{
  return {name, field, bind.length, SQLT_CHR, nullptr, &bind.indicator};
}

// The caller's records ended inside their fields.
VL_METADATAINFO working_copy(const VL_METADATAINFO &record)
{
  VL_METADATAINFO copy = record;
  copy.object_name[sizeof copy.object_name - 1] = '\0';
  copy.object_owner[sizeof copy.object_owner - 1] = '\0';
  copy.class_name[sizeof copy.class_name - 1] = '\0';
  copy.property[sizeof copy.property - 1] = '\0';
  copy.value[sizeof copy.value - 1] = '\0';
  copy.description[sizeof copy.description - 1] = '\0';
  return copy;
}

// A prepared block with its outputs bound, executed once with the
// convention's mapping; `failed` is the result of an Oracle error.
int32_t run_block(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs, const char *message)
{
  if (db_package_bind_outputs(sda, outputs) != 0) {
    dberr(sda->instance, db_sda_oci_error(sda));
    return database_error;
  }
  return db_package_execute(sda, outputs, message);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_sp_metadata_def_insert(DB_INSTANCE *instance, const VL_METADATAINFO *records,
                                        int32_t count)
{
  db_clear_vlm_error(instance);
  if (count > 0 && records == nullptr)
    return invalid_value;
  // One call per record: the first record the package refuses ends the
  // insert with its status, the ones before it stay.
  for (int32_t i = 0; i < count; ++i) {
    VL_METADATAINFO r = working_copy(records[i]);
    TextBind name(r.object_name, sizeof r.object_name),
        owner(r.object_owner, sizeof r.object_owner);
    TextBind class_name(r.class_name, sizeof r.class_name), property(r.property, sizeof r.property);
    TextBind value(r.value, sizeof r.value), description(r.description, sizeof r.description);
    name.indicator = owner.indicator = 0;
    const DB_PACKAGE_BIND inputs[] = {
        {":record_id", &r.record_id, sizeof r.record_id, SQLT_INT, nullptr, nullptr},
        {":object_name", r.object_name, name.length, SQLT_CHR, nullptr, nullptr},
        {":object_owner", r.object_owner, owner.length, SQLT_CHR, nullptr, nullptr},
        {":object_type", &r.object_type, sizeof r.object_type, SQLT_INT, nullptr, nullptr},
        optional_text(":class_name", r.class_name, class_name),
        optional_text(":property", r.property, property),
        optional_text(":prop_value", r.value, value),
        optional_text(":description", r.description, description),
    };
    if (const int32_t status = db_package_call(instance, kInsertBlock, inputs, 8, kInsertMessage);
        status != 0)
      return status;
  }
  return 0;
}

VL_ERROR_CODE DB_sp_metadata_def_delete(DB_INSTANCE *instance, int32_t count,
                                        const int32_t *record_ids)
{
  db_clear_vlm_error(instance);
  if (count < 1)
    return 0;
  if (record_ids == nullptr)
    return invalid_value;
  std::vector<int32_t> ids(record_ids, record_ids + count);
  std::vector<uint16_t> lengths(static_cast<size_t>(count), sizeof(int32_t));
  std::vector<int16_t> indicators(static_cast<size_t>(count), 0);
  std::vector<uint16_t> codes(static_cast<size_t>(count), 0);
  uint32_t current = static_cast<uint32_t>(count);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 3;
  if (const int32_t status = db_sda_prepare_stmt(&sda, kDeleteBlock); status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return status;
  }
  int32_t status = 0;
  if (db_sda_bind_array_by_name(&sda, ":record_list", ids.data(), sizeof(int32_t), SQLT_INT,
                                indicators.data(), lengths.data(), current, &current, 0,
                                codes.data()) != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = database_error;
  } else {
    DB_PACKAGE_OUTPUTS outputs{};
    status = run_block(&sda, &outputs, kDeleteMessage);
  }
  db_sda_free(&sda);
  return status;
}

VL_ERROR_CODE DB_sp_metadata_def_delete_by_where(DB_INSTANCE *instance, const VL_REGINFO *table,
                                                 const char *where)
{
  db_clear_vlm_error(instance);
  if (table == nullptr)
    return invalid_value;
  const char *condition = where != nullptr ? db_leftjust_where_clause(where) : nullptr;
  if (condition != nullptr && db_metadata_condition_check(condition) != 0)
    return invalid_sql;
  std::string block = kDeleteWhereHead;
  if (condition != nullptr)
    block += std::string("AND (") + condition + ") ";
  block += kDeleteWhereTail;
  char owner[sizeof table->owner];
  char name[sizeof table->table_name];
  std::memcpy(owner, table->owner, sizeof owner);
  std::memcpy(name, table->table_name, sizeof name);
  owner[sizeof owner - 1] = '\0';
  name[sizeof name - 1] = '\0';

  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 4;
  if (const int32_t status = db_sda_prepare_stmt(&sda, block.c_str()); status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return status;
  }
  int32_t status = 0;
  if (db_sda_bind_by_name(&sda, ":object_owner", owner, static_cast<int32_t>(std::strlen(owner)),
                          SQLT_CHR, nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(&sda, ":object_name", name, static_cast<int32_t>(std::strlen(name)),
                          SQLT_CHR, nullptr, nullptr) != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = database_error;
  } else {
    DB_PACKAGE_OUTPUTS outputs{};
    status = run_block(&sda, &outputs, kDeleteMessage);
    // A condition the database cannot compile is bad SQL of the caller.
    if (status == database_error && instance->error.ext_error == does_not_compile)
      status = invalid_sql;
  }
  db_sda_free(&sda);
  return status;
}

VL_ERROR_CODE DB_sp_metadata_def_update(DB_INSTANCE *instance, const VL_METADATAINFO *record)
{
  db_clear_vlm_error(instance);
  if (record == nullptr)
    return invalid_value;
  VL_METADATAINFO r = working_copy(*record);
  TextBind class_name(r.class_name, sizeof r.class_name), property(r.property, sizeof r.property);
  TextBind value(r.value, sizeof r.value), description(r.description, sizeof r.description);
  const DB_PACKAGE_BIND inputs[] = {
      {":record_id", &r.record_id, sizeof r.record_id, SQLT_INT, nullptr, nullptr},
      optional_text(":class_name", r.class_name, class_name),
      optional_text(":property", r.property, property),
      optional_text(":prop_value", r.value, value),
      optional_text(":description", r.description, description),
  };
  return db_package_call(instance, kUpdateBlock, inputs, 5, kUpdateMessage);
}

} // extern "C"
