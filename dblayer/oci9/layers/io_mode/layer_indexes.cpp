#include "layers/io_mode/layer_indexes.h"

#include <memory>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "dbtune/layer_config.h"
#include "layers/io_mode/layer_statement.h"
#include "layers/storage/layer_tables.h"
#include "layers/storage/storage_sizes.h"
#include "vlm_dblayers.h"
#include "vlm_dbtable_ddl.h"

namespace
{

constexpr int32_t kIndexMissing = 1418;
constexpr int32_t kNoSuchIndex = -64;

using ClauseField = char (DB_LAYER_CONFIG::*)[DB_LAYER_CONFIG_CLAUSE_SIZE];

// One index of a table: its name, its columns and the keyword parameter
// of its storage clause.
struct IndexDefinition {
  std::string name;
  const char *kind; // "UNIQUE INDEX" or "INDEX"
  std::string columns;
  ClauseField clause;
};

std::string feature_table(DB_INSTANCE *instance, int32_t layer_id)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, name);
  return name;
}

std::string spix_table(DB_INSTANCE *instance, int32_t layer_id)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_spix_table_name(instance, layer_id, name);
  return name;
}

// "owner.T" into "owner." and "T".
std::string owner_prefix(const std::string &table)
{
  const std::size_t dot = table.rfind('.');
  return dot == std::string::npos ? std::string() : table.substr(0, dot + 1);
}

std::string unqualified(const std::string &table)
{
  return table.substr(owner_prefix(table).size());
}

int32_t drop_tolerant(DB_INSTANCE *instance, const std::string &owner_dot,
                      const std::string &index, const char *message)
{
  DB_ORA_ERROR error;
  const int32_t ora = db_layer_execute(instance, "DROP INDEX " + owner_dot + index, &error);
  if (ora == 0 || ora == kIndexMissing)
    return 0;
  VLS_print_vlmerr(instance->log, 0, message, ora);
  db_layer_ddl_failed(instance, error, ora, index);
  return -1;
}

int32_t drop_index(DB_INSTANCE *instance, const std::string &qualified_index)
{
  const int32_t status = DB_table_drop_index(instance, nullptr, qualified_index.c_str());
  return status == kNoSuchIndex ? 0 : status;
}

// The keyword's record; a null record for no keyword.
int32_t read_config(DB_INSTANCE *instance, const char *keyword,
                    std::unique_ptr<DB_LAYER_CONFIG> *config)
{
  config->reset();
  if (!keyword || keyword[0] == '\0')
    return 0;
  *config = std::make_unique<DB_LAYER_CONFIG>();
  return db_read_layer_config(instance, config->get(), keyword);
}

// The clause of the parameter; false for text that is more than one clause.
bool clause_of(const DB_LAYER_CONFIG *config, ClauseField field,
               std::string *clause)
{
  clause->clear();
  if (!config || config->found_count == 0)
    return true;
  const char *text = config->*field;
  if (text[0] == '\0')
    return true;
  if (!db_is_single_storage_clause(text))
    return false;
  *clause = std::string(" ") + text;
  return true;
}

int32_t build(DB_INSTANCE *instance, const IndexDefinition &index, const std::string &table,
              const DB_LAYER_CONFIG *config, const char *message, const std::string &shown)
{
  std::string clause;
  if (!clause_of(config, index.clause, &clause))
    return DB_INVALID_LAYER_KEYWORD;
  const std::string sql = std::string("CREATE ") + index.kind + " " + index.name + " ON " +
                          table + " (" + index.columns + ") " + clause;
  DB_ORA_ERROR error;
  const int32_t ora = db_layer_execute(instance, sql, &error);
  if (ora == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", sql.c_str());
  VLS_print_vlmerr(instance->log, 0, message, ora, sql.c_str());
  return db_layer_ddl_failed(instance, error, -51, shown);
}

int32_t layer_config(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                     std::unique_ptr<DB_LAYER_CONFIG> *config)
{
  return read_config(instance, layer->layer_config, config);
}

// The business, adds and row-id builds need a keyword with rows of its own.
int32_t checked_config(DB_INSTANCE *instance, const char *keyword,
                       std::unique_ptr<DB_LAYER_CONFIG> *config)
{
  if (int32_t status = read_config(instance, keyword, config); status != 0)
    return status;
  if (*config && (*config)->found_count < DB_LAYER_CONFIG_KEYWORD_FOUND)
    return DB_INVALID_LAYER_KEYWORD;
  return 0;
}

} // namespace

int32_t DB_layer_disable_feat_indices(DB_INSTANCE *instance, int32_t layer_id)
{
  const std::string table = feature_table(instance, layer_id);
  const std::string base = unqualified(table);
  for (const char *suffix : {"_UK1", "_AREA_IX2", "_LEN_IX3"}) {
    if (drop_tolerant(instance, owner_prefix(table), base + suffix,
                      "DB_layer_disable_feat_indices ExImmed Error (%d)\n") != 0) {
      return -1;
    }
  }
  return 0;
}

int32_t DB_layer_disable_spix_indices(DB_INSTANCE *instance, int32_t layer_id)
{
  const std::string table = spix_table(instance, layer_id);
  const std::string base = unqualified(table);
  for (const char *suffix : {"_ix1", "_ix2"}) {
    if (drop_tolerant(instance, owner_prefix(table), base + suffix,
                      "DB_layer_disable_spix_indices ExImmed Error (%d)\n") != 0) {
      return -1;
    }
  }
  return 0;
}

