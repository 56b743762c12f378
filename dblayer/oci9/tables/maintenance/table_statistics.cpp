// Optimizer statistics of a table and the derived tables a mask selects.
#include <strings.h>

#include <new>
#include <string>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "layers/ddl/analyze_object.h"
#include "layers/ddl/ddl_statement.h"
#include "layers/ddl/dictionary_rows.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/maintenance/index_catalogue.h"
#include "tables/maintenance/table_parts.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_maintenance.h"

namespace
{

constexpr int32_t kMultiversioned = 0x8;
constexpr int32_t kNotRegistered = -220;
constexpr int32_t kNoLayer = -20;
constexpr int32_t kNoRasterColumn = -226;
constexpr int32_t kNoXmlColumn = -343;
constexpr int32_t kMissingTable = -37;
constexpr int32_t kNoIndex = -64;
constexpr int32_t kNotMultiversioned = -178;
constexpr int32_t kVersionedBits = DB_STATS_ADDS_TABLE | DB_STATS_DELETES_TABLE;

class Statistics
{
public:
  Statistics(DB_INSTANCE *instance, std::string owner, std::string table, int16_t mode,
             int32_t mask)
      : instance_(instance), owner_(std::move(owner)), table_(std::move(table)), mode_(mode),
        mask_(mask), catalogue_(instance)
  {
  }

  int32_t tables()
  {
    int32_t status = 0;
    if (mask_ & DB_STATS_TABLE)
      status = analyze_table(owner_, table_);
    if (status == 0 && (mask_ & DB_STATS_LAYER_TABLES))
      status = layer_tables();
    if (status == 0 && (mask_ & DB_STATS_RASTER_TABLES))
      status = raster_tables();
    if (status == 0 && (mask_ & DB_STATS_XML_TABLES))
      status = xml_tables([this](const std::string &t) { return analyze_table(owner_, t); },
                          kMissingTable);
    if (status == 0)
      status = versioned_tables([this](const std::string &t) { return analyze_table(owner_, t); },
                                kMissingTable);
    return status;
  }

  int32_t all_indexes()
  {
    if (!selects_tables())
      return table_indexes(owner_, table_);
    int32_t status = versioned_tables(
        [this](const std::string &t) { return tolerate(table_indexes(owner_, t), kNoIndex); },
        kMissingTable);
    if (status == 0 && (mask_ & DB_STATS_LAYER_TABLES)) {
      VL_LAYERINFO *layer = nullptr;
      status = db_table_layer(instance_, owner_, table_, &layer);
      if (status == 0)
        status = table_indexes(owner_, "F" + std::to_string(layer->layer_id));
      else
        status = tolerate(status, kNoLayer);
    }
    if (status == 0 && (mask_ & DB_STATS_RASTER_TABLES)) {
      int32_t id = 0;
      status = db_table_raster_column_id(instance_, owner_, table_, &id);
      if (status == 0) {
        const DB_RASTER_TABLE_NAMES names = db_raster_bare_names(id);
        status = table_indexes(owner_, names.band);
        if (status == 0)
          status = table_indexes(owner_, names.block);
      } else {
        status = tolerate(status, kNoRasterColumn);
      }
    }
    if (status == 0 && (mask_ & DB_STATS_XML_TABLES))
      status = xml_tables([this](const std::string &t) { return table_indexes(owner_, t); },
                          kNoIndex);
    if (status == 0 && (mask_ & DB_STATS_TABLE))
      status = table_indexes(owner_, table_);
    return status;
  }

