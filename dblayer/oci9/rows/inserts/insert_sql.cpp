#include "rows/inserts/insert_sql.h"

#include "core/oci_lobs.h"

namespace
{

constexpr const char *kCompanions[] = {"VL_ANNO_CAD_DATA", "VL_ANNO_TEXT"};
constexpr const char *kPointGeometry = "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL)";
constexpr const char *kGeometry = "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1)";

int32_t type_of(const DB_INSERT_TEXT_PARTS &parts, int32_t k)
{
  return parts.oracle_types ? parts.oracle_types[k] : 0;
}

} // namespace

DB_INSERT_TEXT db_build_insert_sql(const DB_INSERT_TEXT_PARTS &parts)
{
  DB_INSERT_TEXT out;
  std::string &sql = out.sql;
  int32_t long_raw = -1;
  bool lobs = parts.companion_count > 0;
  for (int32_t k = 0; k < parts.column_count; ++k) {
    const int32_t type = type_of(parts, k);
    if (type == DB_ORACLE_LONG_RAW && long_raw < 0)
      long_raw = k;
    lobs = lobs || type == DB_ORACLE_CLOB || type == DB_ORACLE_BLOB;
  }

  sql = "INSERT INTO ";
  sql += parts.table;
  sql += " ";
  sql += parts.alias ? std::string(" ") + parts.alias + " (" : std::string(" (");
  // Separators go only between names, so that a LONG RAW column inserted
  // alone still makes a valid list.
  bool written = false;
  for (int32_t k = 0; k < parts.column_count; ++k) {
    if (k == long_raw)
      continue;
    sql += written ? ", " : " ";
    sql += parts.columns[k];
    sql += " ";
    written = true;
  }
  if (written)
    sql.pop_back();
  for (int32_t c = 0; c < parts.companion_count; ++c) {
    sql += written ? "," : "";
    sql += kCompanions[c];
    written = true;
  }
  if (parts.under_state) {
    sql += written ? ", VLM_STATE_ID" : "VLM_STATE_ID";
    written = true;
  }
  if (long_raw >= 0) {
    sql += written ? "," : "";
    sql += parts.columns[long_raw];
  }

  sql += ") VALUES (";
  const int32_t positions = parts.column_count + parts.companion_count;
  int32_t bind = 0;
  written = false;
  for (int32_t p = 0; p < positions; ++p) {
    if (p == long_raw)
      continue;
    ++bind;
    if (written)
      sql += ",";
    written = true;
    if (p == parts.sdo_column) {
      out.point_form = parts.points_only;
      sql += parts.points_only ? kPointGeometry : kGeometry;
    } else {
      sql += " :a" + std::to_string(bind);
    }
  }
  if (parts.under_state) {
    sql += written ? ", :s1" : " :s1";
    written = true;
  }
  if (long_raw >= 0) {
    out.long_raw_bind = positions;
    sql += (written ? " ,:a" : " :a") + std::to_string(positions);
  }
  sql += ")";
  if (lobs) {
    sql += " RETURNING ROWID INTO :row_id";
    out.returns_rowid = true;
  }
  return out;
}
