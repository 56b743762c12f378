// Rebuilds of a registered table's indexes and those of its derived tables.
#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/maintenance/index_catalogue.h"
#include "tables/maintenance/table_parts.h"
#include "vlm_dbtable_maintenance.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kHasRowIdColumn = 0x1;

class Rebuild
{
public:
  Rebuild(DB_INSTANCE *instance, int32_t mask, const VL_REGINFO &registration)
      : instance_(instance), mask_(mask), registration_(registration), catalogue_(instance)
  {
  }

  int32_t run()
  {
    const std::string owner = db_upper_name(registration_.owner);
    const std::string table = db_upper_name(registration_.table_name);
    int32_t status = all_indexes() ? every_index(owner, table) : row_id_index();
    if (status == 0 && (mask_ & DB_REBUILD_RASTER_TABLES))
      status = raster_tables(owner, table);
    if (status == 0 && (mask_ & DB_REBUILD_LAYER_TABLES))
      status = layer_tables(owner, table);
    if (status == 0 && (mask_ & DB_REBUILD_VERSIONED_TABLES))
      status = versioned_tables(owner);
    if (status == 0 && (mask_ & DB_REBUILD_XML_TABLES))
      status = xml_tables(owner, table);
    return status;
  }

private:
  bool all_indexes() const
  {
    return (mask_ & DB_REBUILD_ALL_INDEXES) != 0;
  }

  // ALTER INDEX ... REBUILD of one qualified index: 0 or -1 with the
  // statement's status as the connection's error code.
  int32_t rebuild(const std::string &index)
  {
    if (!db_is_ddl_object_name(index.c_str()))
      return -66;
    const std::string sql = "ALTER INDEX " + index + " REBUILD COMPUTE STATISTICS NOLOGGING";
    const int32_t status = db_execute_ddlsql(instance_, sql.c_str(), 0, DB_EXEC_DEFAULT);
    if (status == 0)
      return 0;
    VLS_print_vlmerr(instance_->log, 0, "DB_table_rebuild_index (%s) ExImmed Error (%d)\n",
                     index.c_str(), status);
    instance_->error.vlm_error = status;
    return -1;
  }

  int32_t every_index(const std::string &owner, const std::string &table)
  {
    return catalogue_.each(owner.c_str(), table.c_str(),
                           [this](const char *index) { return rebuild(index); });
  }

  int32_t row_id_index()
  {
    if (!(registration_.flags & kHasRowIdColumn))
      return 0;
    char index[DB_QUALIFIED_NAME_SIZE];
    db_make_business_rowid_index_name(registration_.reg_id, registration_.owner, index);
    return rebuild(index);
  }

  int32_t raster_tables(const std::string &owner, const std::string &table)
  {
    int32_t id = 0;
    if (int32_t status = db_table_raster_column_id(instance_, owner, table, &id); status != 0)
      return status;
    const DB_RASTER_TABLE_NAMES names = db_raster_bare_names(id);
    for (const std::string *part : {&names.raster, &names.band, &names.auxiliary, &names.block}) {
      if (int32_t status = every_index(owner, *part); status != 0)
        return status;
    }
    return 0;
  }

  int32_t layer_tables(const std::string &owner, const std::string &table)
  {
    VL_LAYERINFO *layer = nullptr;
    int32_t status = db_table_layer(instance_, owner, table, &layer);
    if (status != 0)
      return status;
    const int32_t id = layer->layer_id;
    const std::string layer_owner = db_upper_name(layer->owner);
    if (!all_indexes()) {
      status = rebuild(layer_owner + ".A" + std::to_string(id) + "_IX1");
      if (status != 0)
        return status;
    }
    status = every_index(layer_owner, "F" + std::to_string(id));
    return status == 0 ? every_index(layer_owner, "S" + std::to_string(id)) : status;
  }

  int32_t versioned_tables(const std::string &owner)
  {
    if (!all_indexes()) {
      if (int32_t status = row_id_index(); status != 0)
        return status;
    }
    const std::string id = std::to_string(registration_.reg_id);
    const int32_t status = every_index(owner, "A" + id);
    return status == 0 ? every_index(owner, "D" + id) : status;
  }

  int32_t xml_tables(const std::string &owner, const std::string &table)
  {
    std::vector<int32_t> ids;
    if (int32_t status = db_table_xml_column_ids(instance_, owner, table, &ids); status != 0)
      return status;
    for (const int32_t id : ids) {
      const std::string n = std::to_string(id);
      if (!all_indexes()) {
        if (int32_t status = rebuild(owner + ".VLM_XMLID_IX" + n); status != 0)
          return status;
      }
      if (int32_t status = every_index(owner, "VLM_XML_DOC" + n); status != 0)
        return status;
      if (int32_t status = every_index(owner, "VLM_XML_IDX" + n); status != 0)
        return status;
    }
    return 0;
  }

  DB_INSTANCE *instance_;
  int32_t mask_;
  const VL_REGINFO &registration_;
  IndexCatalogue catalogue_;
};

} // namespace

extern "C" VL_ERROR_CODE DB_table_rebuild_index(DB_INSTANCE *instance, int32_t mask,
                                                const VL_REGINFO *registration)
{
  try {
    return Rebuild(instance, mask, *registration).run();
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
