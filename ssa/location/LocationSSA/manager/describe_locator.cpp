// Sub-functions 3 and 4: a locator's input fields as rows, and a sample
// shape of the kind, coordinate reference and dimensions of its results.
#include "location_ssa.h"

#include "entry/ssa_trace.h"
#include "le_locate.h"
#include "le_shape.h"
#include "single/worker_values.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/DescribeLocator";
constexpr int32_t kSmallIntType = 1;
constexpr int32_t kLongType = 2;
constexpr int32_t kStringType = 5;
constexpr int32_t kShapeType = 8;
constexpr int16_t kValueSet = 2;
constexpr int32_t kNotRowId = 3;
constexpr int32_t kMultipart = 256;

struct DescribeLocator {
  int32_t property_count = 0;
  LE_PROPERTY **properties = nullptr;
  int32_t num_inputs = 0;
  char **names = nullptr;
  char **aliases = nullptr;
  int32_t *required = nullptr;
  int32_t *sizes = nullptr;
  int32_t next_row = 0;
  LE_SHAPE *sample = nullptr;
  int32_t fetched = 0;
  LE_LOCATOR *locator = nullptr;
  LE_INSTANCE *instance = nullptr;
};

const VL_COLUMN_DEF g_input_columns[] = {
    {"Name", kStringType, 32, 0, 1, kNotRowId},
    {"Required", kSmallIntType, 4, 0, 1, kNotRowId},
    {"Size", kLongType, 9, 0, 1, kNotRowId},
    {"Alias", kStringType, 32, 0, 1, kNotRowId},
};
const VL_COLUMN_DEF g_shape_column = {"SampleShape", kShapeType, 0, 0, 1, kNotRowId};

int32_t init(void **data, VL_CONNECTION *, LE_INSTANCE *instance, int32_t count,
             const LE_INPUT_DESC *desc, void **values, int32_t, const VL_COLUMN_DEF *, int32_t)
{
  auto *self = new (std::nothrow) DescribeLocator;
  if (self == nullptr)
    return -12;
  *data = self;
  self->instance = instance;
  if (count < 1)
    return ssa::failed_check(LABEL, __LINE__, "num_inputs >= 1", LE_INVALID_SSA_PARAMETER);
  if (desc[0].column_type != kStringType || (count > 1 && desc[1].column_type != kLongType))
    return 1;
  char *text = nullptr;
  SSA_TRY(LABEL, get_string(&text, &desc[0], values[0]));
  const int32_t parsed =
      SSA_parse_locator_properties(instance, text, &self->property_count, &self->properties);
  free(text);
  SSA_TRY(LABEL, parsed);
  return 0;
}

int32_t close(void *data)
{
  auto *self = static_cast<DescribeLocator *>(data);
  if (self == nullptr)
    return 0;
  if (self->names != nullptr)
    LE_locator_free_input_descriptions(self->locator, self->num_inputs, self->names, self->aliases,
                                       self->required, self->sizes);
  LE_shape_free(self->sample);
  LE_free_property(self->property_count, self->properties);
  delete self;
  return 0;
}

int32_t free_description()
{
  return 0;
}

int32_t get_last_error(char *buffer)
{
  if (buffer != nullptr)
    snprintf(buffer, 32, "%s", "LocatorInputsSSA error!");
  return 0;
}

int32_t inputs_describe(void *, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  *count = 4;
  *columns = const_cast<VL_COLUMN_DEF *>(g_input_columns);
  return 0;
}

int32_t inputs_exec(void *data, VL_CONNECTION *, void **, int16_t *)
{
  auto *self = static_cast<DescribeLocator *>(data);
  if (self->names != nullptr) {
    LE_locator_free_input_descriptions(self->locator, self->num_inputs, self->names, self->aliases,
                                       self->required, self->sizes);
    self->names = nullptr;
  }
  self->next_row = 0;
  SSA_TRY(LABEL, LE_return_locator(self->instance, self->property_count, self->properties,
                                   &self->locator));
  SSA_TRY(LABEL, LE_locator_describe_input(self->locator, &self->num_inputs, &self->names,
                                           &self->aliases, &self->required, &self->sizes));
  return 0;
}

int32_t inputs_fetch(void *data, VL_CONNECTION *, void **values, int16_t *indicators)
{
  auto *self = static_cast<DescribeLocator *>(data);
  if (self->names == nullptr || self->next_row >= self->num_inputs)
    return -4;
  const int32_t i = self->next_row++;
  const char *name = self->names[i] != nullptr ? self->names[i] : "";
  const char *alias =
      self->aliases != nullptr && self->aliases[i] != nullptr ? self->aliases[i] : name;
  const int16_t required = self->required != nullptr && self->required[i] != 0 ? 1 : 0;
  const int32_t size = self->sizes != nullptr ? self->sizes[i] : 0;
  SSA_TRY(LABEL, ssa::copy_to_worker(g_input_columns[0], name, values[0]));
  SSA_TRY(LABEL, ssa::copy_to_worker(g_input_columns[1], &required, values[1]));
  SSA_TRY(LABEL, ssa::copy_to_worker(g_input_columns[2], &size, values[2]));
  SSA_TRY(LABEL, ssa::copy_to_worker(g_input_columns[3], alias, values[3]));
  for (int i_column = 0; i_column < 4; ++i_column)
    indicators[i_column] = kValueSet;
  return 0;
}

