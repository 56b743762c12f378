// Temporary log files of the document ids that a state-row operation
// releases, one per XML column, and the removal of the orphans among them.
#include "xml/maintenance/deleted_documents.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/state_list_text.h"
#include "logfiles/id_tables.h"
#include "logfiles/query_fills.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"
#include "xml/maintenance/registered_xml_columns.h"

namespace
{

// What fills a column's log file: a where clause on the adds table, or a
// complete select of the data id and the document id.
struct Fill {
  bool complete_query = false;
  std::string sql;
};

// The XML columns of the registered table, in the cache's order.
int32_t xml_columns(DB_INSTANCE *instance, const VL_REGINFO *registration,
                    std::vector<XmlDeletedDocuments> *logs)
{
  std::vector<RegisteredXmlColumn> columns;
  const int32_t status = db_registered_xml_columns(instance, registration, &columns);
  for (RegisteredXmlColumn &registered : columns) {
    XmlDeletedDocuments column;
    column.column_id = registered.column_id;
    column.column = std::move(registered.name);
    logs->push_back(std::move(column));
  }
  return status;
}

// Makes, opens, fills and closes one column's log file.
template <typename MakeFill>
int32_t fill_one(DB_INSTANCE *instance, const VL_REGINFO *registration, const char *adds_table,
                 XmlDeletedDocuments &column, bool *made, MakeFill make_fill)
{
  VL_LOGINFO &logfile = column.logfile;
  logfile = VL_LOGINFO{};
  std::memcpy(logfile.tag, "LoG", 4);
  if (int32_t status = DB_log_make_name(instance, logfile.logfile_name); status != 0)
    return status;
  std::strncpy(logfile.table_name, adds_table, sizeof logfile.table_name - 1);
  logfile.registration_id = registration->reg_id;
  logfile.registration = *registration;
  logfile.flags |= DB_LOG_TABLE_TARGET | DB_LOG_DELETE_IMMEDIATE;
  VL_LOG descriptor = 0;
  if (int32_t status = DB_log_open(instance, &logfile, 1, &descriptor); status != 0)
    return status;
  *made = true;
  Fill fill;
  int32_t status = make_fill(column.column, logfile, &fill);
  if (status == 0) {
    status = fill.complete_query
                 ? db_log_add_ids_by_complete_query(instance, descriptor, fill.sql.c_str())
                 : db_log_add_user_ids_by_query(instance, descriptor, column.column.c_str(),
                                                nullptr, adds_table, fill.sql.c_str());
  }
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    DB_log_close(instance, descriptor);
    instance->error = kept;
    return status;
  }
  return DB_log_close(instance, descriptor);
}

