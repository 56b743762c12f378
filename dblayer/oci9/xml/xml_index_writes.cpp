// XML index definitions created, altered and deleted through vlm.xml_util.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/copy_text.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "vlm_dbsequence.h"
#include "vlm_dbxml.h"
#include "xml/xml_index_defs.h"
#include "xml/xml_package_call.h"

namespace
{

// The definition blocks set index_id, index_name, owner, index_type and
// description of the record and call the procedure.
std::string definition_block(const char *procedure)
{
  return std::string("DECLARE xml_index vlm.xml_util.xml_indexes_record_t; BEGIN /* Velmor "
                     "plsql */ xml_index.index_id    := :index_id; xml_index.index_name  := "
                     ":index_name; xml_index.owner       := :owner; xml_index.index_type  := "
                     ":index_type; xml_index.description := :description; vlm.xml_util.") +
         procedure +
         "(xml_index); EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
         "SQLERRM; END;";
}

constexpr const char *kDeleteBlock =
    "DECLARE ownerVal vlm.xml_util.xml_indexes_owner_t; indexNameVal "
    "vlm.xml_util.xml_indexes_name_t; BEGIN /* Velmor plsql */ ownerVal          := :owner; "
    "indexNameVal      := :index_name; vlm.xml_util.xml_indexes_def_delete(ownerVal, "
    "indexNameVal); EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; "
    "END;";

// -66 unless the record's texts are terminated in their fields, its name
// is not empty and its type is a known one; then the tags' checks.
int32_t check_definition(const VL_XMLINDEXINFO *index)
{
  if (!index)
    return -65;
  if (std::memchr(index->index_name, '\0', sizeof index->index_name) == nullptr ||
      index->index_name[0] == '\0' ||
      std::memchr(index->owner, '\0', sizeof index->owner) == nullptr ||
      std::memchr(index->description, '\0', sizeof index->description) == nullptr ||
      index->index_type < VL_XML_INDEX_TEMPLATE || index->index_type > VL_XML_INDEX_AUTO) {
    return -66;
  }
  return db_xml_tags_check(index->num_tags, index->tags);
}

// The record as the current user's with a new id, inserted (or put in
// place of the user's definition of that name) through `procedure`.
int32_t write_definition(DB_INSTANCE *instance, VL_XMLINDEXINFO *index, const char *procedure)
{
  db_copy_text(index->owner, sizeof index->owner, instance->user_name);
  uint32_t id = 0;
  if (DBS_sequence_get_nextval(instance, "VLM.XML_INDEX_ID_GENERATOR", &id) != 0)
    return -51;
  char name[DB_TABLE_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], description[sizeof index->description];
  std::snprintf(name, sizeof name, "%s", index->index_name);
  std::snprintf(owner, sizeof owner, "%s", index->owner);
  std::snprintf(description, sizeof description, "%s", index->description);
  UPPERCASE(instance, name, sizeof name);
  UPPERCASE(instance, owner, sizeof owner);
  int32_t type = index->index_type;
  int16_t description_null = description[0] == '\0' ? -1 : 0;
  const DB_PACKAGE_BIND binds[] = {
      db_package_integer(":index_id", &id), db_package_text(":index_name", name),
      db_package_text(":owner", owner), db_package_integer(":index_type", &type),
      db_package_text(":description", description, &description_null)};
  const std::string full = std::string("vlm.xml_util.") + procedure;
  if (int32_t status = db_xml_package_call(instance, definition_block(procedure).c_str(), binds, 5,
                                           full.c_str());
      status != 0) {
    return status;
  }
  index->index_id = static_cast<int32_t>(id);
  return 0;
}

// Splits "[owner.]name" into upper-cased parts; the current user by default.
void split_name(DB_INSTANCE *instance, const char *qualified, char *owner, char *name)
{
  db_parse_table_name(instance, qualified, instance->user_name, nullptr, owner, name);
}

} // namespace

