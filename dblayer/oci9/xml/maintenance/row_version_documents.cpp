// The documents of one version of a versioned row: read by the row's id
// and state from the base or the adds table, and released when no version
// holds them any more.
#include "xml/maintenance/row_version_documents.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "xml/maintenance/registered_xml_columns.h"

namespace
{

constexpr int32_t kNoData = 1403;

int32_t failure(DB_INSTANCE *instance, DB_SDA *statement)
{
  dberr(instance, db_sda_oci_error(statement));
  db_sda_free(statement);
  return -51;
}

} // namespace

int32_t db_xml_row_version_ids(DB_INSTANCE *instance, const VL_REGINFO *registration,
                               int32_t row_id, int32_t state_id, int32_t **ids)
{
  *ids = nullptr;
  if (!instance || !registration)
    return -65;
  if (!db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE))
    return -66;
  std::vector<RegisteredXmlColumn> columns;
  try {
    if (int32_t status = db_registered_xml_columns(instance, registration, &columns); status != 0)
      return status;
    if (columns.empty())
      return 0;
    char table[DB_QUALIFIED_NAME_SIZE];
    if (state_id == 0)
      db_make_user_table_name(registration, table);
    else
      db_make_adds_table_name(registration->reg_id, registration->owner, table);
    std::string sql = "SELECT ";
    for (size_t c = 0; c < columns.size(); ++c)
      sql += (c > 0 ? ", " : "") + columns[c].name;
    sql += std::string(" FROM ") + table + " WHERE " + registration->rowid_column + " = :row_id";
    if (state_id != 0)
      sql += " AND VLM_STATE_ID = :state_id";
    auto *found = static_cast<int32_t *>(std::malloc(columns.size() * sizeof(int32_t)));
    if (!found)
      return -12;
    std::vector<int16_t> indicators(columns.size(), 0);
    DB_SDA select;
    db_sda_init(instance, &select);
    select.binds_requested = state_id != 0 ? 2 : 1;
    select.defines_requested = static_cast<int32_t>(columns.size());
    int32_t status = db_sda_prepare_stmt(&select, sql.c_str());
    if (status == 0)
      status = db_sda_bind_by_name(&select, ":row_id", &row_id, sizeof row_id, SQLT_INT, nullptr,
                                   nullptr);
    if (status == 0 && state_id != 0)
      status = db_sda_bind_by_name(&select, ":state_id", &state_id, sizeof state_id, SQLT_INT,
                                   nullptr, nullptr);
    for (size_t c = 0; status == 0 && c < columns.size(); ++c) {
      found[c] = -1;
      status = db_sda_define_by_pos(&select, static_cast<int32_t>(c + 1), &found[c],
                                    sizeof found[c], SQLT_INT, &indicators[c], nullptr, nullptr);
    }
    if (status == 0)
      status = db_sda_execute_and_fetch(&select, 1);
    if (status != 0 && status != kNoData) {
      std::free(found);
      return failure(instance, &select);
    }
    for (size_t c = 0; c < columns.size(); ++c)
      if (status == kNoData || indicators[c] == -1)
        found[c] = -1;
    db_sda_free(&select);
    *ids = found;
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_xml_delete_released_documents(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                         const int32_t *ids)
{
  if (!ids)
    return 0;
  std::vector<RegisteredXmlColumn> columns;
  try {
    if (int32_t status = db_registered_xml_columns(instance, registration, &columns); status != 0)
      return status;
    char business[DB_QUALIFIED_NAME_SIZE], adds[DB_QUALIFIED_NAME_SIZE];
    db_make_user_table_name(registration, business);
    db_make_adds_table_name(registration->reg_id, registration->owner, adds);
    for (size_t c = 0; c < columns.size(); ++c) {
      if (ids[c] <= 0)
        continue;
      char documents[DB_QUALIFIED_NAME_SIZE];
      db_make_xmldoc_table_name(columns[c].column_id, registration->owner, documents);
      const std::string &column = columns[c].name;
      const std::string id = std::to_string(ids[c]);
      const std::string sql =
          std::string("DELETE FROM ") + documents + " WHERE VLM_XML_ID = " + id +
          " AND NOT EXISTS (SELECT 1 FROM " + business + " WHERE " + column + " = " + id +
          ") AND NOT EXISTS (SELECT 1 FROM " + adds + " WHERE " + column + " = " + id + ")";
      if (db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_DEFAULT) != 0)
        return -51;
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
