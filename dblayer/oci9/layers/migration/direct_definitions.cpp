#include "layers/migration/direct_definitions.h"

#include <cstdio>
#include <string>

#include "core/definition_binds.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/cache/layers_cache.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/spatial_refs/spatial_references.h"
#include "layers/spatial_refs/srid_values.h"
#include "vlm_dbms.h"
#include "vlm_names.h"

namespace
{

constexpr int32_t kUniqueViolated = 1;
constexpr int32_t kTruncated = 1406;
constexpr int32_t kConnectionLost[] = {3114, 1092};

std::string system_table(void (*make)(char *))
{
  char name[DB_QUALIFIED_NAME_SIZE];
  make(name);
  return name;
}

// One statement on its own descriptor: prepared, bound by name, run once.
class Statement
{
public:
  explicit Statement(DB_INSTANCE *instance) : instance_(instance)
  {
    db_sda_init(instance, &sda_);
  }
  ~Statement()
  {
    db_sda_free(&sda_);
  }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;

  // 0; -69 when the connection is gone; the prepare's status.
  int32_t prepare(const std::string &sql, int32_t binds, int32_t defines = 0)
  {
    db_sda_free(&sda_);
    db_sda_init(instance_, &sda_);
    sda_.binds_requested = binds;
    sda_.defines_requested = defines;
    const int32_t status = db_sda_prepare_stmt(&sda_, sql.c_str());
    if (status == 0)
      return 0;
    for (int32_t code : kConnectionLost) {
      if (instance_->error.ext_error == code) {
        instance_->error.vlm_error = -69;
        return -69;
      }
    }
    return status;
  }
  int32_t bind(const DefinitionBinds &binds)
  {
    for (int32_t i = 0; i < binds.count(); ++i) {
      const DB_PACKAGE_BIND &b = binds.data()[i];
      if (int32_t status = db_sda_bind_by_name(&sda_, b.name, b.value, b.size, b.type,
                                               b.indicator, b.length);
          status != 0) {
        return status;
      }
    }
    return 0;
  }
  // 0, or the Oracle number of the failure.
  int32_t execute()
  {
    if (db_sda_execute_nrows(&sda_, 1) == 0)
      return 0;
    error_ = db_sda_oci_error(&sda_);
    return error_.code == 0 ? 51 : error_.code;
  }
  // Records the statement's error, rolls back. -51.
  int32_t failed(const char *message = nullptr)
  {
    if (message)
      VLS_print_vlmerr(instance_->log, 0, message, error_.code);
    if (error_.code == 0)
      error_ = db_sda_oci_error(&sda_);
    dberr(instance_, error_);
    db_transaction_rollback(instance_);
    return -51;
  }
  DB_SDA *sda()
  {
    return &sda_;
  }

private:
  DB_INSTANCE *instance_;
  DB_SDA sda_;
  DB_ORA_ERROR error_{};
};

int32_t commit(DB_INSTANCE *instance)
{
  if (db_transaction_commit(instance) == 0)
    return 0;
  dberr(instance, db_oci_get_trans_error(instance));
  return -51;
}

// The unqualified feature table of the layer.
std::string feature_table(const VL_LAYERINFO *layer)
{
  char qualified[DB_QUALIFIED_NAME_SIZE];
  db_get_feature_table_name(layer, qualified, 1);
  const std::string name = qualified;
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

void bind_alterable(DefinitionBinds &binds, const VL_LAYERINFO *layer)
{
  binds.text(":description", layer->description);
  binds.real(":gsize1", layer->grid_sizes[0]);
  binds.real(":gsize2", layer->grid_sizes[1]);
  binds.real(":gsize3", layer->grid_sizes[2]);
  binds.real(":minx", layer->envelope.minx);
  binds.real(":miny", layer->envelope.miny);
  binds.real(":maxx", layer->envelope.maxx);
  binds.real(":maxy", layer->envelope.maxy);
  binds.integer(":eflags", layer->eflags);
  binds.integer(":layer_mask", layer->layer_mask);
  binds.text(":layer_config", layer->layer_config);
  binds.integer(":optimal_array_size", layer->optimal_array_size, layer->optimal_array_size == 0);
  binds.integer(":stats_date", 0, true);
  binds.integer(":minimum_id", static_cast<int32_t>(layer->minimum_id));
}

} // namespace

int32_t DB_layers_def_insert(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  DB_instance_clear_xerr(instance);
  char table[sizeof layer->table];
  std::snprintf(table, sizeof table, "%s", layer->table);
  VLS_RemoveSpaces(table);
  if (table[0] == '\0')
    return DB_INVALID_LAYER_NAME;
  int32_t cdate = 0;
  DB_dbms_current_time(instance, &cdate);
  int32_t srid = 0;
  if (int32_t status = db_find_srid(instance, layer->coordref, &srid); status != 0)
    return status;
  const std::string layers = system_table(db_make_layer_table_name);
  Statement statement(instance);
  DefinitionBinds binds;
  binds.integer(":layer_id", layer->layer_id);
  binds.text(":database_name", "", true);
  binds.text(":table_name", table);
  binds.text(":owner", layer->owner);
  binds.text(":spatial_column", layer->spatial_column);
  binds.integer(":cdate", cdate);
  binds.integer(":srid", srid);
  binds.integer(":base_layer_id", layer->base_layer_id);
  bind_alterable(binds, layer);
  if (int32_t status = statement.prepare(
          "INSERT INTO " + layers +
              " (layer_id,description,database_name,table_name,owner,spatial_column,eflags,"
              "layer_mask,gsize1,gsize2,gsize3,minx,miny,maxx,maxy,cdate,layer_config,optimal_"
              "array_size,stats_date,minimum_id,srid,base_layer_id) VALUES (:layer_id,:"
              "description,:database_name,:table_name,:owner,:spatial_column,:eflags,:layer_mask,"
              ":gsize1,:gsize2,:gsize3,:minx,:miny,:maxx,:maxy,:cdate,:layer_config,:optimal_"
              "array_size,:stats_date,:minimum_id,:srid,:base_layer_id)",
          22);
      status != 0) {
    if (status != -69)
      VLS_print_vlmerr(instance->log, 0, "DB_layers_def_insert OCI oparse error.\n");
    return status;
  }
  if (statement.bind(binds) != 0)
    return statement.failed();
  if (int32_t ora = statement.execute(); ora != 0) {
    if (ora == kUniqueViolated)
      return DB_LAYER_EXISTS;
    return statement.failed("DB_layers_insert_def() OCI Execute error (%d).\n");
  }
  DefinitionBinds columns;
  columns.text(":f_table_catalog", "", true);
  columns.text(":f_table_schema", layer->owner);
  columns.text(":f_table_name", table);
  columns.text(":f_geometry_column", layer->spatial_column);
  columns.text(":g_table_catalog", "", true);
  columns.text(":g_table_schema", layer->owner);
  columns.text(":g_table_name", feature_table(layer));
  columns.integer(":srid", srid);
  if (int32_t status = statement.prepare(
          "INSERT INTO " + system_table(db_make_geocol_table_name) +
              " (f_table_catalog,f_table_schema,f_table_name,f_geometry_column,g_table_catalog,"
              "g_table_schema,g_table_name,srid) VALUES (:f_table_catalog,:f_table_schema,:f_"
              "table_name,:f_geometry_column,:g_table_catalog,:g_table_schema,:g_table_name,:"
              "srid)",
          8);
      status != 0) {
    db_transaction_rollback(instance);
    return status;
  }
  if (statement.bind(columns) != 0)
    return statement.failed();
  if (statement.execute() != 0)
    return statement.failed("DB_layers_def_insert() OCI Execute error (%d).\n");
  return commit(instance);
}

int32_t DB_layers_def_update(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  DB_instance_clear_xerr(instance);
  const std::string layers = system_table(db_make_layer_table_name);
  const std::string id = std::to_string(layer->layer_id);
  Statement statement(instance);
  if (int32_t status = statement.prepare(
          "UPDATE " + layers +
              " SET description = :description,gsize1 = :gsize1,gsize2 = :gsize2,gsize3 = "
              ":gsize3,minx = :minx,miny = :miny,maxx = :maxx,maxy = :maxy,eflags = :eflags,"
              "layer_mask = :layer_mask,layer_config = :layer_config,optimal_array_size = "
              ":optimal_array_size,stats_date = :stats_date,minimum_id = :minimum_id WHERE "
              "layer_id = " +
              id,
          14);
      status != 0) {
    return status;
  }
  DefinitionBinds binds;
  bind_alterable(binds, layer);
  if (statement.bind(binds) != 0)
    return statement.failed("DB_layers_def_update() OCI error (%d).\n");
  if (statement.execute() != 0) {
    VLS_print_vlmerr(instance->log, 0, "DB_update_def_layers() OCI Execute error.\n");
    dberr(instance, db_sda_oci_error(statement.sda()));
    return -51;
  }
  int32_t users = 0;
  if (int32_t status = statement.prepare(
          "SELECT COUNT(DISTINCT a.layer_id) + COUNT(DISTINCT b.rastercolumn_id) FROM " + layers +
              " a, " + system_table(db_make_rascol_table_name) +
              " b WHERE a.srid = b.srid (+) AND a.srid = (SELECT srid FROM " + layers +
              " WHERE layer_id = " + id + ")",
          0, 1);
      status != 0) {
    db_transaction_rollback(instance);
    return status;
  }
  if (db_sda_define_by_pos(statement.sda(), 1, &users, sizeof users, SQLT_INT, nullptr, nullptr,
                           nullptr) != 0 ||
      db_sda_execute_and_fetch(statement.sda(), 1) != 0) {
    return statement.failed("DB_layers_def_update() OCI error (%d).\n");
  }
  if (users < 1) {
    VLS_print_vlmerr(instance->log, 0, "DB_layers_def_update error.\n");
    db_transaction_rollback(instance);
    return -51;
  }
  if (users == 1) {
    if (int32_t status = statement.prepare(
            "UPDATE " + system_table(db_make_srid_table_name) +
                " SET srtext = :srtext WHERE srid = (SELECT srid from " + layers +
                " WHERE layer_id = " + id + ")",
            1);
        status != 0) {
      db_transaction_rollback(instance);
      return status;
    }
    DefinitionBinds text;
    text.text(":srtext", layer->coordref ? SridValues(*layer->coordref).srtext : "UNKNOWN");
    if (statement.bind(text) != 0 || statement.execute() != 0)
      return statement.failed("DB_layers_def_update() OCI error (%d).\n");
  } else {
    int32_t srid = 0;
    if (int32_t status = db_find_srid(instance, layer->coordref, &srid); status != 0) {
      db_transaction_rollback(instance);
      return status;
    }
    const std::string sql =
        "UPDATE " + layers + " SET srid = " + std::to_string(srid) + " WHERE layer_id = " + id;
    if (db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT) != 0) {
      db_transaction_rollback(instance);
      return -51;
    }
  }
  return commit(instance);
}

