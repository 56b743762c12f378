// The layer record's fields: identity, texts, dates, sizes, extents, grid
// sizes and spatial index, and the qualified table name with its column.
#include "records/text_fields.h"
#include "schema/layers/layerinfo_checks.h"
#include "vlm_spatial_index.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

using namespace layerinfo;

namespace
{

constexpr VL_ERROR_CODE invalid_keyword = -87;
constexpr VL_ERROR_CODE invalid_index_kind = -318;
constexpr VL_ERROR_CODE invalid_spatial_column = -161;

// Stores `text` in the field when it fits with its NUL: 0, or `too_long`.
template <size_t N>
VL_ERROR_CODE copy_in(char (&field)[N], const char *text, VL_ERROR_CODE too_long)
{
  return text_fields::copy_in(field, text) ? 0 : too_long;
}

// Seconds since 1970 as local time; all zero for a time never set.
void local_time(int32_t seconds, struct tm *out)
{
  *out = {};
  if (seconds < 1)
    return;
  const time_t value = seconds;
  localtime_r(&value, out);
}

// The grid rule: a grid index is checked against the coordinate
// reference, the other kinds' first values pass, anything else is -318.
VL_ERROR_CODE store_grid_sizes(VL_LAYERINFO *layer, double g1, double g2, double g3)
{
  if (g1 > 0) {
    if (const VL_ERROR_CODE status = VLS_verify_grid_sizes(layer->coordref, g1, g2, g3);
        status != 0)
      return status;
  } else if (!(g1 == 0 || g1 == -1 || g1 == -2 || g1 == -3 || g1 == -4)) {
    return invalid_index_kind;
  }
  layer->grid_sizes[0] = g1;
  layer->grid_sizes[1] = g2;
  layer->grid_sizes[2] = g3;
  return 0;
}

// A range is stored when max is not below min; otherwise it becomes empty.
void store_range(double &low, double &high, double min, double max)
{
  if (max >= min) {
    low = min;
    high = max;
  } else {
    low = VL_EMPTY_EXTENT;
    high = -VL_EMPTY_EXTENT;
  }
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_layerinfo_get_id_API(const VL_LAYERINFO *layer, int32_t *layer_id)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (layer_id == nullptr)
    return invalid_pointer;
  *layer_id = layer->layer_id;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_access_API(const VL_LAYERINFO *layer, int32_t *privileges)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (privileges == nullptr)
    return invalid_pointer;
  *privileges = layer->privileges;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_description_API(const VL_LAYERINFO *layer, char *description)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (description == nullptr)
    return invalid_pointer;
  text_fields::copy_out(description, layer->description);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_description_API(VL_LAYERINFO *layer, const char *description)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (description == nullptr)
    return invalid_pointer;
  return copy_in(layer->description, description, invalid_value);
}

VL_ERROR_CODE VL_layerinfo_get_creation_keyword_API(const VL_LAYERINFO *layer, char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (config_keyword == nullptr)
    return invalid_pointer;
  text_fields::copy_out(config_keyword, layer->layer_config);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_creation_keyword_API(VL_LAYERINFO *layer, const char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (config_keyword == nullptr)
    return invalid_pointer;
  return copy_in(layer->layer_config, config_keyword, invalid_keyword);
}

VL_ERROR_CODE VL_layerinfo_get_creation_date_API(const VL_LAYERINFO *layer, struct tm *date)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (date == nullptr)
    return invalid_pointer;
  local_time(layer->cdate, date);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_array_size_API(const VL_LAYERINFO *layer,
                                              int32_t *optimal_array_size,
                                              struct tm *last_calculated_date)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (optimal_array_size == nullptr || last_calculated_date == nullptr)
    return invalid_pointer;
  *optimal_array_size = layer->optimal_array_size;
  local_time(layer->stats_date, last_calculated_date);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_array_size_API(VL_LAYERINFO *layer, int32_t optimal_array_size)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (optimal_array_size < 0)
    return invalid_value;
  layer->optimal_array_size = optimal_array_size;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_envelope_API(const VL_LAYERINFO *layer, VL_ENVELOPE *envelope)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (envelope == nullptr)
    return invalid_pointer;
  *envelope = layer->envelope;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_envelope_API(VL_LAYERINFO *layer, const VL_ENVELOPE *envelope)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (envelope == nullptr)
    return invalid_pointer;
  layer->envelope = *envelope;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_Zrange_API(const VL_LAYERINFO *layer, LFLOAT *zmin, LFLOAT *zmax)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (zmin == nullptr || zmax == nullptr)
    return invalid_pointer;
  *zmin = layer->zm_extent.minz;
  *zmax = layer->zm_extent.maxz;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_Zrange_API(VL_LAYERINFO *layer, LFLOAT zmin, LFLOAT zmax)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  store_range(layer->zm_extent.minz, layer->zm_extent.maxz, zmin, zmax);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_Mrange_API(const VL_LAYERINFO *layer, LFLOAT *mmin, LFLOAT *mmax)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (mmin == nullptr || mmax == nullptr)
    return invalid_pointer;
  *mmin = layer->zm_extent.minm;
  *mmax = layer->zm_extent.maxm;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_Mrange_API(VL_LAYERINFO *layer, LFLOAT mmin, LFLOAT mmax)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  store_range(layer->zm_extent.minm, layer->zm_extent.maxm, mmin, mmax);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_grid_sizes_API(const VL_LAYERINFO *layer, LFLOAT *grid_size,
                                              LFLOAT *grid_size2, LFLOAT *grid_size3)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (grid_size == nullptr || grid_size2 == nullptr || grid_size3 == nullptr)
    return invalid_pointer;
  *grid_size = layer->grid_sizes[0];
  *grid_size2 = layer->grid_sizes[1];
  *grid_size3 = layer->grid_sizes[2];
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_grid_sizes_API(VL_LAYERINFO *layer, LFLOAT grid_size,
                                              LFLOAT grid_size2, LFLOAT grid_size3)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  return store_grid_sizes(layer, grid_size, grid_size2, grid_size3);
}

VL_ERROR_CODE VL_layerinfo_get_spatial_index_API(const VL_LAYERINFO *layer, int32_t *kind,
                                                 LFLOAT *p1, LFLOAT *p2, LFLOAT *p3)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  return VLS_layerinfo_get_spatial_index(layer, kind, p1, p2, p3, 0);
}

