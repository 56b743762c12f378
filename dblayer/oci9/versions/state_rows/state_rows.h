// What the set-based state-row algorithms share: one DML or PL/SQL text
// executed with the mapping of its Oracle error (layers/dml_statement.h),
// log files of the shape ids of a state list's rows and log files of given
// row ids; the removal of shapes no row refers to any more comes with them.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "layers/dml_statement.h"
#include "layers/verify/orphan_shapes.h"
#include "vlm_dbversions.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"

// Makes and opens a temporary log file of the shape ids of `target_table`
// (the registration's adds table, say): row ids (table target) when the
// layer keeps its shapes in an SDO_GEOMETRY column of the table, else the
// layer's spatial column (layer target). 0; the layer look-up's or the
// open's failure.
int32_t db_shape_logfile_open(DB_INSTANCE *instance, const VL_REGINFO *registration,
                              const char *target_table, VL_LOGINFO *logfile, VL_LOG *descriptor);
// Adds to the open log file the shape ids of the target table's rows whose
// state is in `states` (a list of ids or a subquery) and whose shape column
// is not null. With `lineage`, the states are its subquery, bound through
// ":low_id3", ":high_id3" and ":lineage_name3". 0; -12; -66 for a column or
// table that is not an identifier; the fill's failure.
int32_t db_shape_logfile_add_state_ids(DB_INSTANCE *instance, const VL_LOGINFO &logfile,
                                       VL_LOG descriptor, const char *states,
                                       const StateSubquery *lineage);
// A closed temporary log file of the business table's row ids that holds
// the given ids; the caller deletes it by the record's name. A failure
// leaves no log file.
int32_t db_registered_table_make_id_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                            const int32_t *row_ids, int32_t count,
                                            VL_LOGINFO *logfile);

// The column whose ids a shape log file holds: the row-id column for a
// table target (shapes in an SDO_GEOMETRY column), else the spatial column.
const char *db_shape_logfile_id_column(const VL_LOGINFO &logfile);
