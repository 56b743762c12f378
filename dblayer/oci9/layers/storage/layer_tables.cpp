#include "layers/storage/layer_tables.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "core/db_sda.h"
#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "dbtune/layer_config.h"
#include "layers/autoreg/spatial_table_registration.h"
#include "layers/ddl/table_copy_grants.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/storage/storage_sizes.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kAutoRegistered = 0x20;
constexpr int32_t kTableKinds =
    DB_LAYER_STORAGE_BINARY | DB_LAYER_STORAGE_WKB | DB_LAYER_STORAGE_BLOB;
constexpr int32_t kSdoKinds =
    DB_LAYER_STORAGE_SDO | DB_LAYER_STORAGE_SQL_TYPE | DB_LAYER_STORAGE_TOPOLOGY;
constexpr int32_t kFirstViewRelease = 7;
constexpr int32_t kNoSuchTable = 942;
constexpr int32_t kColumnExists = 1430;
constexpr int32_t kNoSuchColumn = 904;

// A statement and the clause a keyword or the size gave it.
struct Statement {
  std::string sql;
  const char *failure; // the log line of its failure
};

// Keeps the error record of a failure while a clean-up drop runs.
class SavedError
{
public:
  explicit SavedError(DB_INSTANCE *instance) : instance_(instance), error_(instance->error) {}
  ~SavedError()
  {
    instance_->error = error_;
  }

private:
  DB_INSTANCE *instance_;
  VL_ERROR error_;
};

// 0 or the Oracle number of the failure, which the error record keeps.
int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  DB_instance_clear_xerr(instance);
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == 0)
    return 0;
  if (instance->error.ext_error == 0)
    db_oracle_to_vlm_error(instance, ora);
  return instance->error.ext_error;
}

// The keyword clause to append, or empty; false for a clause that is more
// than one clause.
bool keyword_clause(const DB_LAYER_CONFIG *config, const char *clause, std::string *out)
{
  out->clear();
  const char *text = db_layer_config_clause(config, clause);
  if (!text)
    return true;
  if (!db_is_single_storage_clause(text))
    return false;
  *out = std::string(" ") + text;
  return true;
}

std::string points_column(int32_t eflags)
{
  if (eflags & DB_LAYER_STORAGE_BINARY)
    return "points LONG RAW";
  if (eflags & DB_LAYER_STORAGE_SQL_TYPE)
    return "points MDSYS.SDO_GEOMETRY";
  return "points BLOB";
}

void drop(DB_INSTANCE *instance, const char *table)
{
  SavedError saved(instance);
  DB_table_drop(instance, table);
}

// Runs the indexes in order; on a failure the table is dropped.
int32_t create_indexes(DB_INSTANCE *instance, const char *table, const Statement *indexes,
                       int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    if (run(instance, indexes[i].sql) != 0) {
      VLS_print_vlmerr(instance->log, 0, indexes[i].failure, instance->error.ext_error);
      drop(instance, table);
      VLS_print_vlmerr(instance->log, 0, "SQL:\n%s\n\n", indexes[i].sql.c_str());
      return -51;
    }
  }
  return 0;
}

int32_t copy_grants(DB_INSTANCE *instance, const char *business_table, const char *table,
                    const char *failure)
{
  const int32_t status = db_table_duplicate_grants(instance, business_table, table, 1);
  if (status == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0, failure, status, business_table);
  drop(instance, table);
  return -51;
}

class LayerTables
{
public:
  LayerTables(DB_INSTANCE *instance, int32_t layer_id, const std::string &business_table,
              int32_t eflags, int32_t features, int32_t points, const DB_LAYER_CONFIG *config)
      : instance_(instance), layer_id_(layer_id), business_(business_table), eflags_(eflags),
        features_(features), points_(points), config_(config),
        load_only_((eflags & DB_LAYER_LOAD_ONLY) != 0)
  {
  }

