// Qualified table and column names through the database environment, and
// the geocode folder of a locator's properties.
#include "Src/korageo_library.h"

#include "korageo.h"
#include "korageo_routines.h"
#include "le_env.h"
#include "le_property.h"
#include "vlm_table_api.h"

#include <cstring>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/TableNames";

} // namespace

extern "C" {

int32_t table_parse_qualified_name(IDBEnv *environment, const char *name, char *database,
                                   char *owner, char *table, char *column, int32_t is_column)
{
  if (environment == nullptr)
    return -65;
  const int32_t status = environment->vtbl->table_parse_qualified_name(
      environment, name, database, owner, table, column, is_column);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "table_parse_qualified_name", status);
  return 0;
}

int32_t table_make_qualified_name(IDBEnv *environment, const char *database, const char *owner,
                                  const char *table, const char *column, char *name)
{
  if (environment == nullptr)
    return -65;
  const int32_t status = environment->vtbl->table_make_qualified_name(environment, database, owner,
                                                                      table, column, name);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "table_make_qualified_name", status);
  return 0;
}

int32_t simple_column_name(IDBEnv *environment, const char *qualified, char *column)
{
  char database[VL_QUALIFIED_PART_SIZE];
  char owner[VL_QUALIFIED_PART_SIZE];
  char table[VL_QUALIFIED_TABLE_SIZE];
  return table_parse_qualified_name(environment, qualified, database, owner, table, column, 1);
}

int32_t simple_table_name(IDBEnv *environment, const char *qualified, char *table)
{
  char database[VL_QUALIFIED_PART_SIZE];
  char owner[VL_QUALIFIED_PART_SIZE];
  char column[VL_QUALIFIED_PART_SIZE];
  return table_parse_qualified_name(environment, qualified, database, owner, table, column, 0);
}

int32_t table_name(IDBEnv *environment, const char *qualified_column, char *table)
{
  char database[VL_QUALIFIED_PART_SIZE];
  char owner[VL_QUALIFIED_PART_SIZE];
  char bare_table[VL_QUALIFIED_TABLE_SIZE];
  char column[VL_QUALIFIED_PART_SIZE];
  const int32_t status = table_parse_qualified_name(environment, qualified_column, database, owner,
                                                    bare_table, column, 1);
  if (status != 0)
    return status;
  return table_make_qualified_name(environment, database, owner, bare_table, "", table);
}

int32_t remove_dot_column(const char *name, char *out)
{
  if (name == nullptr || out == nullptr)
    return -65;
  const char *dot = std::strrchr(name, '.');
  if (dot == nullptr) {
    out[0] = '\0';
    return -1;
  }
  std::memmove(out, name, static_cast<std::size_t>(dot - name));
  out[dot - name] = '\0';
  return 0;
}

int32_t get_geocode_path_by_property(int32_t num_properties, LE_PROPERTY **properties, char *out,
                                     int32_t size)
{
  if (out == nullptr || size < 1)
    return -65;
  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(num_properties, properties, "GeocodePath", value) != 0)
    return GetGeocodePath("VLMHOME", out, size);
  return expand_environment_variables(value, out, size);
}

} // extern "C"
