// What a locator gives and takes, asked of the plug-in: its output
// columns, its inputs and the kind of shape its matches have.
#include "schema/geocoding/location_ssa_call.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE client_memory = -13;
constexpr VL_ERROR_CODE end_of_rows = -4;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE ssa_failed = -188;
constexpr int32_t name_size = 32;
// Layer shape-type bits of each shape family, and of multipart shapes.
constexpr int32_t nil_bit = 1;
constexpr int32_t multipart_bit = 0x00040000;

struct StreamFree {
  void operator()(VL_STREAM *stream) const
  {
    VL_stream_free(stream);
  }
};
using HeldStream = std::unique_ptr<VL_STREAM, StreamFree>;

// The result columns of the stream, or -188 when they are not `expected`
// (a size of 0 not checked).
VL_ERROR_CODE columns_are(VL_STREAM *stream, const std::vector<VL_COLUMN_DEF> &expected)
{
  int16_t count = 0;
  if (VL_stream_num_result_columns(stream, &count) != 0 ||
      count != static_cast<int16_t>(expected.size()))
    return ssa_failed;
  for (int16_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF column{};
    if (VL_stream_describe_column(stream, static_cast<int16_t>(i + 1), &column) != 0 ||
        column.vlm_type != expected[i].vlm_type ||
        (expected[i].size != 0 && column.size != expected[i].size))
      return ssa_failed;
  }
  return 0;
}

VL_COLUMN_DEF column_of(int32_t type, int32_t size)
{
  VL_COLUMN_DEF column{};
  column.vlm_type = type;
  column.size = size;
  return column;
}

char **copies(const std::vector<std::string> &texts)
{
  auto **array = static_cast<char **>(std::calloc(texts.size() + 1, sizeof(char *)));
  if (array == nullptr)
    return nullptr;
  for (size_t i = 0; i < texts.size(); ++i)
    if ((array[i] = strdup(texts[i].c_str())) == nullptr) {
      for (size_t k = 0; k < i; ++k)
        std::free(array[k]);
      std::free(array);
      return nullptr;
    }
  return array;
}

template <typename T> T *copy_of(const std::vector<T> &values)
{
  auto *array = static_cast<T *>(std::calloc(values.size() + 1, sizeof(T)));
  if (array != nullptr && !values.empty())
    std::memcpy(array, values.data(), values.size() * sizeof(T));
  return array;
}