  int32_t create()
  {
    int32_t tier = 0;
    if (int32_t status = feature_table(&tier); status != 0)
      return status;
    if (int32_t status = spix_table(tier); status != 0) {
      // Naming the table reads the layer, which clears the error record.
      SavedError saved(instance_);
      char feature[DB_QUALIFIED_NAME_SIZE];
      db_make_feature_table_name(instance_, layer_id_, feature);
      if (DB_table_drop(instance_, feature) != 0)
        VLS_print_vlmerr(instance_->log, 0,
                         "S_create_spix_table failed.  S_drop_feat_table() failed.\n");
      return status;
    }
    return 0;
  }

private:
  int32_t feature_table(int32_t *tier)
  {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_feature_table_name(instance_, layer_id_, table);
    const bool annotation = (eflags_ & DB_LAYER_ANNOTATION) != 0;
    std::string create =
        std::string("CREATE TABLE ") + table +
        " (fid INTEGER NOT NULL, numofpts INTEGER NOT NULL, entity SMALLINT NOT NULL, eminx "
        "FLOAT(64) NOT NULL, eminy FLOAT(64) NOT NULL, emaxx FLOAT(64) NOT NULL, emaxy "
        "FLOAT(64) NOT NULL, eminz FLOAT(64) NULL, emaxz FLOAT(64) NULL, min_measure FLOAT(64) "
        "NULL, max_measure FLOAT(64) NULL, area FLOAT(64) NOT NULL, len FLOAT(64) NOT NULL, " +
        points_column(eflags_);
    if (annotation && (eflags_ & DB_LAYER_STORAGE_SQL_TYPE))
      create += ", anno LONG RAW NULL, anno_text VARCHAR(256) NULL)";
    else if (annotation)
      create += ", anno_text VARCHAR(256) NULL)";
    else
      create += ")";
    const std::string id = std::to_string(layer_id_);
    Statement indexes[] = {
        {"CREATE UNIQUE INDEX F" + id + "_UK1 ON " + table + " (FID) ",
         "S_create_feat_table(UK1) Error(%d).\n"},
        {"CREATE INDEX F" + id + "_AREA_IX2 ON " + table + " (AREA) ",
         "S_create_feat_table(IX2) Error(%d).\n"},
        {"CREATE INDEX F" + id + "_LEN_IX3 ON " + table + " (LEN) ",
         "S_create_feat_table(IX3) Error(%d).\n"},
    };
    *tier = 0;
    if (features_ > 0) {
      const DB_FEATURE_TABLE_SIZES sizes = db_feature_table_sizes(features_, points_);
      *tier = sizes.tier;
      create += db_storage_clause(sizes.table);
      for (Statement &index : indexes)
        index.sql += db_storage_clause(sizes.index);
    } else {
      std::string clause;
      const char *clauses[] = {config_->F_INDEX_FID, config_->F_INDEX_AREA, config_->F_INDEX_LEN};
      if (!keyword_clause(config_, config_->F_STORAGE, &clause))
        return DB_INVALID_LAYER_KEYWORD;
      create += clause;
      for (int32_t i = 0; i < 3; ++i) {
        if (!keyword_clause(config_, clauses[i], &clause))
          return DB_INVALID_LAYER_KEYWORD;
        indexes[i].sql += clause;
      }
    }
    if (run(instance_, create) != 0) {
      VLS_print_vlmerr(instance_->log, 0, "S_create_feat_table(F%d) Error(%d).\nSQL:\n%s\n\n",
                       layer_id_, instance_->error.ext_error, create.c_str());
      return -51;
    }
    if (!load_only_) {
      if (int32_t status = create_indexes(instance_, table, indexes, 3); status != 0)
        return status;
    }
    return copy_grants(instance_, business_.c_str(), table,
                       "S_create_feat_table, Error (%d), unable to duplicate %s's grants\n");
  }

  int32_t spix_table(int32_t tier)
  {
    const std::string table = "S" + std::to_string(layer_id_);
    std::string create = "CREATE TABLE " + table +
                         " (sp_fid INTEGER NOT NULL,gx INTEGER NOT NULL, gy INTEGER NOT "
                         "NULL,eminx INTEGER NOT NULL, eminy INTEGER NOT NULL,emaxx INTEGER NOT "
                         "NULL, emaxy INTEGER NOT NULL)";
    Statement indexes[] = {
        {"CREATE UNIQUE INDEX " + table + "_ix1 on " + table +
             " (gx,gy,emaxx,emaxy,eminx,eminy,sp_fid) ",
         "S_create_spix_table(IX1) Error(%d).\n"},
        {"CREATE INDEX " + table + "_ix2 on " + table + " (sp_fid) ",
         "S_create_spix_table(IX2) Error(%d).\n"},
    };
    if (features_ > 0) {
      const DB_SPIX_TABLE_SIZES sizes = db_spix_table_sizes(features_, tier);
      create += db_storage_clause(sizes.table);
      indexes[0].sql += db_storage_clause(sizes.unique_index);
      indexes[1].sql += db_storage_clause(sizes.fid_index);
    } else {
      std::string clause;
      if (!keyword_clause(config_, config_->S_STORAGE, &clause))
        return DB_INVALID_LAYER_KEYWORD;
      create += clause;
      if (!keyword_clause(config_, config_->S_INDEX_ALL, &clause))
        return DB_INVALID_LAYER_KEYWORD;
      indexes[0].sql += clause;
      if (!keyword_clause(config_, config_->S_INDEX_SP_FID, &clause))
        return DB_INVALID_LAYER_KEYWORD;
      indexes[1].sql += clause;
    }
    if (run(instance_, create) != 0) {
      VLS_print_vlmerr(instance_->log, 0, "S_create_spix_table(S%d_) Error(%d).\nSQL:\n%s\n\n",
                       layer_id_, instance_->error.ext_error, create.c_str());
      std::snprintf(instance_->error.err_msg2, sizeof instance_->error.err_msg2,
                    "Error executing: %s\n", create.c_str());
      return -51;
    }
    if (!load_only_) {
      if (int32_t status = create_indexes(instance_, table.c_str(), indexes, 2); status != 0)
        return status;
    }
    return copy_grants(instance_, business_.c_str(), table.c_str(),
                       "S_create_spix_table, Error (%d), unable to duplicate %s's grants\n");
  }