int32_t DB_layer_disable_attr_indices(DB_INSTANCE *instance, int32_t layer_id)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_shape_index_name(layer_id, layer->owner, index);
  return drop_index(instance, index);
}

int32_t DB_layer_disable_adds_indices(DB_INSTANCE *instance, int32_t layer_id)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  char base[DB_QUALIFIED_NAME_SIZE];
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_shape_index_name(layer_id, nullptr, base);
  db_make_adds_index_name(base, index);
  return drop_index(instance, std::string(layer->owner) + "." + index);
}

int32_t db_layer_disable_rowid_index(DB_INSTANCE *instance, const char *owner,
                                     int32_t registration_id)
{
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_rowid_index_name(registration_id, owner, index);
  return drop_index(instance, index);
}

int32_t DB_layer_enable_feat_indices(DB_INSTANCE *instance, int32_t layer_id)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  std::unique_ptr<DB_LAYER_CONFIG> config;
  if (int32_t status = layer_config(instance, layer, &config); status != 0)
    return status;
  const std::string table = feature_table(instance, layer_id);
  const std::string base = unqualified(table);
  const IndexDefinition indexes[] = {
      {base + "_UK1", "UNIQUE INDEX", "FID", &DB_LAYER_CONFIG::F_INDEX_FID},
      {base + "_AREA_IX2", "INDEX", "AREA", &DB_LAYER_CONFIG::F_INDEX_AREA},
      {base + "_LEN_IX3", "INDEX", "LEN", &DB_LAYER_CONFIG::F_INDEX_LEN},
  };
  for (const IndexDefinition &index : indexes) {
    if (int32_t status = build(instance, index, table, config.get(),
                               "DB_layer_enable_feat_indices ExImmed Error (%d)\nSQL stmt <%s>\n",
                               table + index.name.substr(base.size()));
        status != 0) {
      return status;
    }
  }
  return 0;
}

int32_t DB_layer_enable_spix_indices(DB_INSTANCE *instance, int32_t layer_id)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  std::unique_ptr<DB_LAYER_CONFIG> config;
  if (int32_t status = layer_config(instance, layer, &config); status != 0)
    return status;
  const std::string table = spix_table(instance, layer_id);
  const std::string base = unqualified(table);
  const IndexDefinition indexes[] = {
      {base + "_ix1", "UNIQUE INDEX", "gx,gy,emaxx,emaxy,eminx,eminy,sp_fid",
       &DB_LAYER_CONFIG::S_INDEX_ALL},
      {base + "_ix2", "INDEX", "sp_fid", &DB_LAYER_CONFIG::S_INDEX_SP_FID},
  };
  const char *shown[] = {"_IX1", "_IX2"};
  for (int32_t i = 0; i < 2; ++i) {
    if (int32_t status = build(instance, indexes[i], table, config.get(),
                               "DB_layer_enable_spix_indices ExImmed Error (%d)\nSQL stmt <%s>\n",
                               table + shown[i]);
        status != 0) {
      return status;
    }
  }
  return 0;
}

int32_t DB_layer_enable_attr_indices(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  std::unique_ptr<DB_LAYER_CONFIG> config;
  if (int32_t status = checked_config(instance, layer->layer_config, &config); status != 0)
    return status;
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_shape_index_name(layer->layer_id, nullptr, index);
  const IndexDefinition definition{index, "UNIQUE INDEX", layer->spatial_column,
                                   &DB_LAYER_CONFIG::B_INDEX_SHAPE};
  return build(instance, definition, std::string(layer->owner) + "." + layer->table,
               config.get(),
               "DB_layer_enable_attr_indices Execute Error (%d) creating index\nSQL stmt <%s>\n",
               index);
}

int32_t DB_layer_enable_adds_indices(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                     int32_t registration_id)
{
  std::unique_ptr<DB_LAYER_CONFIG> config;
  if (int32_t status = checked_config(instance, layer->layer_config, &config); status != 0)
    return status;
  char base[DB_QUALIFIED_NAME_SIZE];
  char index[DB_QUALIFIED_NAME_SIZE];
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_business_shape_index_name(layer->layer_id, nullptr, base);
  db_make_adds_index_name(base, index);
  db_make_adds_table_name(registration_id, layer->owner, adds);
  const IndexDefinition definition{index, "INDEX", layer->spatial_column,
                                   &DB_LAYER_CONFIG::A_INDEX_SHAPE};
  return build(instance, definition, adds, config.get(),
               "DB_layer_enable_adds_indices Execute Error (%d) creating index\nSQL stmt <%s>\n",
               index);
}

int32_t db_layer_enable_rowid_index(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  std::unique_ptr<DB_LAYER_CONFIG> config;
  if (int32_t status = checked_config(instance, registration->config_keyword, &config);
      status != 0) {
    return status;
  }
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_rowid_index_name(registration->reg_id, nullptr, index);
  const IndexDefinition definition{index, "UNIQUE INDEX", registration->rowid_column,
                                   &DB_LAYER_CONFIG::B_INDEX_ROWID};
  return build(instance, definition,
               std::string(registration->owner) + "." + registration->table_name, config.get(),
               "S_layer_enable_rowid_index Execute Error (%d) creating index\nSQL stmt <%s>\n",
               index);
}
