// The tables a registration owns besides its business table, those that
// exist: a layer's feature and index tables, the adds and deletes tables,
// a raster column's four tables and each XML column's two.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/ddl/dictionary_rows.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbstream.h"
#include "vlm_raster_records.h"

namespace
{

constexpr int32_t kLayer = 0x4;
constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kRaster = 0x40;
constexpr int32_t kXml = 0x2000;
constexpr int32_t kIdDigits = 12;

// The names found so far, handed to the caller as malloc'd strings.
class DependentTables
{
public:
  explicit DependentTables(DB_INSTANCE *instance) : instance_(instance) {}
  DependentTables(const DependentTables &) = delete;
  DependentTables &operator=(const DependentTables &) = delete;
  ~DependentTables()
  {
    for (char *name : names_)
      std::free(name);
  }
  // Appends the bare name of `table` when a count of it can be run.
  int32_t add_if_present(const char *table)
  {
    if (table[0] == '\0' || !exists(table))
      return 0;
    char database[DB_QUALIFIED_NAME_SIZE] = "", owner[DB_OWNER_NAME_SIZE] = "",
         bare[DB_TABLE_NAME_SIZE] = "";
    DB_table_parse_name(instance_, table, database, owner, bare);
    char *copy = strdup(bare);
    if (!copy)
      return -12;
    try {
      names_.push_back(copy);
    } catch (const std::bad_alloc &) {
      std::free(copy);
      return -12;
    }
    return 0;
  }
  int32_t hand_out(char ***names, int32_t *count)
  {
    if (names_.empty())
      return 0;
    *names = static_cast<char **>(std::malloc(names_.size() * sizeof(char *)));
    if (!*names)
      return -12;
    for (size_t i = 0; i < names_.size(); ++i)
      (*names)[i] = names_[i];
    *count = static_cast<int32_t>(names_.size());
    names_.clear();
    return 0;
  }

private:
  bool exists(const char *table)
  {
    DB_STREAM stream{};
    stream.instance = instance_;
    const std::string sql = std::string("SELECT count(*) FROM ") + table + " ";
    int32_t status = DB_stream_prepare_sql(&stream, sql.c_str(), 1);
    if (status == 0)
      status = db_sda_execute_stmt(&stream.attribute, 0, DB_EXEC_DEFAULT);
    db_sda_free(&stream.attribute);
    return status == 0;
  }

  DB_INSTANCE *instance_;
  std::vector<char *> names_;
};

// The layer's feature table (unless that is the business table) and its
// index table.
int32_t add_layer_tables(DB_INSTANCE *instance, const VL_REGINFO &registration, const char *table,
                         DependentTables &list, int32_t *lookup)
{
  VL_LAYERINFO *layer = nullptr;
  *lookup = DB_layer_get_info_by_table_name(instance, nullptr, table, nullptr, registration.owner,
                                            &layer);
  if (*lookup != 0)
    return 0;
  char name[DB_QUALIFIED_NAME_SIZE] = "";
  db_get_feature_table_name(layer, name, 1);
  char business[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(layer->owner, layer->table, business);
  if (strcasecmp(name, business) != 0)
    if (int32_t status = list.add_if_present(name); status != 0)
      return status;
  db_make_spix_table_name(instance, layer->layer_id, name);
  return list.add_if_present(name);
}

int32_t add_raster_tables(DB_INSTANCE *instance, const VL_REGINFO &registration, DependentTables &list)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration.owner, registration.table_name, table);
  VL_RASCOLINFO raster{};
  if (int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, table, nullptr,
                                                        registration.owner, &raster);
      status != 0) {
    return status;
  }
  for (const char *kind : {"RAS", "BND", "BLK", "AUX"}) {
    char name[DB_QUALIFIED_NAME_SIZE];
    std::snprintf(name, sizeof name, "%.*s.VLM_%s_%d", DB_OWNER_NAME_SIZE - 1, registration.owner,
                  kind, raster.rastercolumn_id);
    if (int32_t status = list.add_if_present(name); status != 0)
      return status;
  }
  return 0;
}

int32_t add_xml_tables(DB_INSTANCE *instance, const VL_REGINFO &registration, DependentTables &list)
{
  char columns_table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlcolumns_table_name(instance, columns_table);
  const std::string sql =
      std::string("SELECT column_id FROM ") + columns_table + " WHERE registration_id = :id";
  std::vector<int32_t> ids;
  if (int32_t status = db_dictionary_rows(instance, sql.c_str(),
                                          {{":id", std::to_string(registration.reg_id)}},
                                          {kIdDigits},
                                          [&](const DB_DICTIONARY_ROW &row) {
                                            ids.push_back(static_cast<int32_t>(
                                                std::strtol(row.values[0].c_str(), nullptr, 10)));
                                            return 0;
                                          });
      status != 0) {
    return status;
  }
  for (int32_t id : ids) {
    char name[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(id, registration.owner, name);
    if (int32_t status = list.add_if_present(name); status != 0)
      return status;
    db_make_xmlidx_table_name(id, registration.owner, name);
    if (int32_t status = list.add_if_present(name); status != 0)
      return status;
  }
  return 0;
}

int32_t collect(DB_INSTANCE *instance, const VL_REGINFO &registration, const char *table,
                DependentTables &list)
{
  const int32_t flags = registration.flags;
  int32_t layer_lookup = 0;
  if (flags & kLayer)
    if (int32_t status = add_layer_tables(instance, registration, table, list, &layer_lookup);
        status != 0) {
      return status;
    }
  if (flags & kMultiversion) {
    char name[DB_QUALIFIED_NAME_SIZE];
    db_make_adds_table_name(registration.reg_id, registration.owner, name);
    if (int32_t status = list.add_if_present(name); status != 0)
      return status;
    db_make_deletes_table_name(registration.reg_id, registration.owner, name);
    if (int32_t status = list.add_if_present(name); status != 0)
      return status;
  }
  if (flags & kRaster)
    if (int32_t status = add_raster_tables(instance, registration, list); status != 0)
      return status;
  if (flags & kXml)
    if (int32_t status = add_xml_tables(instance, registration, list); status != 0)
      return status;
  // A layer that could not be read matters only when nothing else applied.
  return (flags & (kMultiversion | kRaster | kXml)) ? 0 : layer_lookup;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registration_get_dependent_tables(DB_INSTANCE *instance,
                                                              const VL_REGINFO *registration,
                                                              const char *table, char ***names,
                                                              int32_t *count)
{
  *names = nullptr;
  *count = 0;
  try {
    DependentTables list(instance);
    if (int32_t status = collect(instance, *registration, table, list); status != 0)
      return status;
    return list.hand_out(names, count);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
