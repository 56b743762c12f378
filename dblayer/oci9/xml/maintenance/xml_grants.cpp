// Privileges on a registered table passed on to its XML tables: the
// business table first, then each XML column's document table and index
// table (a column may have none).
#include "xml/maintenance/xml_grants.h"

#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/ddl/table_grant.h"
#include "layers/ddl/table_revoke.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kSelect = 0x02;
constexpr int32_t kUpdate = 0x04;
constexpr int32_t kInsert = 0x08;
constexpr int32_t kDelete = 0x10;
constexpr int32_t kWrites = kUpdate | kInsert | kDelete;
constexpr int32_t kNoData = 1403;

// The XML column ids of the registration.
int32_t column_ids(DB_INSTANCE *instance, int32_t registration_id, std::vector<int32_t> *ids)
{
  char catalogue[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlcolumns_table_name(instance, catalogue);
  const std::string sql = std::string("SELECT column_id FROM ") + catalogue +
                          " WHERE registration_id = :registration_id ORDER BY column_id";
  int32_t id = 0;
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  if (status == 0)
    status = db_sda_bind_by_name(&statement, ":registration_id", &registration_id,
                                 sizeof registration_id, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status =
        db_sda_define_by_pos(&statement, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  while (status == 0) {
    ids->push_back(id);
    status = db_sda_fetch(&statement, 1);
  }
  if (status == kNoData) {
    status = 0;
  } else {
    dberr(instance, db_sda_oci_error(&statement));
    status = -51;
  }
  db_sda_free(&statement);
  return status;
}

// Runs `change` on each XML column's document table (its failure ends the
// walk) and index table (a failure passed over: the column may have none).
template <typename Change>
int32_t each_xml_table(DB_INSTANCE *instance, const VL_REGINFO *registration, Change change)
{
  std::vector<int32_t> ids;
  if (int32_t status = column_ids(instance, registration->reg_id, &ids); status != 0)
    return status;
  for (const int32_t id : ids) {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(id, registration->owner, table);
    if (int32_t status = change(table); status != 0)
      return status;
    db_make_xmlidx_table_name(id, registration->owner, table);
    change(table);
  }
  return 0;
}

} // namespace

XmlPrivileges db_xml_granted_privileges(int32_t mask)
{
  XmlPrivileges privileges{mask, 0};
  if (mask & kWrites)
    privileges.business |= kSelect;
  privileges.xml = privileges.business;
  if (mask & kUpdate)
    privileges.xml |= kInsert | kDelete;
  return privileges;
}

XmlPrivileges db_xml_revoked_privileges(int32_t mask, int32_t held)
{
  XmlPrivileges privileges{mask, 0};
  const int32_t kept = held & ~mask;
  if ((mask & kSelect) && (kept & kWrites))
    privileges.business &= ~kSelect;
  privileges.xml = privileges.business;
  if (mask & kUpdate) {
    privileges.xml |= (held & kInsert) ? 0 : kInsert;
    privileges.xml |= (held & kDelete) ? 0 : kDelete;
  } else if (kept & kUpdate) {
    privileges.xml &= ~(kInsert | kDelete);
  }
  return privileges;
}

int32_t db_xml_grant_access(DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t mask,
                            const char *grantee, int32_t grant_option)
{
  const XmlPrivileges privileges = db_xml_granted_privileges(mask);
  char business[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, business);
  if (int32_t status =
          db_table_grant_access(instance, business, privileges.business, grant_option, grantee);
      status != 0) {
    return status;
  }
  return each_xml_table(instance, registration, [&](const char *table) {
    return db_table_grant_access(instance, table, privileges.xml, grant_option, grantee);
  });
}

int32_t db_xml_revoke_access(DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t mask,
                             const char *grantee, int32_t held)
{
  const XmlPrivileges privileges = db_xml_revoked_privileges(mask, held);
  if (privileges.business == 0 && privileges.xml == 0)
    return 0;
  char business[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, business);
  if (privileges.business != 0)
    if (int32_t status = db_table_revoke_access(instance, business, privileges.business, grantee);
        status != 0) {
      return status;
    }
  if (privileges.xml == 0)
    return 0;
  return each_xml_table(instance, registration, [&](const char *table) {
    return db_table_revoke_access(instance, table, privileges.xml, grantee);
  });
}
