// The log files of the shapes, rasters and XML documents a state-row
// operation may leave without a row: filled before the rows go, searched for orphans after,
// and deleted whatever happens (the error that stopped the operation is
// kept).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "versions/row_state_tables.h"
#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "xml/maintenance/deleted_documents.h"

class OrphanLogs
{
public:
  OrphanLogs(DB_INSTANCE *instance, const VL_REGINFO *registration, const RowStateTables &tables)
      : instance_(instance), registration_(registration), tables_(tables)
  {
  }
  ~OrphanLogs();
  OrphanLogs(const OrphanLogs &) = delete;
  OrphanLogs &operator=(const OrphanLogs &) = delete;

  // Opens the shape log file on the adds table (layers only; 0 otherwise).
  int32_t open_shapes();
  // Adds the shape ids of the adds rows of the states (a list or, with
  // `lineage`, its bound subquery); notes whether any id came.
  int32_t log_shapes_of_states(const char *states, const struct StateSubquery *lineage);
  // Adds the shape ids of the adds rows that meet the condition.
  int32_t log_shapes_where(const std::string &condition);
  // The raster ids of the adds rows that meet the condition (raster
  // tables only).
  int32_t log_rasters_where(const std::string &condition);
  // Closes the shape log file.
  int32_t close_shapes();
  // The raster ids of the adds rows of the states (raster tables only).
  int32_t log_rasters_of_states(const char *states);
  // The raster ids of base rows that `deleting` states deleted and of adds
  // rows of `adds_states` (raster tables only).
  int32_t log_rasters_by_query(const char *deleting, const char *adds_states);

  // The document ids of the adds rows of the states, of those that meet
  // the condition, and of base rows that `deleting` states deleted with
  // adds rows of `adds_states`, per XML column (XML tables only).
  int32_t log_documents_of_states(const char *states);
  int32_t log_documents_where(const std::string &condition);
  int32_t log_documents_by_query(const char *deleting, const char *adds_states);

  // The shapes (the shape log file opened and closed around them), rasters
  // and documents of the adds rows that meet the condition, stopping at the
  // first failure.
  int32_t log_adds_where(const std::string &condition);

  // Deletes the logged shapes no row refers to (unless none was logged)
  // and the log file: the failure of the log file's close or deletion.
  int32_t clean_up_shapes();
  // Deletes the logged rasters no row holds (unless none was logged) and
  // the log file: the first failure.
  int32_t clean_up_rasters();
  // Deletes the logged documents no row refers to and the log files: the
  // first failure.
  int32_t clean_up_documents();
  // The three clean-ups in turn, stopping at the first failure.
  int32_t clean_up_in_turn();
  // Every clean-up, whatever fails: the first failure.
  int32_t clean_up_every();

  bool has_shapes() const
  {
    return has_shapes_;
  }
  bool has_rasters() const
  {
    return has_rasters_;
  }
  const VL_LOGINFO &shapes() const
  {
    return shapes_;
  }

private:
  DB_INSTANCE *instance_;
  const VL_REGINFO *registration_;
  const RowStateTables &tables_;
  VL_LOGINFO shapes_{};
  VL_LOG shape_descriptor_ = 0;
  VL_LOGINFO rasters_{};
  std::vector<XmlDeletedDocuments> documents_;
  bool has_shapes_ = false, has_rasters_ = false;
  bool shapes_logged_ = true; // false when the shape log file got no id
};