int32_t S_xmlindex_in_use(DB_INSTANCE *instance, const char *owner, const char *name,
                          int32_t *in_use)
{
  *in_use = 0;
  char columns[DB_QUALIFIED_NAME_SIZE], indexes[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlcolumns_table_name(instance, columns);
  db_make_xmlindexes_table_name(instance, indexes);
  const std::string sql = std::string("SELECT COUNT(*) FROM ") + columns +
                          " WHERE index_id = (SELECT index_id FROM " + indexes +
                          "    WHERE owner = :owner AND index_name = :index_name)";
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 2;
  statement.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&statement, sql.c_str()); status != 0) {
    db_sda_free(&statement);
    return status;
  }
  char owner_value[DB_OWNER_NAME_SIZE], name_value[DB_TABLE_NAME_SIZE];
  std::snprintf(owner_value, sizeof owner_value, "%s", owner);
  std::snprintf(name_value, sizeof name_value, "%s", name);
  int32_t users = 0;
  int32_t status = db_sda_bind_by_name(&statement, ":owner", owner_value,
                                       static_cast<int32_t>(std::strlen(owner_value)), SQLT_CHR,
                                       nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&statement, ":index_name", name_value,
                                 static_cast<int32_t>(std::strlen(name_value)), SQLT_CHR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&statement, 1, &users, sizeof users, SQLT_INT, nullptr, nullptr,
                                  nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  if (status != 0 && status != 1403) {
    dberr(instance, db_sda_oci_error(&statement));
    db_sda_free(&statement);
    return -51;
  }
  db_sda_free(&statement);
  *in_use = status == 0 && users > 1 ? 1 : 0;
  return 0;
}

extern "C" VL_ERROR_CODE DB_xmlindex_create(DB_INSTANCE *instance, VL_XMLINDEXINFO *index)
{
  db_clear_vlm_error(instance);
  if (int32_t status = check_definition(index); status != 0)
    return status;
  if (int32_t status = write_definition(instance, index, "xml_indexes_def_insert"); status != 0)
    return status;
  const int32_t status =
      S_xml_tags_def_insert(instance, index->num_tags, index->tags, index->index_id);
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    DB_xmlindex_delete(instance, index->index_name);
    instance->error = kept;
  }
  return status;
}

extern "C" VL_ERROR_CODE DB_xmlindex_alter(DB_INSTANCE *instance, VL_XMLINDEXINFO *index)
{
  db_clear_vlm_error(instance);
  if (int32_t status = check_definition(index); status != 0)
    return status;
  if (index->owner[0] != '\0' && strcasecmp(index->owner, instance->user_name) != 0)
    return -337;
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  split_name(instance, index->index_name, owner, name);
  int32_t in_use = 0;
  if (int32_t status = S_xmlindex_in_use(instance, owner, name, &in_use); status != 0)
    return status;
  if (in_use)
    return -336;
  if (int32_t status = write_definition(instance, index, "xml_indexes_def_alter"); status != 0)
    return status;
  return S_xml_tags_def_insert(instance, index->num_tags, index->tags, index->index_id);
}

extern "C" VL_ERROR_CODE DB_xmlindex_delete(DB_INSTANCE *instance, const char *qualified)
{
  db_clear_vlm_error(instance);
  if (!qualified || !*qualified)
    return -65;
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  split_name(instance, qualified, owner, name);
  if (strcasecmp(owner, instance->user_name) != 0)
    return -337;
  int32_t in_use = 0;
  if (int32_t status = S_xmlindex_in_use(instance, owner, name, &in_use); status != 0)
    return status;
  if (in_use)
    return -336;
  const DB_PACKAGE_BIND binds[] = {db_package_text(":owner", owner),
                                   db_package_text(":index_name", name)};
  return db_xml_package_call(instance, kDeleteBlock, binds, 2,
                             "vlm.xml_util.xml_indexes_def_delete");
}