VL_ERROR_CODE VL_layerinfo_set_spatial_index_API(VL_LAYERINFO *layer, int32_t kind, LFLOAT p1,
                                                 LFLOAT p2, LFLOAT p3)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  double g1 = 0, g2 = 0, g3 = 0;
  if (const VL_ERROR_CODE status =
          VLS_spatial_index_params_to_array(kind, p1, p2, p3, &g1, &g2, &g3);
      status != 0)
    return status;
  return store_grid_sizes(layer, g1, g2, g3);
}

int32_t VL_layerinfo_has_spatial_index_API(const VL_LAYERINFO *layer)
{
  return usable(layer) == 0 && (layer->eflags & VL_LAYER_NO_SPATIAL_INDEX) == 0 ? 1 : 0;
}

VL_ERROR_CODE VL_layerinfo_get_minimum_id_API(const VL_LAYERINFO *layer, uint32_t *minimum_id)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (minimum_id == nullptr)
    return invalid_pointer;
  *minimum_id = layer->minimum_id;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_minimum_id_API(VL_LAYERINFO *layer, uint32_t minimum_id)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (minimum_id == 0)
    return invalid_value;
  layer->minimum_id = minimum_id;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_spatial_column_API(const VL_LAYERINFO *layer, char *table,
                                                  char *column)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (table == nullptr || column == nullptr)
    return invalid_pointer;
  std::string name;
  const std::string database(layer->database, strnlen(layer->database, sizeof layer->database));
  const std::string owner(layer->owner, strnlen(layer->owner, sizeof layer->owner));
  if (!database.empty() && database[0] == ' ')
    name = database.substr(1) + ":";
  else if (!database.empty())
    name = database + ".";
  if (!owner.empty() && owner[0] != ' ')
    name += owner + ".";
  name.append(layer->table, strnlen(layer->table, sizeof layer->table));
  std::memcpy(table, name.c_str(), name.size() + 1);
  text_fields::copy_out(column, layer->spatial_column);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_spatial_column_API(VL_LAYERINFO *layer, const char *table,
                                                  const char *column)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (table == nullptr || column == nullptr)
    return invalid_pointer;
  const size_t table_length = strnlen(table, sizeof layer->table);
  const size_t column_length = strnlen(column, sizeof layer->spatial_column);
  if (table_length == 0 || column_length == 0 || table_length >= sizeof layer->table ||
      column_length >= sizeof layer->spatial_column)
    return invalid_value;
  if (strcasecmp(table, column) == 0)
    return invalid_spatial_column;
  copy_in(layer->table, table, invalid_value);
  copy_in(layer->spatial_column, column, invalid_value);
  return 0;
}

} // extern "C"