  DB_INSTANCE *instance_;
  int32_t layer_id_;
  std::string business_;
  int32_t eflags_;
  int32_t features_;
  int32_t points_;
  const DB_LAYER_CONFIG *config_;
  bool load_only_;
};

// An SDO layer's shapes stay in its business table: its metadata row is
// made when missing.
int32_t create_sdo_metadata(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                            const DB_LAYER_CONFIG *config)
{
  int32_t release = 0;
  if (int32_t status = db_get_dbms_release(instance, &release); status != 0)
    return status;
  if (release < kFirstViewRelease) {
    if (int32_t status = db_sqltype_create_sdo_geom_metadata(instance); status != 0)
      return status;
  }
  DB_SDO_METADATA metadata{};
  const int32_t status = db_sqltype_select_sdo_geom_metadata(
      instance, layer->owner, layer->table, layer->spatial_column, release, &metadata);
  if (status == DB_SDO_METADATA_NOT_FOUND) {
    if (int32_t built = db_sqltype_get_sdo_metadata(instance, layer, config, 1, &metadata);
        built != 0) {
      return built;
    }
    return db_sqltype_insert_sdo_geom_metadata(instance, &metadata, release);
  }
  if (status != 0 || metadata.srid == 0)
    return status;
  int32_t srid = 0;
  const int32_t checked =
      db_sqltype_validate_spatial_ref_text(instance, layer, metadata.srid, &srid);
  return checked == -255 ? 0 : checked;
}

std::string upper(const char *text)
{
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

int32_t DB_layer_create_tables(DB_INSTANCE *instance, int32_t layer_id, const char *table,
                               int32_t eflags, int32_t features, int32_t points_per_feature,
                               const char *keyword)
{
  if (eflags & kAutoRegistered)
    return 0;
  DB_instance_clear_xerr(instance);
  auto config = std::make_unique<DB_LAYER_CONFIG>();
  if (keyword && keyword[0] != '\0') {
    if (int32_t status = db_read_layer_config(instance, config.get(), keyword); status != 0)
      return status;
    if (config->found_count < DB_LAYER_CONFIG_KEYWORD_FOUND) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_create_layer_tables() Invalid Layer Configuration keyword '%s'.\n",
                       keyword);
      return DB_INVALID_LAYER_KEYWORD;
    }
  }
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  const int32_t flags = layer->eflags;
  if (flags & kTableKinds) {
    LayerTables tables(instance, layer_id, upper(table), flags, features, points_per_feature,
                       config.get());
    return tables.create();
  }
  if (flags & kSdoKinds) {
    if (int32_t status = create_sdo_metadata(instance, layer, config.get()); status != 0)
      return status;
    return db_flag_autoreg_geodetic(instance, layer);
  }
  return DB_LAYER_STORAGE_INVALID;
}

int32_t DB_layer_create_views(DB_INSTANCE *instance, int32_t view_layer_id, const char *table,
                              int32_t eflags, int32_t base_layer_id)
{
  if (eflags & DB_LAYER_STORAGE_SDO)
    return 0;
  DB_instance_clear_xerr(instance);
  char views[2][DB_QUALIFIED_NAME_SIZE];
  char bases[2][DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, view_layer_id, views[0]);
  db_make_spix_table_name(instance, view_layer_id, views[1]);
  db_make_feature_table_name(instance, base_layer_id, bases[0]);
  db_make_spix_table_name(instance, base_layer_id, bases[1]);
  const std::string business = upper(table);
  for (int32_t i = 0; i < 2; ++i) {
    const std::string sql =
        std::string("create view ") + views[i] + " as select * from " + bases[i];
    int32_t status = run(instance, sql) == 0 ? 0 : -51;
    if (status != 0)
      VLS_print_vlmerr(instance->log, 0, "S_create_layer_view(%s) Error(%d).\n", views[i],
                       instance->error.ext_error);
    if (status == 0) {
      status = db_table_duplicate_grants(instance, business.c_str(), views[i], 1);
      if (status != 0) {
        VLS_print_vlmerr(instance->log, 0,
                         "S_create_layer_views, Error (%d), unable to duplicate %s's grants\n",
                         status, business.c_str());
        SavedError saved(instance);
        run(instance, std::string("DROP VIEW ") + views[i]);
      }
    }
    if (status != 0) {
      if (i == 1) {
        SavedError saved(instance);
        run(instance, std::string("DROP VIEW ") + views[0]);
      }
      return status;
    }
  }
  return 0;
}

int32_t DB_layer_add_anno_column(DB_INSTANCE *instance, int32_t layer_id)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, table);
  const int32_t status =
      run(instance, std::string("ALTER TABLE ") + table + " ADD anno_text VARCHAR2(256) NULL");
  if (status == 0 || status == kColumnExists)
    return 0;
  return status == kNoSuchTable ? -37 : -51;
}

int32_t DB_layer_delete_anno_column(DB_INSTANCE *instance, int32_t layer_id)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, table);
  const int32_t status = run(instance, std::string("ALTER TABLE ") + table + " DROP (anno_text)");
  if (status == 0 || status == kNoSuchColumn)
    return 0;
  return status == kNoSuchTable ? -37 : -51;
}