int32_t db_layers_def_get_names(DB_INSTANCE *instance, int32_t layer_id, char *database,
                                int32_t database_size, char *owner, int32_t owner_size,
                                char *table, int32_t table_size, char *column,
                                int32_t column_size)
{
  Statement statement(instance);
  if (int32_t status = statement.prepare(
          "select database_name,owner,table_name,spatial_column from " +
              system_table(db_make_layer_table_name) + " where layer_id = " +
              std::to_string(layer_id),
          0, 4);
      status != 0) {
    return status;
  }
  int16_t null_database = 0;
  char *buffers[] = {database, owner, table, column};
  const int32_t sizes[] = {database_size, owner_size, table_size, column_size};
  for (int32_t i = 0; i < 4; ++i) {
    buffers[i][0] = '\0';
    if (db_sda_define_by_pos(statement.sda(), i + 1, buffers[i], sizes[i], SQLT_STR,
                             i == 0 ? &null_database : nullptr, nullptr, nullptr) != 0) {
      dberr(instance, db_sda_oci_error(statement.sda()));
      return -51;
    }
  }
  if (db_sda_execute_and_fetch(statement.sda(), 1) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(statement.sda());
    if (error.code != kTruncated) {
      dberr(instance, error);
      return -51;
    }
  }
  if (null_database == -1)
    database[0] = '\0';
  return 0;
}

