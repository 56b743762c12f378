// Single versions read from VLM.VERSIONS by owner and name or by id, each
// query kept in a held cursor.
#include <cstring>
#include <ctime>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "vlm_dbversions.h"
#include "vlm_names.h"

namespace
{

constexpr const char *kByName =
    "SELECT name,owner,version_id,status,state_id,description,       "
    "parent_name,parent_owner,parent_version_id,creation_time FROM VLM.versions "
    "WHERE owner = :owner AND name = :name";
constexpr const char *kById =
    "SELECT name,owner,version_id,status,state_id,description,       "
    "parent_name,parent_owner,parent_version_id,creation_time FROM VLM.versions "
    "WHERE version_id = :version_id";

// The fetched row with its null indicators, and the query's keys.
struct VersionRow {
  char name[sizeof(VL_VERSIONINFO::name)];
  char owner[sizeof(VL_VERSIONINFO::owner)];
  int32_t version_id;
  uint32_t status;
  int32_t state_id;
  char description[sizeof(VL_VERSIONINFO::description)];
  char parent_name[sizeof(VL_VERSIONINFO::parent_name)];
  char parent_owner[sizeof(VL_VERSIONINFO::parent_owner)];
  int32_t parent_version_id;
  uint8_t creation_time[DB_DATE_SIZE];
  int16_t description_null;
  int16_t parent_name_null;
  int16_t parent_owner_null;
  int16_t parent_version_id_null;
  int32_t key_id;
  char key_owner[sizeof(VL_VERSIONINFO::owner) + 1];
  char key_name[sizeof(VL_VERSIONINFO::name) + 1];
};

int32_t define_row(DB_SDA *sda, VersionRow *r)
{
  struct Define {
    void *value;
    int32_t size;
    uint16_t type;
    int16_t *indicator;
  };
  const Define defines[] = {
      {r->name, sizeof r->name, SQLT_STR, nullptr},
      {r->owner, sizeof r->owner, SQLT_STR, nullptr},
      {&r->version_id, sizeof r->version_id, SQLT_INT, nullptr},
      {&r->status, sizeof r->status, SQLT_UIN, nullptr},
      {&r->state_id, sizeof r->state_id, SQLT_INT, nullptr},
      {r->description, sizeof r->description, SQLT_STR, &r->description_null},
      {r->parent_name, sizeof r->parent_name, SQLT_STR, &r->parent_name_null},
      {r->parent_owner, sizeof r->parent_owner, SQLT_STR, &r->parent_owner_null},
      {&r->parent_version_id, sizeof r->parent_version_id, SQLT_INT, &r->parent_version_id_null},
      {r->creation_time, DB_DATE_SIZE, SQLT_DAT, nullptr},
  };
  int32_t position = 1;
  for (const Define &d : defines) {
    if (int32_t status = db_sda_define_by_pos(sda, position++, d.value, d.size, d.type, d.indicator,
                                              nullptr, nullptr);
        status != 0) {
      return status;
    }
  }
  return 0;
}

void fill_record(const VersionRow &r, VL_VERSIONINFO *v)
{
  std::memset(v, 0, sizeof *v);
  db_copy_fetched_text(v->name, sizeof v->name, r.name, 0);
  db_copy_fetched_text(v->owner, sizeof v->owner, r.owner, 0);
  v->version_id = r.version_id;
  v->access = r.status;
  v->state_id = r.state_id;
  db_copy_fetched_text(v->description, sizeof v->description, r.description, r.description_null);
  db_copy_fetched_text(v->parent_name, sizeof v->parent_name, r.parent_name, r.parent_name_null);
  db_copy_fetched_text(v->parent_owner, sizeof v->parent_owner, r.parent_owner,
                       r.parent_owner_null);
  v->parent_version_id = r.parent_version_id_null == -1 ? 0 : r.parent_version_id;
  struct tm calendar {
  };
  db_dbms_to_vlm_date(r.creation_time, &calendar);
  v->creation_time = static_cast<uint32_t>(std::mktime(&calendar));
  std::memcpy(v->tag, "VeR", 4);
}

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
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, by_id ? kById : kByName, by_id ? 1 : 2,
                                           10, sizeof(VersionRow), &prepared);
      status != 0) {
    return status;
  }
  auto *row = static_cast<VersionRow *>(slot->buffer);
  if (prepared) {
    int32_t status = define_row(&slot->statement, row);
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
  fill_record(*row, version);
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
      [&](VersionRow *row) {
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
      instance, version_id, [](VersionRow *) {}, version);
}

} // extern "C"
