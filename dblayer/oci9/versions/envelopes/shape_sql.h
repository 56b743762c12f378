// The statements that read a layer's feature table over the rows a
// client's construct selects: the extent statement and the statement of
// the layer's shape statistics. Both join the feature table (aliased by the
// spatial column) to the construct's tables, versioned tables read through
// their state views, and restrict the rows to a log file's ids through the
// LF_ subquery.
#pragma once

#include <stdint.h>

#include <string>

#include "core/state_filter.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"

enum class DbShapeSqlForm {
  EXTENT,      // MIN/MAX of the six extent columns (the geometries of SDO layers with a log)
  LAYER_STATS, // the nine columns the shape statistics read
};

struct DbShapeSql {
  std::string text;
  bool has_where = false;
};

// Builds the statement. The construct may be null (no tables, no clause);
// its tables must be names ([owner.]table) and its clause one clause, else
// -42 and nothing built. A log sets the connection's pending ":lf_data_id"
// when its condition binds it. The extent form writes its FROM list and
// statement to the connection's error log. 0; -42; -12; the failure of a
// versioned read.
int32_t db_make_shape_sql(DB_INSTANCE *instance, DbShapeSqlForm form, const VL_LAYERINFO *layer,
                          const VL_SQL_CONSTRUCT *construct, StateFilter *filter,
                          const VL_LOGINFO *log, const VL_REGINFO *registration, DbShapeSql *sql);

// Restricts the statement to the listed features: " where " or " and ",
// then " <column>.fid in (<ids>)".
void db_append_fid_list(DbShapeSql *sql, const char *spatial_column, const int32_t *ids,
                        int32_t count);

// True when the filter reads tables in a state.
bool db_filter_is_versioned(const StateFilter *filter);
// True when the log restricts rows through the LF_ subquery: it is not the
// log of one of the filter's versioned tables (whose views restrict
// themselves).
bool db_log_restricts_rows(const StateFilter *filter, const VL_LOGINFO *log);
