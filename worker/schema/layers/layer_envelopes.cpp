// Layer extents computed over the rows a client's construct selects.
#include <string>

#include "layers/layer_envelopes.h"
#include "schema/layers.h"
#include "schema/schema_errors.h"
#include "versions/where_clause.h"
#include "vlm_dblayers.h"
#include "vlm_dbtrans.h"

namespace
{
constexpr VL_ERROR_CODE kInvalidParameter = -66;
constexpr double kEmptyMinimum = 9.999e35;
} // namespace

extern "C" VL_ERROR_CODE layer_calculate_envelope(Server_Connection *conn, const char *table,
                                                  const char *column, int32_t use_index,
                                                  VL_SQL_CONSTRUCT *construct,
                                                  VL_ENVELOPE *envelope, double *lowest_z,
                                                  double *highest_z)
{
  *lowest_z = kEmptyMinimum;
  *highest_z = -kEmptyMinimum;
  // The client's condition goes in as one parenthesised condition.
  VL_SQL_CONSTRUCT checked = construct ? *construct : VL_SQL_CONSTRUCT{};
  std::string condition;
  if (const char *where = db_leftjust_where_clause(checked.where); where) {
    if (!db_is_one_clause(where))
      return kInvalidParameter;
    condition = "(" + std::string(where) + ")";
    checked.where = condition.data();
  } else {
    checked.where = nullptr;
  }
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
