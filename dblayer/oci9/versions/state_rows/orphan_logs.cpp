#include "versions/state_rows/orphan_logs.h"

#include "core/instance.h"
#include "gk_coordref.h"
#include "logfiles/query_fills.h"
#include "tables/rasters/raster_logfiles.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblog.h"
#include "vlm_dbraster_columns.h"

OrphanLogs::~OrphanLogs()
{
  const VL_ERROR kept = instance_->error;
  if (shape_descriptor_ != 0)
    DB_log_close(instance_, shape_descriptor_);
  if (has_shapes_)
    DB_log_delete(instance_, shapes_.logfile_name);
  if (has_rasters_)
    DB_log_delete(instance_, rasters_.logfile_name);
  db_xml_delete_deleted_logfiles(instance_, &documents_);
  instance_->error = kept;
}

int32_t OrphanLogs::open_shapes()
{
  if (!(registration_->flags & VL_REG_LAYER))
    return 0;
  if (int32_t status = db_shape_logfile_open(instance_, registration_, tables_.adds, &shapes_,
                                             &shape_descriptor_);
      status != 0) {
    return status;
  }
  has_shapes_ = true;
  return 0;
}

int32_t OrphanLogs::log_shapes_of_states(const char *states, const StateSubquery *lineage)
{
  if (!has_shapes_)
    return 0;
  if (int32_t status =
          db_shape_logfile_add_state_ids(instance_, shapes_, shape_descriptor_, states, lineage);
      status != 0) {
    return status;
  }
  shapes_logged_ = instance_->rows_processed != 0;
  return 0;
}

int32_t OrphanLogs::log_shapes_where(const std::string &condition)
{
  if (!has_shapes_)
    return 0;
  const char *column = db_shape_logfile_id_column(shapes_);
  const std::string filter = std::string(column) + " IS NOT NULL AND (" + condition + ")";
  if (int32_t status = db_log_add_user_ids_by_query(instance_, shape_descriptor_, column, nullptr,
                                                    shapes_.table_name, filter.c_str());
      status != 0) {
    return status;
  }
  shapes_logged_ = instance_->rows_processed != 0;
  return 0;
}

int32_t OrphanLogs::log_rasters_where(const std::string &condition)
{
  if (!(registration_->flags & VL_REG_RASTER))
    return 0;
  if (int32_t status = db_raster_create_deleted_logfile_where(
          instance_, registration_, tables_.adds, condition.c_str(), &rasters_);
      status != 0) {
    return status;
  }
  has_rasters_ = true;
  return 0;
}

int32_t OrphanLogs::close_shapes()
{
  if (shape_descriptor_ == 0)
    return 0;
  const int32_t status = DB_log_close(instance_, shape_descriptor_);
  shape_descriptor_ = 0;
  return status;
}

int32_t OrphanLogs::log_rasters_of_states(const char *states)
{
  if (!(registration_->flags & VL_REG_RASTER))
    return 0;
  if (int32_t status = db_raster_create_deleted_logfile_by_state(instance_, registration_,
                                                                 tables_.adds, states, &rasters_);
      status != 0) {
    return status;
  }
  has_rasters_ = true;
  return 0;
}

int32_t OrphanLogs::log_rasters_by_query(const char *deleting, const char *adds_states)
{
  if (!(registration_->flags & VL_REG_RASTER))
    return 0;
  if (int32_t status = db_raster_create_deleted_logfile_by_query(instance_, registration_,
                                                                 tables_.adds, tables_.deletes,
                                                                 deleting, adds_states, &rasters_);
      status != 0) {
    return status;
  }
  has_rasters_ = true;
  return 0;
}

int32_t OrphanLogs::clean_up_shapes()
{
  if (!has_shapes_)
    return 0;
  if (int32_t status = close_shapes(); status != 0)
    return status;
  // A shape left behind costs room, never data: the operation goes on.
  if (shapes_logged_)
    db_layer_delete_orphan_shapes(instance_, &tables_.layer, registration_, &shapes_);
  has_shapes_ = false;
  return DB_log_delete(instance_, shapes_.logfile_name);
}

int32_t OrphanLogs::clean_up_rasters()
{
  if (!has_rasters_)
    return 0;
  VL_RASCOLINFO raster_column{};
  int32_t status = DB_rastercolumn_get_info_by_name(instance_, nullptr, tables_.business, nullptr,
                                                    instance_->user_name, &raster_column);
  if (raster_column.coordref)
    GkCoordRefFree(raster_column.coordref);
  if (status == 0) {
    status = db_rastercolumn_delete_orphan_rasters_by_log(instance_, registration_, &raster_column,
                                                          &rasters_);
  }
  if (status != 0)
    return status;
  has_rasters_ = false;
  return DB_log_delete(instance_, rasters_.logfile_name);
}

int32_t OrphanLogs::log_documents_of_states(const char *states)
{
  if (!(registration_->flags & VL_REG_XML))
    return 0;
  return db_xml_create_deleted_logfiles_by_state(instance_, registration_, tables_.adds, states,
                                                 &documents_);
}

int32_t OrphanLogs::log_documents_where(const std::string &condition)
{
  if (!(registration_->flags & VL_REG_XML))
    return 0;
  return db_xml_create_deleted_logfiles_by_sql(instance_, registration_, tables_.adds,
                                               condition.c_str(), &documents_);
}

int32_t OrphanLogs::log_documents_by_query(const char *deleting, const char *adds_states)
{
  if (!(registration_->flags & VL_REG_XML))
    return 0;
  return db_xml_create_deleted_logfiles_by_query(
      instance_, registration_, tables_.adds, tables_.deletes, deleting, adds_states, &documents_);
}

int32_t OrphanLogs::clean_up_documents()
{
  if (documents_.empty())
    return 0;
  const int32_t status = db_xml_delete_orphan_docs_by_log(instance_, registration_, documents_);
  const int32_t deleted = db_xml_delete_deleted_logfiles(instance_, &documents_);
  return status != 0 ? status : deleted;
}

int32_t OrphanLogs::log_adds_where(const std::string &condition)
{
  int32_t status = open_shapes();
  if (status == 0)
    status = log_shapes_where(condition);
  if (status == 0)
    status = close_shapes();
  if (status == 0)
    status = log_rasters_where(condition);
  if (status == 0)
    status = log_documents_where(condition);
  return status;
}

int32_t OrphanLogs::clean_up_in_turn()
{
  int32_t status = clean_up_shapes();
  if (status == 0)
    status = clean_up_rasters();
  if (status == 0)
    status = clean_up_documents();
  return status;
}

int32_t OrphanLogs::clean_up_every()
{
  const int32_t shapes = clean_up_shapes();
  const int32_t rasters = clean_up_rasters();
  const int32_t documents = clean_up_documents();
  return shapes != 0 ? shapes : rasters != 0 ? rasters : documents;
}