  int32_t named_index(const std::string &index_owner, const std::string &index)
  {
    std::string table = table_;
    if (selects_tables()) {
      bool multiversioned = false;
      if (int32_t status = registration(&multiversioned); status != 0)
        return status;
      if (!multiversioned && (mask_ & kVersionedBits))
        return kNotMultiversioned;
      if (mask_ == DB_STATS_ADDS_TABLE || mask_ == DB_STATS_DELETES_TABLE) {
        table = (mask_ == DB_STATS_ADDS_TABLE ? "A" : "D") + std::to_string(reg_id_);
      } else if (mask_ == DB_STATS_LAYER_TABLES) {
        VL_LAYERINFO *layer = nullptr;
        if (int32_t status = db_table_layer(instance_, index_owner, table_, &layer); status != 0)
          return status;
        table = "F" + std::to_string(layer->layer_id);
      } else if (mask_ != DB_STATS_TABLE) {
        return kNoIndex;
      }
    }
    int32_t status = index_exists(index_owner, index, table);
    if (status == 0)
      status = db_table_analyze_schema_object(instance_, 0, index_owner.c_str(), index.c_str(),
                                              mode_);
    return status;
  }

  bool selects_tables() const
  {
    return mask_ > 0 && (mask_ & DB_STATS_ALL) != 0;
  }

private:
  bool all() const
  {
    return mask_ == DB_STATS_ALL;
  }
  int32_t tolerate(int32_t status, int32_t missing) const
  {
    return status == missing && all() ? 0 : status;
  }

  int32_t analyze_table(const std::string &owner, const std::string &table)
  {
    return db_table_analyze_schema_object(instance_, 1, owner.c_str(), table.c_str(), mode_);
  }

  int32_t table_indexes(const std::string &owner, const std::string &table)
  {
    int32_t count = 0;
    const int32_t status = catalogue_.each(
        owner.c_str(), table.c_str(),
        [&](const char *index) {
          return db_table_analyze_schema_object(instance_, 0, nullptr, index, mode_);
        },
        &count);
    return status == 0 && count == 0 ? kNoIndex : status;
  }

  int32_t layer_tables()
  {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = db_table_layer(instance_, owner_, table_, &layer); status != 0)
      return tolerate(status, kNoLayer);
    const int32_t id = layer->layer_id;
    const std::string layer_owner = db_upper_name(layer->owner);
    if (int32_t status = tolerate(analyze_table(layer_owner, "F" + std::to_string(id)),
                                  kMissingTable);
        status != 0) {
      return status;
    }
    int32_t kind = 0;
    if (int32_t status = db_layer_get_storage_type(instance_, nullptr, id, &kind); status != 0)
      return status;
    if (kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_SQL_TYPE) {
      // Oracle Spatial keeps its own index table, which may be missing.
      char index_table[DB_TABLE_NAME_SIZE] = {};
      const std::string qualified = layer_owner + "." + db_upper_name(layer->table);
      if (db_make_sqltype_sidx_table_name(instance_, qualified.c_str(),
                                          db_upper_name(layer->spatial_column).c_str(),
                                          index_table) == 0) {
        analyze_table(layer_owner, index_table);
      }
      return 0;
    }
    return tolerate(analyze_table(layer_owner, "S" + std::to_string(id)), kMissingTable);
  }

  int32_t raster_tables()
  {
    int32_t id = 0;
    if (int32_t status = db_table_raster_column_id(instance_, owner_, table_, &id); status != 0)
      return tolerate(status, kNoRasterColumn);
    const DB_RASTER_TABLE_NAMES names = db_raster_bare_names(id);
    for (const std::string *part : {&names.band, &names.block, &names.auxiliary, &names.raster}) {
      if (int32_t status = analyze_table(owner_, *part); status != 0)
        return status;
    }
    return 0;
  }

  // Each XML column's document table (`missing` tolerated with the whole
  // mask) and index table (`missing` always tolerated).
  template <typename Step> int32_t xml_tables(Step step, int32_t missing)
  {
    std::vector<int32_t> ids;
    if (int32_t status = db_table_xml_column_ids(instance_, owner_, table_, &ids); status != 0)
      return status;
    if (ids.empty())
      return all() ? 0 : kNoXmlColumn;
    for (const int32_t id : ids) {
      const std::string n = std::to_string(id);
      if (int32_t status = tolerate(step("VLM_XML_DOC" + n), missing); status != 0)
        return status;
      if (int32_t status = step("VLM_XML_IDX" + n); status != 0 && status != missing)
        return status;
    }
    return 0;
  }