int32_t DB_layers_def_delete(DB_INSTANCE *instance, int32_t layer_id)
{
  db_remove_cached_layer(instance, layer_id);
  char database[32], owner[32], table[160], column[32];
  if (int32_t status = db_layers_def_get_names(instance, layer_id, database, sizeof database, owner,
                                               sizeof owner, table, sizeof table, column,
                                               sizeof column);
      status != 0) {
    return status;
  }
  Statement statement(instance);
  DefinitionBinds names;
  names.text(":owner", owner);
  names.text(":table_name", table);
  names.text(":spatial_column", column);
  int32_t ora = db_execute_ddlsql(instance,
                                  ("DELETE FROM " + system_table(db_make_layer_table_name) +
                                   " WHERE layer_id = " + std::to_string(layer_id))
                                      .c_str(),
                                  0, DB_EXEC_DEFAULT);
  if (ora == 0) {
    if (int32_t status = statement.prepare(
            "DELETE FROM " + system_table(db_make_geocol_table_name) +
                " WHERE f_table_schema = :owner AND f_table_name = :table_name AND "
                "f_geometry_column = :spatial_column",
            3);
        status != 0) {
      db_rollback_ddlsql(instance);
      return status;
    }
    if (statement.bind(names) != 0)
      return statement.failed();
    ora = statement.execute();
  }
  if (ora != 0) {
    for (int32_t code : kConnectionLost) {
      if (ora == code) {
        instance->error.vlm_error = -69;
        return -69;
      }
    }
    VLS_print_vlmerr(instance->log, 0, "DB_layers_def_delete Execute error (%d).\n", ora);
    db_rollback_ddlsql(instance);
    instance->error.vlm_error = -51;
    instance->error.ext_error = ora;
    return -51;
  }
  return db_commit_ddlsql(instance) == 0 ? 0 : -51;
}