int32_t layer_bits(int32_t kind)
{
  int32_t bits = nil_bit;
  switch (kind & 0xFF) {
  case 0x1:
    bits |= 2;
    break;
  case 0x2:
    bits |= 4;
    break;
  case 0x4:
    bits |= 8;
    break;
  case 0x8:
    bits |= 16;
    break;
  default:
    break;
  }
  if ((kind & 0x100) != 0)
    bits |= multipart_bit;
  return bits;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_locator_describe_output_API(VL_CONNECTION *handle, VL_LOCATORINFO *locator,
                                             int16_t *num_columns, VL_COLUMN_DEF **column_defs)
{
  if (num_columns != nullptr)
    *num_columns = 0;
  if (column_defs != nullptr)
    *column_defs = nullptr;
  VL_STREAM *stream = nullptr;
  char empty[] = "";
  if (const VL_ERROR_CODE status =
          location_ssa::call_with(handle, locator, &stream, false, location_ssa::single_locate,
                                  {{VL_STRING_TYPE, empty}});
      status != 0)
    return status;
  const HeldStream held(stream);
  if (num_columns == nullptr || column_defs == nullptr)
    return location_ssa::failed_after_call(handle, nullptr);
  int16_t count = 0;
  if (VL_stream_num_result_columns(stream, &count) != 0 || count < 0)
    return location_ssa::failed_after_call(handle, stream);
  auto *columns = static_cast<VL_COLUMN_DEF *>(std::calloc(count + 1, sizeof(VL_COLUMN_DEF)));
  if (columns == nullptr)
    return location_ssa::failed_after_call(handle, stream);
  for (int16_t i = 0; i < count; ++i)
    if (VL_stream_describe_column(stream, static_cast<int16_t>(i + 1), &columns[i]) != 0) {
      std::free(columns);
      return location_ssa::failed_after_call(handle, stream);
    }
  *num_columns = count;
  *column_defs = columns;
  return 0;
}

void VL_locator_free_descriptions_API(VL_COLUMN_DEF *column_defs)
{
  std::free(column_defs);
}

VL_ERROR_CODE VL_locator_describe_inputs(VL_CONNECTION *handle, VL_LOCATORINFO *locator,
                                         int32_t *count, char ***names, char ***aliases,
                                         int16_t **required, int32_t **sizes)
{
  if (count == nullptr || names == nullptr || aliases == nullptr || required == nullptr ||
      sizes == nullptr)
    return invalid_pointer;
  *count = 0;
  *names = *aliases = nullptr;
  *required = nullptr;
  *sizes = nullptr;
  VL_STREAM *stream = nullptr;
  int32_t no_argument = 0;
  if (const VL_ERROR_CODE status =
          location_ssa::call_with(handle, locator, &stream, true, location_ssa::describe_inputs,
                                  {{VL_INT32_TYPE, &no_argument}});
      status != 0)
    return status;
  const HeldStream held(stream);
  if (const VL_ERROR_CODE status = columns_are(
          stream, {column_of(VL_STRING_TYPE, name_size), column_of(VL_INT16_TYPE, 0),
                   column_of(VL_INT32_TYPE, 0), column_of(VL_STRING_TYPE, name_size)});
      status != 0)
    return status;
  std::vector<std::string> read_names, read_aliases;
  std::vector<int16_t> read_required;
  std::vector<int32_t> read_sizes;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    char name[name_size + 1] = "", alias[name_size + 1] = "";
    int16_t is_required = 0;
    int32_t size = 0;
    if ((status = VL_stream_get_string(stream, 1, name)) != 0 ||
        (status = VL_stream_get_smallint(stream, 2, &is_required)) != 0 ||
        (status = VL_stream_get_integer(stream, 3, &size)) != 0 ||
        (status = VL_stream_get_string(stream, 4, alias)) != 0)
      return status;
    read_names.emplace_back(name);
    read_required.push_back(is_required);
    read_sizes.push_back(size);
    read_aliases.emplace_back(alias);
  }
  if (status != end_of_rows)
    return status;
  char **name_copies = copies(read_names);
  char **alias_copies = copies(read_aliases);
  int16_t *required_copy = copy_of(read_required);
  int32_t *size_copy = copy_of(read_sizes);
  const auto found = static_cast<int32_t>(read_names.size());
  if (name_copies == nullptr || alias_copies == nullptr || required_copy == nullptr ||
      size_copy == nullptr) {
    VL_locator_free_input_descriptions(name_copies != nullptr ? found : 0, name_copies, nullptr,
                                       required_copy, size_copy);
    VL_locator_free_input_descriptions(alias_copies != nullptr ? found : 0, alias_copies, nullptr,
                                       nullptr, nullptr);
    return client_memory;
  }
  *count = found;
  *names = name_copies;
  *aliases = alias_copies;
  *required = required_copy;
  *sizes = size_copy;
  return 0;
}

void VL_locator_free_input_descriptions(int32_t count, char **names, char **aliases,
                                        int16_t *required, int32_t *sizes)
{
  for (char **texts : {names, aliases})
    if (texts != nullptr) {
      for (int32_t i = 0; i < count; ++i)
        std::free(texts[i]);
      std::free(texts);
    }
  std::free(required);
  std::free(sizes);
}

VL_ERROR_CODE VL_locator_describe_shape(VL_CONNECTION *handle, VL_LOCATORINFO *locator,
                                        int32_t *shape_types, VL_COORDREF *coordref, int32_t *is_3D,
                                        int32_t *is_measured)
{
  if (shape_types == nullptr || coordref == nullptr || is_3D == nullptr || is_measured == nullptr)
    return invalid_pointer;
  *shape_types = 0;
  *is_3D = *is_measured = 0;
  VL_SHAPE *shape = nullptr;
  if (const VL_ERROR_CODE status = VL_shape_create(nullptr, &shape); status != 0)
    return status;
  const std::unique_ptr<VL_SHAPE, void (*)(VL_SHAPE *)> held_shape(shape, VL_shape_free);
  VL_STREAM *stream = nullptr;
  int32_t no_argument = 0;
  if (const VL_ERROR_CODE status =
          location_ssa::call_with(handle, locator, &stream, true, location_ssa::describe_shape,
                                  {{VL_INT32_TYPE, &no_argument}});
      status != 0)
    return status;
  const HeldStream held(stream);
  if (const VL_ERROR_CODE status = columns_are(stream, {column_of(VL_SHAPE_TYPE, 0)});
      status != 0)
    return status;
  if (const VL_ERROR_CODE status = VL_stream_fetch(stream); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VL_stream_get_shape(stream, 1, shape); status != 0)
    return status;
  int32_t kind = 0;
  if (const VL_ERROR_CODE status = VL_shape_get_type(shape, &kind); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VL_shape_get_coordref(shape, coordref); status != 0)
    return status;
  *shape_types = layer_bits(kind);
  *is_3D = VL_shape_is_3D(shape);
  *is_measured = VL_shape_is_measured(shape);
  return 0;
}

} // extern "C"
