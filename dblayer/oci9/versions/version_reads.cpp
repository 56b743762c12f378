// Single versions read from VLM.VERSIONS by owner and name or by id, each
// query kept in a held cursor.
#include <cstring>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "versions/version_rows.h"
#include "vlm_dbversions.h"
#include "vlm_names.h"

namespace
{

// The fetched row and the query's keys.
struct VersionRead {
  VersionRows<1> row;
  int32_t key_id;
  char key_owner[sizeof(VL_VERSIONINFO::owner) + 1];
  char key_name[sizeof(VL_VERSIONINFO::name) + 1];
};

int32_t bind_text(DB_SDA *sda, const char *name, char *text)
{
  return db_sda_bind_by_name(sda, name, text, static_cast<int32_t>(std::strlen(text)), SQLT_CHR,
                             nullptr, nullptr);
}

// Reads one version; by id when version_id is 1 or more, else by the owner
// and name already in the row's keys (set through set_keys).
template <typename SetKeys>
int32_t read_version(DB_INSTANCE *instance, int32_t version_id, SetKeys set_keys,
                     VL_VERSIONINFO *version)
{
  const bool by_id = version_id >= 1;
  HeldCursor *slot =
      &instance->cursor_cache.held[by_id ? DB_HELD_VERSION_BY_ID : DB_HELD_VERSION_BY_NAME];
  static const std::string by_id_text =
      std::string(DB_VERSION_COLUMNS) + " WHERE version_id = :version_id";
  static const std::string by_name_text =
      std::string(DB_VERSION_COLUMNS) + " WHERE owner = :owner AND name = :name";
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, (by_id ? by_id_text : by_name_text).c_str(),
                              by_id ? 1 : 2, 10, sizeof(VersionRead), &prepared);
      status != 0) {
    return status;
  }
  auto *row = static_cast<VersionRead *>(slot->buffer);
  if (prepared) {
    int32_t status = db_define_version_rows(&slot->statement, &row->row);
    if (status == 0 && by_id) {
      status = db_sda_bind_by_name(&slot->statement, ":version_id", &row->key_id,
                                   sizeof row->key_id, SQLT_INT, nullptr, nullptr);
    }
    if (status != 0)
      return db_held_cursor_fail(instance, slot);
  }
  if (by_id) {
    row->key_id = version_id;
  } else {
    set_keys(row);
    if (bind_text(&slot->statement, ":owner", row->key_owner) != 0 ||
        bind_text(&slot->statement, ":name", row->key_name) != 0) {
      dberr(instance, db_sda_oci_error(&slot->statement));
      return -51;
    }
  }
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, 1);
  const int32_t ora = status == 0 ? 0 : db_sda_oci_error(&slot->statement).code;
  if (ora == 942)
    return -37;
  if (ora == 1403)
    return -126;
  if (ora != 0 && ora != 1406) {
    dberr(instance, db_sda_oci_error(&slot->statement));
    return -51;
  }
  db_fill_version_record(row->row, 0, version);
  db_held_cursor_done(instance, slot, false);
  return 0;
}

// Copies a key cut to its field.
void copy_key(char *to, size_t size, const char *from)
{
  const size_t length = from ? strnlen(from, size - 1) : 0;
  std::memcpy(to, from ? from : "", length);
  to[length] = '\0';
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_version_get_by_name(DB_INSTANCE *instance, const char *owner, const char *name,
                                     VL_VERSIONINFO *version)
{
  return read_version(
      instance, 0,
      [&](VersionRead *row) {
        copy_key(row->key_owner, sizeof row->key_owner, owner);
        VLS_UpperCase(row->key_owner);
        copy_key(row->key_name, sizeof row->key_name, name);
      },
      version);
}

VL_ERROR_CODE DB_version_get_by_id(DB_INSTANCE *instance, int32_t version_id,
                                   VL_VERSIONINFO *version)
{
  // Ids below 1 name no version.
  if (version_id < 1)
    return -126;
  return read_version(
      instance, version_id, [](VersionRead *) {}, version);
}

} // extern "C"
