// Layer and log file extents computed over the rows a client's construct
// selects, its condition checked to be one condition.
#include <string>

#include "core/where_clause.h"
#include "schema/layers.h"
#include "schema/log_files.h"
#include "schema/schema_errors.h"
#include "versions/envelopes/layer_envelopes.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"
#include "vlm_dbtrans.h"

namespace
{
constexpr VL_ERROR_CODE kInvalidParameter = -66;
constexpr double kEmptyMinimum = 9.999e35;

// The client's construct with its condition, when it has one, as one
// parenthesised condition; false for a condition that is more than one.
bool one_condition(const VL_SQL_CONSTRUCT *construct, VL_SQL_CONSTRUCT *checked,
                   std::string *condition)
{
  *checked = construct ? *construct : VL_SQL_CONSTRUCT{};
  const char *where = db_leftjust_where_clause(checked->where);
  if (!where) {
    checked->where = nullptr;
    return true;
  }
  if (!db_is_one_clause(where))
    return false;
  *condition = "(" + std::string(where) + ")";
  checked->where = condition->data();
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE layer_calculate_envelope(Server_Connection *conn, const char *table,
                                                  const char *column, int32_t use_index,
                                                  VL_SQL_CONSTRUCT *construct,
                                                  VL_ENVELOPE *envelope, double *lowest_z,
                                                  double *highest_z)
{
  *lowest_z = kEmptyMinimum;
  *highest_z = -kEmptyMinimum;
  VL_SQL_CONSTRUCT checked{};
  std::string condition;
  if (!one_condition(construct, &checked, &condition))
    return kInvalidParameter;
  VL_ERROR_CODE status = DB_trans_def_start(conn->dbms);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  VL_LAYERINFO *layer = nullptr;
  status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column,
                                           conn->converted_user_name, &layer);
  if (status == 0) {
    status = DB_layer_calculate_envelope(conn->dbms, layer, &checked, nullptr, use_index, envelope,
                                         lowest_z, highest_z);
    if (status != 0)
      schema_copy_dbms_error(conn);
  }
  DB_trans_def_commit(conn->dbms);
  return status;
}

extern "C" VL_ERROR_CODE log_calculate_envelope(Server_Connection *conn, const char *name,
                                                const VL_SQL_CONSTRUCT *construct,
                                                VL_ENVELOPE *envelope, double *lowest_z,
                                                double *highest_z)
{
  *envelope = VL_ENVELOPE{};
  *lowest_z = kEmptyMinimum;
  *highest_z = -kEmptyMinimum;
  VL_SQL_CONSTRUCT checked{};
  std::string condition;
  if (!one_condition(construct, &checked, &condition))
    return kInvalidParameter;
  VL_ERROR_CODE status = DB_trans_def_start(conn->dbms);
  VL_LOGINFO loginfo{};
  if (status == 0)
    status = DB_log_get_by_name(conn->dbms, name, &loginfo);
  VL_LAYERINFO *layer = nullptr;
  if (status == 0 && (loginfo.flags & DB_LOG_LAYER_TARGET))
    status = DB_layer_get_info(conn->dbms, nullptr, DB_LOG_LAYER_ID(&loginfo), &layer);
  else if (status == 0)
    status =
        DB_layer_get_info_by_table_name(conn->dbms, nullptr, loginfo.table_name,
                                        loginfo.spatial_column, conn->converted_user_name, &layer);
  if (status == 0)
    status = DB_envelope_get_by_logfile(conn->dbms, layer, &loginfo, &checked, nullptr, envelope,
                                        lowest_z, highest_z);
  if (status != 0)
    schema_copy_dbms_error(conn);
  DB_trans_def_commit(conn->dbms);
  return status;
}