int32_t shape_describe(void *, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  *count = 1;
  *columns = const_cast<VL_COLUMN_DEF *>(&g_shape_column);
  return 0;
}

// Two triangles (or segments, or points) over the extent of the locator's
// coordinate reference, made in the shape type the locator reports.
int32_t make_sample(DescribeLocator *self, LE_COORDREF *coordref)
{
  int32_t shape_type = 0, has_z = 0, has_measure = 0;
  SSA_TRY(LABEL, LE_locator_describe_shape_parameters(self->locator, &shape_type, coordref, &has_z,
                                                      &has_measure));
  SSA_TRY(LABEL, LE_shape_create(self->instance, coordref, &self->sample));
  VL_ENVELOPE extent{};
  SSA_TRY(LABEL, LE_coordref_get_xy_envelope(coordref, &extent));
  LFLOAT zmin = 0, zmax = 0, mmin = 0, mmax = 0;
  if (has_z)
    SSA_TRY(LABEL, LE_coordref_get_z_range(coordref, &zmin, &zmax));
  if (has_measure)
    SSA_TRY(LABEL, LE_coordref_get_m_range(coordref, &mmin, &mmax));
  const VL_POINT points[6] = {{extent.minx, extent.miny}, {extent.minx, extent.maxy},
                              {extent.maxx, extent.maxy}, {extent.minx, extent.miny},
                              {extent.maxx, extent.maxy}, {extent.maxx, extent.miny}};
  const LFLOAT z[6] = {zmin, zmax, zmin, zmin, zmin, zmin};
  const LFLOAT m[6] = {mmin, mmax, mmin, mmin, mmin, mmin};
  const LFLOAT *zs = has_z ? z : nullptr;
  const LFLOAT *ms = has_measure ? m : nullptr;
  const int32_t parts = shape_type >= kMultipart ? 2 : 1;
  switch (shape_type & 0xff) {
  case 1:
    SSA_TRY(LABEL, LE_shape_generate_point(parts, points, zs, ms, self->sample));
    return 0;
  case 2: {
    const int32_t offsets[2] = {0, 3};
    SSA_TRY(LABEL, LE_shape_generate_line(3 * parts, parts, offsets, points, zs, ms, self->sample));
    return 0;
  }
  case 4: {
    const int32_t offsets[2] = {0, 2};
    SSA_TRY(LABEL,
            LE_shape_generate_simple_line(2 * parts, parts, offsets, points, zs, ms, self->sample));
    return 0;
  }
  case 8: {
    // Each triangle closed on its first point, as an area's ring must be.
    const VL_POINT rings[8] = {points[0], points[1], points[2], points[0],
                               points[3], points[4], points[5], points[3]};
    const LFLOAT ring_z[8] = {z[0], z[1], z[2], z[0], z[3], z[4], z[5], z[3]};
    const LFLOAT ring_m[8] = {m[0], m[1], m[2], m[0], m[3], m[4], m[5], m[3]};
    const int32_t offsets[2] = {0, 4};
    SSA_TRY(LABEL,
            LE_shape_generate_polygon(4 * parts, parts, offsets, rings, has_z ? ring_z : nullptr,
                                      has_measure ? ring_m : nullptr, self->sample));
    return 0;
  }
  default:
    LE_shape_free(self->sample);
    self->sample = nullptr;
    return 0;
  }
}

int32_t shape_exec(void *data, VL_CONNECTION *, void **, int16_t *)
{
  auto *self = static_cast<DescribeLocator *>(data);
  LE_shape_free(self->sample);
  self->sample = nullptr;
  self->fetched = 0;
  SSA_TRY(LABEL, LE_return_locator(self->instance, self->property_count, self->properties,
                                   &self->locator));
  LE_COORDREF *coordref = nullptr;
  SSA_TRY(LABEL, LE_coordref_create(self->instance, &coordref));
  const int32_t status = make_sample(self, coordref);
  LE_coordref_free(coordref);
  return status;
}

int32_t shape_fetch(void *data, VL_CONNECTION *, void **values, int16_t *indicators)
{
  auto *self = static_cast<DescribeLocator *>(data);
  if (self->sample == nullptr || self->fetched++ > 0)
    return -4;
  VL_SHAPE *native = nullptr;
  SSA_TRY(LABEL, LE_shape_get_native_handle(self->sample, &native));
  indicators[0] = kValueSet;
  return ssa::copy_shape(native, values[0]);
}

} // namespace

extern "C" const SSA_SUBFUNCTION LocatorInputsSSA_functions = {
    init, inputs_describe, inputs_exec, inputs_fetch, free_description, close, get_last_error};
extern "C" const SSA_SUBFUNCTION LocatorShapeSSA_functions = {
    init, shape_describe, shape_exec, shape_fetch, free_description, close, get_last_error};