  // The adds and deletes tables the mask asks of a multiversioned table.
  template <typename Step> int32_t versioned_tables(Step step, int32_t missing)
  {
    bool multiversioned = false;
    if (int32_t status = registration(&multiversioned); status != 0)
      return status;
    if (!multiversioned)
      return !all() && (mask_ & kVersionedBits) ? kNotMultiversioned : 0;
    const std::string id = std::to_string(reg_id_);
    if (mask_ & DB_STATS_ADDS_TABLE) {
      if (int32_t status = tolerate(step("A" + id), missing); status != 0)
        return status;
    }
    if (mask_ & DB_STATS_DELETES_TABLE)
      return tolerate(step("D" + id), missing);
    return 0;
  }

  int32_t registration(bool *multiversioned)
  {
    VL_REGINFO record{};
    const std::string name = owner_ + "." + table_;
    const int32_t status = db_registration_get_by_name(instance_, name.c_str(), &record);
    if (status != 0 && status != kNotRegistered)
      return status;
    *multiversioned = status == 0 && (record.flags & kMultiversioned);
    reg_id_ = record.reg_id;
    return 0;
  }

  int32_t index_exists(const std::string &owner, const std::string &index,
                       const std::string &table)
  {
    int32_t count = 0;
    db_dictionary_rows(instance_,
                       "SELECT COUNT(*) FROM all_indexes WHERE index_name = :index_name AND "
                       "table_name = :table_name AND table_owner = :owner",
                       {{":index_name", index}, {":table_name", table}, {":owner", owner}}, {24},
                       [&](const DB_DICTIONARY_ROW &row) {
                         count = std::stoi(row.values[0]);
                         return 0;
                       });
    return count > 0 ? 0 : kNoIndex;
  }

  DB_INSTANCE *instance_;
  std::string owner_, table_;
  int16_t mode_;
  int32_t mask_;
  int32_t reg_id_ = 0;
  IndexCatalogue catalogue_;
};

// "COMPUTE" or "ESTIMATE" in any case; 0 for anything else.
int16_t statistics_mode(const char *text)
{
  if (strcasecmp(text, "COMPUTE") == 0)
    return DB_STATS_COMPUTE;
  if (strcasecmp(text, "ESTIMATE") == 0)
    return DB_STATS_ESTIMATE;
  return 0;
}

// Splits "[owner.]name" (the connected user's by default) into upper-case
// parts that can go into SQL: 0 or -66.
int32_t split_name(DB_INSTANCE *instance, const char *name, std::string *owner, std::string *bare)
{
  if (!name || !db_is_ddl_object_name(name))
    return -66;
  char database[DB_OWNER_NAME_SIZE], owner_part[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  DB_table_parse_name(instance, name, database, owner_part, table);
  *owner = db_upper_name(owner_part);
  *bare = db_upper_name(table);
  return db_is_ddl_identifier(owner->c_str()) ? 0 : -66;
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_update_dbms_stats(DB_INSTANCE *instance, const char *table,
                                                    const char *index, const char *mode,
                                                    int32_t mask)
{
  try {
    if (!mode || !mode[0])
      return -65;
    const int16_t kind = statistics_mode(mode);
    if (kind == 0)
      return -66;
    std::string owner, name;
    if (int32_t status = split_name(instance, table, &owner, &name); status != 0)
      return status;
    Statistics statistics(instance, owner, name, kind, mask);
    if (!index || !index[0])
      return statistics.selects_tables() ? statistics.tables() : 0;
    if (strcasecmp(index, "ALL") == 0)
      return statistics.all_indexes();
    if (mask == DB_STATS_ALL)
      return -64;
    const std::string qualified =
        std::string(index).find('.') == std::string::npos ? owner + "." + index : index;
    std::string index_owner, index_name;
    if (int32_t status = split_name(instance, qualified.c_str(), &index_owner, &index_name);
        status != 0) {
      return status;
    }
    return statistics.named_index(index_owner, index_name);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
