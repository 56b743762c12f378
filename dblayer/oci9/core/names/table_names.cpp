// Names of the tables, indexes, sequences and triggers of users' layers,
// registrations, raster and XML columns and log files.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "vlm_dblog.h"

namespace
{

constexpr int kOwnerMax = DB_OWNER_NAME_SIZE - 1;
constexpr int kTableMax = DB_TABLE_NAME_SIZE - 1;

// "owner.object", or the object alone for a null owner.
void qualify(char *name, const char *owner, const char *object)
{
  if (owner) {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s.%s", kOwnerMax, owner, object);
  } else {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%s", object);
  }
}

// An object named by a format with one number.
void numbered(char *name, const char *owner, const char *format, int32_t number)
{
  char object[DB_TABLE_NAME_SIZE];
  std::snprintf(object, sizeof object, format, number);
  qualify(name, owner, object);
}

const char *null_if_empty(const char *owner)
{
  return owner && owner[0] != '\0' ? owner : nullptr;
}

void owner_table(char *name, const char *owner, const char *table)
{
  std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s.%.*s", kOwnerMax, owner ? owner : "", kTableMax,
                table ? table : "");
}

// Layer flags of the storage kinds.
constexpr int32_t kWellKnownBinary = 0x2000000;
constexpr int32_t kNotInBusinessTable = 0x4000000;
constexpr int32_t kInBusinessTable = 0x800000 | 0x8000000;

} // namespace

void db_make_user_table_name(const VL_LAYERINFO *layer, char *name)
{
  if (layer)
    owner_table(name, layer->owner, layer->table);
}

void db_make_user_table_name(const VL_REGINFO *registration, char *name)
{
  if (registration)
    owner_table(name, registration->owner, registration->table_name);
}

void db_get_user_table_name(const char *owner, const char *table, char *name)
{
  owner_table(name, owner, table);
}

extern "C" void DB_table_make_name(const char *owner, const char *table, char *name)
{
  owner_table(name, owner, table);
}

extern "C" void DB_get_qualify_table_name(const VL_REGINFO *registration, char *name)
{
  if (!registration || !name)
    return;
  if (std::memchr(registration->table_name, '.', sizeof registration->table_name)) {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s", kTableMax, registration->table_name);
  } else {
    db_make_user_table_name(registration, name);
  }
}

void db_make_vlm_logfiles_table_name(const char *owner, char *name)
{
  std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s.VLM_logfiles", kOwnerMax, owner ? owner : "");
}

void db_get_feature_table_name(const VL_LAYERINFO *layer, char *name, int32_t qualify_name)
{
  name[0] = '\0';
  if (!layer)
    return;
  const int32_t flags = layer->eflags;
  if (flags < 0) {
    if (qualify_name) {
      std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s.%.*s_SDOGEOM", kOwnerMax, layer->owner,
                    kTableMax, layer->table);
    }
  } else if (!(flags & (kWellKnownBinary | kNotInBusinessTable)) && (flags & kInBusinessTable)) {
    if (qualify_name) {
      owner_table(name, layer->owner, layer->table);
    } else {
      std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s", kTableMax, layer->table);
    }
  } else {
    numbered(name, qualify_name ? layer->owner : nullptr, "F%d", layer->layer_id);
  }
}

void db_make_business_shape_index_name(int32_t layer_id, const char *owner, char *name)
{
  numbered(name, owner, "A%d_IX1", layer_id);
}

void db_make_adds_table_name(int32_t id, const char *owner, char *name)
{
  numbered(name, owner, "A%d", id);
}
void db_make_deletes_table_name(int32_t id, const char *owner, char *name)
{
  numbered(name, owner, "D%d", id);
}
void db_make_rows_table_name(int32_t id, const char *owner, char *name)
{
  numbered(name, owner, "R%d", id);
}
void db_make_rowid_sequence_name(int32_t id, const char *owner, char *name)
{
  db_make_rows_table_name(id, owner, name);
}
void db_make_equivalence_table_name(int32_t id, const char *owner, char *name)
{
  numbered(name, owner, "E%d", id);
}
void db_make_lock_table_name(int32_t id, const char *owner, char *name)
{
  numbered(name, owner, "L%d", id);
}
void db_make_adds_rowid_index_name(int32_t id, const char *owner, char *name)
{
  numbered(name, owner, "A%d_ROWID_IX1", id);
}
void db_make_business_rowid_index_name(int32_t id, const char *owner, char *name)
{
  numbered(name, owner, "R%d_VLM_ROWID_UK", id);
}
void db_make_deletes_index_name(int32_t id, const char *owner, char *index_name, char *key_name)
{
  numbered(index_name, owner, "D%d_IDX1", id);
  numbered(key_name, owner, "D%d_PK", id);
}

void db_make_imv_trigger_name(int32_t registration_id, int32_t kind, char *name)
{
  static constexpr const char *kFormats[] = {"V%d_INSERT", "V%d_DELETE", "V%d_UPDATE"};
  if (kind < 0 || kind > 2)
    return;
  numbered(name, nullptr, kFormats[kind], registration_id);
}

void db_make_adds_index_name(const char *base, char *name)
{
  if (!base || base[0] == '\0') {
    name[0] = '\0';
    return;
  }
  std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.28s_a", base);
}

void db_get_block_table_name(const VL_RASCOLINFO *raster_column, char *name)
{
  numbered(name, raster_column->owner, "VLM_BLK_%d", raster_column->rastercolumn_id);
}

void db_make_block_index_name(int32_t raster_column_id, char *name)
{
  numbered(name, nullptr, "VLM_BLK_%d_UK", raster_column_id);
}

void db_make_xmldoc_table_name(int32_t id, const char *owner, char *name)
{
  numbered(name, null_if_empty(owner), "vlm_xml_doc%d", id);
}
void db_make_xmldoc_sequence_name(int32_t id, const char *owner, char *name)
{
  numbered(name, null_if_empty(owner), "xml_doc%d_id_generator", id);
}
void db_make_xmlidx_table_name(int32_t id, const char *owner, char *name)
{
  numbered(name, null_if_empty(owner), "vlm_xml_idx%d", id);
}
void db_make_xmlidx_sequence_name(int32_t id, const char *owner, char *name)
{
  numbered(name, null_if_empty(owner), "xml_idx%d_id_generator", id);
}

void db_make_logfile_data_table_name(DB_INSTANCE *, const VL_LOGINFO *logfile, const char *owner,
                                     char *name)
{
  if (logfile && (logfile->flags & DB_LOG_TEMPORARY_TABLE)) {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s", kTableMax, logfile->idtable_name);
  } else if (logfile && (logfile->flags & (DB_LOG_SESSION_TABLE | DB_LOG_STANDALONE_TABLE))) {
    if (std::memchr(logfile->idtable_name, '.', sizeof logfile->idtable_name)) {
      std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s", kTableMax, logfile->idtable_name);
    } else {
      owner_table(name, logfile->idtable_owner, logfile->idtable_name);
    }
  } else {
    qualify(name, null_if_empty(owner), "VLM_logfile_data");
  }
}

void db_make_logfile_session_table_name(DB_INSTANCE *instance, const char *owner, char *name)
{
  numbered(name, null_if_empty(owner), "VLM_session_%d", instance->connection_id);
}

void db_make_logfile_standalone_table_name(DB_INSTANCE *instance, const char *owner, char *name)
{
  char object[DB_TABLE_NAME_SIZE];
  std::snprintf(object, sizeof object, "VLM_logdata%d_%d", instance->connection_id,
                instance->logfiles.standalone_serial);
  qualify(name, null_if_empty(owner), object);
}