// The log files of every XML column, filled by what `make_fill` builds; a
// failure at any step takes back every log file made.
template <typename MakeFill>
int32_t create(DB_INSTANCE *instance, const VL_REGINFO *registration, const char *adds_table,
               std::vector<XmlDeletedDocuments> *logs, MakeFill make_fill)
{
  if (!instance || !registration || !adds_table || !logs)
    return -65;
  logs->clear();
  if (!db_is_plain_object_name(adds_table))
    return -66;
  std::vector<XmlDeletedDocuments> made;
  try {
    if (int32_t status = xml_columns(instance, registration, &made); status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  for (size_t c = 0; c < made.size(); ++c) {
    bool opened = false;
    const int32_t status =
        fill_one(instance, registration, adds_table, made[c], &opened, make_fill);
    if (status != 0) {
      made.resize(opened ? c + 1 : c);
      const VL_ERROR kept = instance->error;
      db_xml_delete_deleted_logfiles(instance, &made);
      instance->error = kept;
      return status;
    }
  }
  *logs = std::move(made);
  return 0;
}

} // namespace

int32_t db_xml_create_deleted_logfiles_by_state(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration,
                                                const char *adds_table, const char *states,
                                                std::vector<XmlDeletedDocuments> *logs)
{
  if (!db_is_state_list(states))
    return -66;
  return create(instance, registration, adds_table, logs,
                [&](const std::string &column, const VL_LOGINFO &, Fill *fill) {
                  fill->sql = std::string("VLM_STATE_ID IN (") + states + ") AND " + column +
                              " IS NOT NULL";
                  return 0;
                });
}

int32_t db_xml_create_deleted_logfiles_by_query(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration,
                                                const char *adds_table, const char *deletes_table,
                                                const char *deleting_states,
                                                const char *adds_states,
                                                std::vector<XmlDeletedDocuments> *logs)
{
  if (!registration)
    return -65;
  if (!deleting_states || !deleting_states[0] || !adds_states || !adds_states[0])
    return -1;
  if (!db_is_state_list(deleting_states) || !db_is_state_list(adds_states) ||
      !db_is_plain_object_name(deletes_table) ||
      !db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE))
    return -66;
  char business[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, business);
  return create(instance, registration, adds_table, logs,
                [&](const std::string &column, const VL_LOGINFO &opened, Fill *fill) {
                  const std::string data_id = db_log_has_data_id_column(opened)
                                                  ? std::to_string(opened.logfile_data_id) + ","
                                                  : std::string();
                  fill->complete_query = true;
                  fill->sql = "SELECT " + data_id + "b." + column + " FROM " + business +
                              " b WHERE b." + registration->rowid_column +
                              " IN (SELECT DISTINCT VLM_DELETES_ROW_ID FROM " + deletes_table +
                              " WHERE DELETED_AT IN (" + deleting_states + ")) AND b." + column +
                              " IS NOT NULL UNION SELECT " + data_id + "a." + column + " FROM " +
                              adds_table + " a WHERE VLM_STATE_ID IN (" + adds_states + ") AND a." +
                              column + " IS NOT NULL";
                  return 0;
                });
}

int32_t db_xml_create_deleted_logfiles_by_sql(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                              const char *adds_table, const char *condition,
                                              std::vector<XmlDeletedDocuments> *logs)
{
  if (!condition || !condition[0])
    return -66;
  return create(instance, registration, adds_table, logs,
                [&](const std::string &column, const VL_LOGINFO &, Fill *fill) {
                  fill->sql = column + " IS NOT NULL AND (" + condition + ")";
                  return 0;
                });
}

int32_t db_xml_delete_orphan_docs_by_log(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                         const std::vector<XmlDeletedDocuments> &logs)
{
  if (!instance || !registration)
    return -65;
  char business[DB_QUALIFIED_NAME_SIZE], adds[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, business);
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  for (const XmlDeletedDocuments &log : logs) {
    char documents[DB_QUALIFIED_NAME_SIZE], ids[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(log.column_id, registration->owner, documents);
    db_make_logfile_data_table_name(instance, &log.logfile, instance->user_name, ids);
    if (!db_is_plain_object_name(ids))
      return -66;
    const std::string held_by = " = " + std::string(documents) + ".VLM_XML_ID)";
    const std::string sql =
        "DELETE FROM " + std::string(documents) + " WHERE VLM_XML_ID IN (SELECT vlm_row_id FROM " +
        ids +
        (db_log_has_data_id_column(log.logfile)
             ? " WHERE logfile_data_id = " + std::to_string(log.logfile.logfile_data_id)
             : std::string()) +
        ") AND NOT EXISTS (SELECT " + log.column + " FROM " + business + " WHERE " + business +
        "." + log.column + held_by + " AND NOT EXISTS (SELECT " + log.column + " FROM " + adds +
        " WHERE " + adds + "." + log.column + held_by;
    if (int32_t status = db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_COMMIT); status != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "db_xml_delete_orphan_docs_by_log Execute  error (%d).\nError when "
                       "deleting orphan xml docs from the %s table.\n",
                       instance->error.ext_error, documents);
      return status;
    }
  }
  return 0;
}

int32_t db_xml_delete_deleted_logfiles(DB_INSTANCE *instance,
                                       std::vector<XmlDeletedDocuments> *logs)
{
  const VL_ERROR kept = instance->error;
  int32_t first = 0;
  for (const XmlDeletedDocuments &log : *logs) {
    const int32_t status = DB_log_delete(instance, log.logfile.logfile_name);
    if (first == 0)
      first = status;
  }
  logs->clear();
  instance->error = kept;
  return first;
}
