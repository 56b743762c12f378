// Log files of raster ids: those a versioned delete is about to release,
// and the removal of the rasters among them that no row holds any more.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

// A new temporary log file (closed; the record filled, its name made by
// DB_log_make_name) of the raster ids that the adds rows of state_id hold
// whose row ids are in `rows` (a log file of row ids). The table's only
// raster column is used (-247 with two). A failure deletes the new log
// file and keeps the error that caused it.
int32_t db_raster_create_deleted_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                         const char *target_table, const VL_LOGINFO *rows,
                                         int32_t state_id, VL_LOGINFO *logfile);
// The same, of the raster ids held by adds rows of the states listed
// ("1,2,3": integers only, else -66).
int32_t db_raster_create_deleted_logfile_by_state(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration,
                                                  const char *target_table, const char *states,
                                                  VL_LOGINFO *logfile);
// The same, of the raster ids of base rows that deleting_states delete and
// of adds rows of adds_states; both lists are required (-1).
int32_t db_raster_create_deleted_logfile_by_query(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration,
                                                  const char *adds_table,
                                                  const char *deletes_table,
                                                  const char *deleting_states,
                                                  const char *adds_states, VL_LOGINFO *logfile);
// The same, of the raster ids of the target table's rows that meet the
// caller's condition (SQL this code writes, not outside input).
int32_t db_raster_create_deleted_logfile_where(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration,
                                               const char *target_table, const char *condition,
                                               VL_LOGINFO *logfile);

// Deletes the rasters of the log file that neither the business table nor
// its adds table holds, each committed. 0 or the first failure.
int32_t db_rastercolumn_delete_orphan_rasters_by_log(DB_INSTANCE *instance,
                                                     const VL_REGINFO *registration,
                                                     const VL_RASCOLINFO *raster_column,
                                                     const VL_LOGINFO *logfile);
