#include "prescribed_reload.h"

#include <cstring>
#include <string>

#include "bench_login.h"

namespace bench
{
namespace
{

// Request 75: the layer slots and the times of last change.
constexpr const char *kStampStatements[] = {
    "SELECT MAX(layer_id) FROM VLM.LAYERS",
    "SELECT table_name, time_last_modified FROM   vlm.vlm_tables_modified ",
};
// Request 8: the layer count and the registration count before the scans.
constexpr const char *kCountStatements[] = {
    "SELECT count(*) FROM  VLM.layers",
    "SELECT COUNT(*) FROM VLM.TABLE_REGISTRY",
};
constexpr const char *kRegistryScan =
    "SELECT registration_id,table_name,owner,rowid_column,       description,object_flags,"
    "registration_date,       config_keyword,minimum_id,imv_view_name FROM   VLM.table_registry "
    "ORDER BY registration_id";
constexpr const char *kLayerScan =
    "SELECT layer_id, ly.description, gsize1, gsize2, gsize3, minx, miny, maxx, maxy, minz, minm, "
    "maxz, maxm, eflags, layer_mask, database_name, table_name, owner, spatial_column, cdate, "
    "layer_config, optimal_array_size, stats_date, minimum_id, base_layer_id, falsex, falsey, "
    "xyunits, falsez,zunits, falsem, munits, srtext, ly.srid, object_flags FROM VLM.LAYERS ly, "
    "VLM.spatial_references sr WHERE ly.srid = sr.srid ORDER BY layer_id";

// Runs one round trip and reads every value; the rows it brought.
int32_t round_trip(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    const std::string message = PQerrorMessage(pg);
    PQclear(result);
    fail("prescribed reload: " + message);
  }
  const int32_t rows = PQntuples(result);
  size_t bytes = 0;
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < PQnfields(result); ++column)
      bytes += std::strlen(PQgetvalue(result, row, column));
  PQclear(result);
  if (rows > 0 && bytes == 0)
    fail("prescribed reload: rows without values");
  return rows;
}

// A scan as the worker fetches it: the first batch with the execute, then
// a batch a round trip until one comes short.
int32_t scan(PGconn *pg, const char *name, const char *sql, int32_t batch)
{
  const std::string fetch = "FETCH FORWARD " + std::to_string(batch) + " FROM " + name;
  int32_t got = round_trip(pg, std::string("DECLARE ") + name + " NO SCROLL CURSOR FOR " + sql +
                                   "; " + fetch);
  int32_t rows = got;
  while (got == batch) {
    got = round_trip(pg, fetch);
    rows += got;
  }
  round_trip(pg, std::string("CLOSE ") + name);
  return rows;
}

} // namespace

void prescribed_reload(PGconn *pg, int32_t batch, int32_t expected)
{
  round_trip(pg, "BEGIN");
  for (const char *sql : kStampStatements)
    round_trip(pg, sql);
  for (const char *sql : kCountStatements)
    round_trip(pg, sql);
  scan(pg, "registry_scan", kRegistryScan, batch);
  const int32_t layers = scan(pg, "layer_scan", kLayerScan, batch);
  round_trip(pg, "COMMIT");
  if (layers < expected)
    fail("the prescribed layer scan brought " + std::to_string(layers) + " rows");
}

} // namespace bench
