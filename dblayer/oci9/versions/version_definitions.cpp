// Versions created, moved to another state, updated, deleted and renamed
// through vlm.version_util; the older direct writers only say they are
// retired.
#include <cstdio>
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/package_call.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kInsertBlock =
    "DECLARE version  vlm.version_util.version_record_t; BEGIN /* Velmor plsql */ version.name "
    ":= :name; version.version_id := :version_id; version.status := :status; version.state_id "
    ":= :state_id; version.description := :description; version.parent_name := :parent_name; "
    "version.parent_owner := :parent_owner; version.parent_version_id := :parent_version_id; "
    "vlm.version_util.insert_version (version,:name_rule,:new_version_name); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kChangeStateBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.change_version_state "
    "(:name,:old_state_id,:new_state_id); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN "
    "OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kUpdateBlock =
    "DECLARE version  vlm.version_util.version_record_t; BEGIN /* Velmor plsql */ version.name "
    ":= :name; version.owner := :owner; version.status := :status; version.description := "
    ":description; vlm.version_util.update_version (version); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kDeleteBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.delete_version (:name); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kRenameBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.rename_version (:owner,:old_name,:new_name); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

constexpr int32_t kNameSize = sizeof(VL_VERSIONINFO::name);
constexpr int32_t kOwnerSize = sizeof(VL_VERSIONINFO::owner);
// "owner.name"
constexpr int32_t kQualifiedSize = 100;

// A terminated copy of a fixed field, which may fill its whole width.
template <int32_t Size> struct Text {
  char value[Size + 1] = {};
  explicit Text(const char *field)
  {
    std::snprintf(value, sizeof value, "%.*s", Size, field);
  }
};

// Empty texts go as NULL.
int16_t null_if_empty(const char *text)
{
  return text[0] ? 0 : -1;
}

// The "owner.name" text the package takes for one version.
void qualify(const char *owner, const char *name, char (&out)[kQualifiedSize])
{
  std::snprintf(out, sizeof out, "%.*s.%.*s", kOwnerSize, owner, kNameSize, name);
}

// The bind record of the held change_version_state block.
struct ChangeVersionStateBinds {
  char qualified_name[kQualifiedSize];
  int32_t old_state_id;
  int32_t new_state_id;
  DB_PACKAGE_OUTPUTS outputs;
};

int32_t bind_change_state(DB_SDA *sda, ChangeVersionStateBinds *b)
{
  int32_t status = db_sda_bind_by_name(sda, ":old_state_id", &b->old_state_id, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":new_state_id", &b->new_state_id, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  return status == 0 ? db_package_bind_outputs(sda, &b->outputs) : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_sp_versions_def_insert(DB_INSTANCE *instance, const VL_VERSIONINFO *version,
                                        int32_t unique_name, char *new_name)
{
  Text<kNameSize> name(version->name);
  Text<sizeof version->description> description(version->description);
  Text<kNameSize> parent_name(version->parent_name);
  Text<kOwnerSize> parent_owner(version->parent_owner);
  int32_t version_id = version->version_id;
  auto status_bits = static_cast<int32_t>(version->access);
  int32_t state_id = version->state_id;
  int32_t parent_version_id = version->parent_version_id;
  int32_t name_rule = unique_name ? 1 : 2;
  int16_t name_null = null_if_empty(name.value);
  int16_t description_null = null_if_empty(description.value);
  int16_t parent_name_null = null_if_empty(parent_name.value);
  int16_t parent_owner_null = null_if_empty(parent_owner.value);
  int16_t parent_id_null = parent_version_id ? 0 : -1;
  char chosen[kNameSize] = {};
  uint16_t chosen_length = 0;
  const DB_PACKAGE_BIND inputs[] = {
      db_package_text(":name", name.value, &name_null),
      db_package_integer(":status", &status_bits),
      db_package_integer(":version_id", &version_id),
      db_package_integer(":state_id", &state_id),
      db_package_text(":description", description.value, &description_null),
      db_package_text(":parent_name", parent_name.value, &parent_name_null),
      db_package_text(":parent_owner", parent_owner.value, &parent_owner_null),
      db_package_integer(":parent_version_id", &parent_version_id, &parent_id_null),
      db_package_integer(":name_rule", &name_rule),
      {":new_version_name", chosen, kNameSize, SQLT_CHR, &chosen_length, nullptr},
  };
  if (int32_t status =
          db_package_call(instance, kInsertBlock, inputs, 10,
                          "Error executing stored procedure vlm.version_util.insert_version");
      status != 0) {
    return status;
  }
  const int32_t length = chosen_length < kNameSize ? chosen_length : kNameSize - 1;
  std::memcpy(new_name, chosen, static_cast<size_t>(length));
  new_name[length] = '\0';
  db_transaction_reset(instance);
  return 0;
}

VL_ERROR_CODE DB_sp_versions_def_change_state(DB_INSTANCE *instance,
                                              const VL_VERSIONINFO *version, int32_t new_state_id)
{
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_CHANGE_VERSION_STATE];
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, kChangeStateBlock, 5, 0,
                                           sizeof(ChangeVersionStateBinds), &prepared);
      status != 0) {
    return status;
  }
  auto *b = static_cast<ChangeVersionStateBinds *>(slot->buffer);
  DB_SDA *sda = &slot->statement;
  if (prepared && bind_change_state(sda, b) != 0)
    return db_held_cursor_fail(instance, slot);
  // The name's length changes from call to call: bound again each time.
  qualify(version->owner, version->name, b->qualified_name);
  if (db_sda_bind_by_name(sda, ":name", b->qualified_name,
                          static_cast<int32_t>(std::strlen(b->qualified_name)), SQLT_CHR, nullptr,
                          nullptr) != 0) {
    return db_held_cursor_fail(instance, slot);
  }
  b->old_state_id = version->state_id;
  b->new_state_id = new_state_id;
  if (int32_t status = db_package_execute(
          sda, &b->outputs,
          "Error executing stored procedure vlm.version_util.change_version_state");
      status != 0) {
    return status;
  }
  db_transaction_reset(instance);
  db_held_cursor_done(instance, slot, false);
  return 0;
}