int32_t DB_layers_def_change_table_name(DB_INSTANCE *instance, int32_t layer_id,
                                        const char *table)
{
  const std::string layers = system_table(db_make_layer_table_name);
  const std::string id = std::to_string(layer_id);
  DefinitionBinds name;
  name.text(":table_name", table);
  Statement statement(instance);
  if (int32_t status = statement.prepare(
          "UPDATE " + system_table(db_make_geocol_table_name) +
              " SET f_table_name = :table_name WHERE (f_table_schema, f_table_name, "
              "f_geometry_column) =      (SELECT owner, table_name, spatial_column       FROM " +
              layers + " WHERE layer_id = " + id + ")",
          1);
      status != 0) {
    return status;
  }
  if (statement.bind(name) != 0)
    return statement.failed();
  if (int32_t ora = statement.execute(); ora != 0) {
    if (ora == kUniqueViolated)
      return DB_TABLE_EXISTS;
    return statement.failed("DB_layers_def_change_table_name() OCI Execute error (%d).\n");
  }
  if (int32_t status = statement.prepare("UPDATE " + layers +
                                             " SET table_name = :table_name WHERE layer_id = " + id,
                                         1);
      status != 0) {
    db_transaction_rollback(instance);
    return status;
  }
  if (statement.bind(name) != 0)
    return statement.failed();
  if (int32_t ora = statement.execute(); ora != 0) {
    if (ora == kUniqueViolated) {
      db_transaction_rollback(instance);
      return DB_TABLE_EXISTS;
    }
    return statement.failed("DB_layers_def_change_table_name() OCI Execute error (%d).\n");
  }
  return commit(instance);
}
