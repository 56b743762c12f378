// REVOKE of table privileges, and what a user was granted.
#include "layers/ddl/table_revoke.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "layers/permission_statement.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kAll =
    DB_PRIVILEGE_SELECT | DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
constexpr int32_t kWriting = DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;

struct Privilege {
  int32_t bit;
  const char *name;
};
constexpr Privilege kRevokeOrder[] = {{DB_PRIVILEGE_SELECT, "SELECT"},
                                      {DB_PRIVILEGE_UPDATE, "UPDATE"},
                                      {DB_PRIVILEGE_INSERT, "INSERT"},
                                      {DB_PRIVILEGE_DELETE, "DELETE"}};

// "REVOKE SELECT, INSERT  ": each privilege with ", ", the last comma a
// blank.
std::string privilege_list(int32_t mask)
{
  std::string text = "REVOKE ";
  for (const Privilege &p : kRevokeOrder) {
    if (mask & p.bit)
      text += std::string(p.name) + ", ";
  }
  text[text.rfind(',')] = ' ';
  return text;
}

struct CountBuffer {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  int32_t count;
};

int32_t bind_text(DB_SDA *sda, const char *name, char *text)
{
  return db_sda_bind_by_name(sda, name, text, static_cast<int32_t>(std::strlen(text)), SQLT_CHR,
                             nullptr, nullptr);
}

} // namespace

int32_t db_table_revoke_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                               const char *user)
{
  if (!(mask & kAll) || !table || !user || !db_is_grant_object_name(table) ||
      !db_is_grantee_name(user)) {
    return -66;
  }
  const std::string sql = privilege_list(mask) + " ON " + table + " from " + user;
  const int32_t status = db_execute_permission_stmt(instance, sql.c_str(), 0);
  return status == 1749 ? -105 : status;
}

int32_t db_table_all_catalog_count(DB_INSTANCE *instance, const char *owner, const char *table,
                                   int32_t *count)
{
  *count = 0;
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_ALL_CATALOG_COUNT];
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(
          instance, slot,
          "SELECT count(*) FROM ALL_CATALOG WHERE owner = :owner AND table_name = :table_name", 2,
          1, sizeof(CountBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *b = static_cast<CountBuffer *>(slot->buffer);
  if (prepared && db_sda_define_by_pos(&slot->statement, 1, &b->count, sizeof b->count, SQLT_INT,
                                       nullptr, nullptr, nullptr) != 0) {
    return db_held_cursor_fail(instance, slot);
  }
  std::snprintf(b->owner, sizeof b->owner, "%s", owner);
  std::snprintf(b->table, sizeof b->table, "%s", table);
  b->count = 0;
  int32_t status = bind_text(&slot->statement, ":owner", b->owner);
  if (status == 0)
    status = bind_text(&slot->statement, ":table_name", b->table);
  if (status == 0)
    status = db_sda_execute_and_fetch(&slot->statement, 1);
  if (status != 0 && status != 1403) {
    dberr(instance, db_sda_oci_error(&slot->statement));
    db_held_cursor_done(instance, slot, false);
    return -51;
  }
  *count = status == 1403 ? 0 : b->count;
  db_held_cursor_done(instance, slot, false);
  return 0;
}

int32_t db_table_owner_permissions(DB_INSTANCE *instance, const char *owner, const char *table,
                                   int32_t *mask)
{
  *mask = 0;
  int32_t count = 0;
  if (int32_t status = db_table_all_catalog_count(instance, owner, table, &count); status != 0)
    return status;
  if (count < 1)
    return -37;
  *mask = kAll;
  return 0;
}

int32_t db_table_get_granted_permissions(DB_INSTANCE *instance, const char *grantee,
                                         const char *table, int32_t *mask)
{
  *mask = 0;
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, instance->user_name, nullptr, owner, name);
  char upper_grantee[DB_OWNER_NAME_SIZE];
  std::snprintf(upper_grantee, sizeof upper_grantee, "%s", grantee);
  UPPERCASE(instance, upper_grantee, sizeof upper_grantee);
  if (std::strcmp(upper_grantee, owner) == 0)
    return db_table_owner_permissions(instance, owner, name, mask);

  constexpr int32_t kRows = 12;
  char privileges[kRows][32] = {};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 3;
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, "SELECT DISTINCT PRIVILEGE FROM ALL_TAB_PRIVS_MADE "
                                             "WHERE GRANTEE = :grantee AND OWNER = :owner AND "
                                             "TABLE_NAME = :table_name");
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  status = db_sda_define_array_by_pos(&sda, 1, privileges, sizeof privileges[0], SQLT_STR, nullptr,
                                      nullptr, sizeof privileges[0], nullptr);
  if (status == 0)
    status = bind_text(&sda, ":grantee", upper_grantee);
  if (status == 0)
    status = bind_text(&sda, ":owner", owner);
  if (status == 0)
    status = bind_text(&sda, ":table_name", name);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, kRows);
  if (status != 0 && status != 1403) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  const int32_t rows = db_sda_get_rpc(&sda);
  for (int32_t i = 0; i < rows && i < kRows; ++i) {
    for (const Privilege &p : kRevokeOrder) {
      if (std::strcmp(privileges[i], p.name) == 0)
        *mask |= p.bit;
    }
  }
  db_sda_free(&sda);
  return 0;
}

extern "C" VL_ERROR_CODE DB_table_revoke_access(DB_INSTANCE *instance, const char *table,
                                                int32_t mask, const char *user)
{
  if (!table || !user || !db_is_grant_object_name(table) || !db_is_grantee_name(user))
    return -66;
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, instance->user_name, nullptr, owner, name);
  const std::string qualified = std::string(owner) + "." + name;
  int32_t granted = 0;
  if (int32_t status =
          db_table_get_granted_permissions(instance, user, qualified.c_str(), &granted);
      status != 0) {
    return status;
  }
  if ((mask & DB_PRIVILEGE_SELECT) && (granted & kWriting & ~mask))
    mask &= ~DB_PRIVILEGE_SELECT;
  mask &= granted;
  if (!(mask & kAll))
    return 0;
  return db_table_revoke_access(instance, table, mask, user);
}
