// The output table of a table locate, with its layer.
#include "schema/geocoding/output_columns.h"

#include "vlm_coordref_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_locator_api.h"
#include "vlm_row.h"
#include "vlm_table_api.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{

constexpr VL_ERROR_CODE column_not_found = -38;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr int32_t layer_initial_features = 1000;
constexpr int32_t layer_average_points = 1;

bool same_name(const char *a, const char *b)
{
  return strncasecmp(a, b, sizeof(VL_COLUMN_DEF::column_name)) == 0;
}

// The locator's shape column as a layer of `out_table`.
VL_ERROR_CODE create_layer(VL_CONNECTION *connection, VL_LOCATORINFO *locator,
                           const char *out_table, const char *shape_column,
                           const char *config_keyword)
{
  VL_COORDREF *coordref = nullptr;
  if (const VL_ERROR_CODE status = VL_coordref_create(&coordref); status != 0)
    return status;
  const std::unique_ptr<VL_COORDREF, void (*)(VL_COORDREF *)> held_coordref(coordref,
                                                                            VL_coordref_free);
  int32_t shape_types = 0, is_3D = 0, is_measured = 0;
  if (const VL_ERROR_CODE status = VL_locator_describe_shape(connection, locator, &shape_types,
                                                             coordref, &is_3D, &is_measured);
      status != 0)
    return status;
  VL_ENVELOPE extent{};
  if (const VL_ERROR_CODE status = VL_coordref_get_xy_envelope(coordref, &extent); status != 0)
    return status;
  VL_LAYERINFO *layer = nullptr;
  if (const VL_ERROR_CODE status = VL_layerinfo_create(coordref, &layer); status != 0)
    return status;
  const std::unique_ptr<VL_LAYERINFO, void (*)(VL_LAYERINFO *)> held_layer(layer,
                                                                           VL_layerinfo_free);
  VL_ERROR_CODE status = VL_layerinfo_set_shape_types(layer, shape_types);
  if (status == 0)
    status = VL_layerinfo_set_3D(layer, is_3D);
  if (status == 0)
    status = VL_layerinfo_set_measured(layer, is_measured);
  if (status == 0)
    status = VL_layerinfo_set_spatial_column(layer, out_table, shape_column);
  if (status == 0 && config_keyword != nullptr)
    status = VL_layerinfo_set_creation_keyword(layer, config_keyword);
  if (status == 0)
    status = VL_layerinfo_set_grid_sizes(layer, (extent.maxy - extent.miny) / 10, 0, 0);
  if (status == 0)
    status = VL_layer_create(connection, layer, layer_initial_features, layer_average_points);
  return status;
}

} // namespace

namespace output_columns
{

void make_unique(std::vector<VL_COLUMN_DEF> &columns)
{
  int32_t renames = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t j = 1; j < columns.size(); ++j)
      for (size_t i = 0; i < j; ++i) {
        char *name = columns[j].column_name;
        if (!same_name(name, columns[i].column_name))
          continue;
        char suffix[16];
        const int suffix_length = std::snprintf(suffix, sizeof suffix, "_%d", renames++);
        size_t at = strnlen(name, longest_name);
        if (at + suffix_length > longest_name)
          at = longest_name - suffix_length;
        std::memcpy(name + at, suffix, suffix_length + 1);
        changed = true;
      }
  }
}

VL_ERROR_CODE create_output_table(VL_CONNECTION *connection, VL_LOCATORINFO *locator,
                                  const char *in_table, const char *out_table, int32_t num_keys,
                                  char **keys, const char *config_keyword)
{
  if (num_keys < 0 || (num_keys > 0 && keys == nullptr))
    return invalid_value;
  int16_t output_count = 0, input_count = 0;
  VL_COLUMN_DEF *output = nullptr, *input = nullptr;
  if (const VL_ERROR_CODE status =
          VL_locator_describe_output(connection, locator, &output_count, &output);
      status != 0)
    return status;
  const std::unique_ptr<VL_COLUMN_DEF, void (*)(VL_COLUMN_DEF *)> held_output(
      output, VL_locator_free_descriptions);
  if (const VL_ERROR_CODE status = VL_table_describe(connection, in_table, &input_count, &input);
      status != 0)
    return status;
  const std::unique_ptr<VL_COLUMN_DEF, void (*)(VL_COLUMN_DEF *)> held_input(
      input, VL_table_free_descriptions);

  std::vector<VL_COLUMN_DEF> columns;
  for (int32_t k = 0; k < num_keys; ++k) {
    const VL_COLUMN_DEF *found = nullptr;
    for (int16_t i = 0; i < input_count && found == nullptr; ++i)
      if (keys[k] != nullptr && same_name(input[i].column_name, keys[k]))
        found = &input[i];
    if (found == nullptr)
      return column_not_found;
    columns.push_back(*found);
  }
  // A locator measures numbers in bytes, a table in digits: numeric
  // outputs take the DBMS's own width.
  for (int16_t i = 0; i < output_count; ++i) {
    VL_COLUMN_DEF column = output[i];
    if (column.vlm_type >= VL_INT16_TYPE && column.vlm_type <= VL_FLOAT64_TYPE) {
      column.size = 0;
      column.decimal_digits = 0;
    }
    columns.push_back(column);
  }
  make_unique(columns);

  std::vector<std::string> names;
  for (size_t i = static_cast<size_t>(num_keys); i < columns.size(); ++i)
    names.emplace_back(columns[i].column_name, strnlen(columns[i].column_name, longest_name));
  std::string shape_column;
  for (size_t i = columns.size(); i-- > 0;)
    if (columns[i].vlm_type == VL_SHAPE_TYPE) {
      shape_column = names[i - num_keys];
      columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (const VL_ERROR_CODE status =
          VL_table_create(connection, out_table, static_cast<int16_t>(columns.size()),
                          columns.data(), config_keyword);
      status != 0)
    return status;
  std::vector<char *> values;
  for (std::string &name : names)
    values.push_back(name.data());
  if (!values.empty())
    if (const VL_ERROR_CODE status = VL_locatorinfo_set_property(
            locator, "OutColumns", static_cast<int32_t>(values.size()), values.data());
        status != 0)
      return status;
  if (shape_column.empty())
    return 0;
  return create_layer(connection, locator, out_table, shape_column.c_str(), config_keyword);
}

} // namespace output_columns