VL_ERROR_CODE DB_sp_versions_def_update(DB_INSTANCE *instance, const VL_VERSIONINFO *version)
{
  Text<kNameSize> name(version->name);
  Text<kOwnerSize> owner(version->owner);
  Text<sizeof version->description> description(version->description);
  auto status_bits = static_cast<int32_t>(version->access);
  int16_t name_null = null_if_empty(name.value);
  int16_t owner_null = null_if_empty(owner.value);
  int16_t description_null = null_if_empty(description.value);
  const DB_PACKAGE_BIND inputs[] = {
      db_package_text(":name", name.value, &name_null),
      db_package_text(":owner", owner.value, &owner_null),
      db_package_integer(":status", &status_bits),
      db_package_text(":description", description.value, &description_null),
  };
  if (int32_t status =
          db_package_call(instance, kUpdateBlock, inputs, 4,
                          "Error executing stored procedure vlm.version_util.update_version");
      status != 0) {
    return status;
  }
  db_transaction_reset(instance);
  return 0;
}

VL_ERROR_CODE DB_sp_versions_def_delete(DB_INSTANCE *instance, const char *owner,
                                        const char *name)
{
  char qualified[kQualifiedSize];
  qualify(owner, name, qualified);
  const DB_PACKAGE_BIND inputs[] = {db_package_text(":name", qualified)};
  if (int32_t status =
          db_package_call(instance, kDeleteBlock, inputs, 1,
                          "Error executing stored procedure vlm.version_util.delete_version");
      status != 0) {
    return status;
  }
  db_transaction_reset(instance);
  return 0;
}

VL_ERROR_CODE DB_sp_versions_def_rename(DB_INSTANCE *instance, const char *owner,
                                        const char *old_name, const char *new_name)
{
  Text<kOwnerSize> owner_text(owner);
  Text<kNameSize> old_text(old_name);
  Text<kNameSize> new_text(new_name);
  int16_t owner_null = null_if_empty(owner_text.value);
  int16_t old_null = null_if_empty(old_text.value);
  int16_t new_null = null_if_empty(new_text.value);
  const DB_PACKAGE_BIND inputs[] = {
      db_package_text(":owner", owner_text.value, &owner_null),
      db_package_text(":old_name", old_text.value, &old_null),
      db_package_text(":new_name", new_text.value, &new_null),
  };
  if (int32_t status =
          db_package_call(instance, kRenameBlock, inputs, 3,
                          "Error executing stored procedure vlm.version_util.rename_version");
      status != 0) {
    return status;
  }
  db_transaction_reset(instance);
  return 0;
}

} // extern "C"
