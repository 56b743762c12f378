// Rows of VLM.VERSIONS fetched into column arrays, and the version record
// each row fills.
#pragma once

#include <stdint.h>

#include <cstring>
#include <ctime>

#include "core/db_sda.h"
#include "core/value_conversions.h"
#include "vlm_table_records.h"

// The select list every version read uses, in the order of VersionRows.
constexpr const char *DB_VERSION_COLUMNS =
    "SELECT name,owner,version_id,status,state_id,description,       "
    "parent_name,parent_owner,parent_version_id,       creation_time FROM VLM.versions";

// `Rows` rows, one array per column, with the null indicators of the
// columns that may be NULL.
template <int32_t Rows> struct VersionRows {
  char name[Rows][sizeof(VL_VERSIONINFO::name)];
  char owner[Rows][sizeof(VL_VERSIONINFO::owner)];
  int32_t version_id[Rows];
  uint32_t status[Rows];
  int32_t state_id[Rows];
  char description[Rows][sizeof(VL_VERSIONINFO::description)];
  char parent_name[Rows][sizeof(VL_VERSIONINFO::parent_name)];
  char parent_owner[Rows][sizeof(VL_VERSIONINFO::parent_owner)];
  int32_t parent_version_id[Rows];
  uint8_t creation_time[Rows][DB_DATE_SIZE];
  int16_t description_null[Rows];
  int16_t parent_name_null[Rows];
  int16_t parent_owner_null[Rows];
  int16_t parent_version_id_null[Rows];
};

// Defines the ten columns of DB_VERSION_COLUMNS into the arrays; the
// statement layer's status.
template <int32_t Rows> int32_t db_define_version_rows(DB_SDA *sda, VersionRows<Rows> *r)
{
  struct Define {
    void *value;
    int32_t size;
    uint16_t type;
    int16_t *indicator;
  };
  const Define defines[] = {
      {r->name, sizeof r->name[0], SQLT_STR, nullptr},
      {r->owner, sizeof r->owner[0], SQLT_STR, nullptr},
      {r->version_id, sizeof(int32_t), SQLT_INT, nullptr},
      {r->status, sizeof(uint32_t), SQLT_UIN, nullptr},
      {r->state_id, sizeof(int32_t), SQLT_INT, nullptr},
      {r->description, sizeof r->description[0], SQLT_STR, r->description_null},
      {r->parent_name, sizeof r->parent_name[0], SQLT_STR, r->parent_name_null},
      {r->parent_owner, sizeof r->parent_owner[0], SQLT_STR, r->parent_owner_null},
      {r->parent_version_id, sizeof(int32_t), SQLT_INT, r->parent_version_id_null},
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

// The record of row i: cleared, NULL texts empty, a NULL parent id 0, the
// creation time as local time, tag "VeR".
template <int32_t Rows>
void db_fill_version_record(const VersionRows<Rows> &r, int32_t i, VL_VERSIONINFO *v)
{
  std::memset(v, 0, sizeof *v);
  db_copy_fetched_text(v->name, sizeof v->name, r.name[i], 0);
  db_copy_fetched_text(v->owner, sizeof v->owner, r.owner[i], 0);
  v->version_id = r.version_id[i];
  v->access = r.status[i];
  v->state_id = r.state_id[i];
  db_copy_fetched_text(v->description, sizeof v->description, r.description[i],
                       r.description_null[i]);
  db_copy_fetched_text(v->parent_name, sizeof v->parent_name, r.parent_name[i],
                       r.parent_name_null[i]);
  db_copy_fetched_text(v->parent_owner, sizeof v->parent_owner, r.parent_owner[i],
                       r.parent_owner_null[i]);
  v->parent_version_id = r.parent_version_id_null[i] == -1 ? 0 : r.parent_version_id[i];
  struct tm calendar {
  };
  db_dbms_to_vlm_date(r.creation_time[i], &calendar);
  calendar.tm_isdst = -1;
  v->creation_time = static_cast<uint32_t>(std::mktime(&calendar));
  std::memcpy(v->tag, "VeR", 4);
}
