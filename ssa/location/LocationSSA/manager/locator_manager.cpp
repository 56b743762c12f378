// Sub-function 5: a locator defined, deleted, refreshed or validated
// through its factory; the request returns no rows.
#include "location_ssa.h"

#include "entry/ssa_trace.h"
#include "le_locator.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/LocatorManager";
constexpr int32_t kStringType = 5;
constexpr int32_t kLongType = 2;
constexpr int32_t kNotRowId = 3;

struct LocatorManager {
  int32_t property_count = 0;
  LE_PROPERTY **properties = nullptr;
  int32_t subfunction = 0;
  char *info_string = nullptr;
  LE_INSTANCE *instance = nullptr;
};

const VL_COLUMN_DEF g_dummy_column = {"Dummy", kStringType, 32, 0, 1, kNotRowId};

int32_t init(void **data, VL_CONNECTION *, LE_INSTANCE *instance, int32_t count,
             const LE_INPUT_DESC *desc, void **values, int32_t, const VL_COLUMN_DEF *, int32_t)
{
  auto *self = new (std::nothrow) LocatorManager;
  if (self == nullptr)
    return -12;
  *data = self;
  self->instance = instance;
  if (count < 1)
    return ssa::failed_check(LABEL, __LINE__, "num_inputs >= 1", LE_INVALID_SSA_PARAMETER);
  if (desc[0].column_type != kStringType || (count > 1 && desc[1].column_type != kLongType) ||
      (count > 2 && desc[2].column_type != kStringType))
    return 1;
  if (count > 1)
    SSA_TRY(LABEL, get_long(&self->subfunction, &desc[1], values[1]));
  if (count > 2)
    SSA_TRY(LABEL, get_string(&self->info_string, &desc[2], values[2]));
  char *text = nullptr;
  SSA_TRY(LABEL, get_string(&text, &desc[0], values[0]));
  const int32_t parsed =
      SSA_parse_locator_properties(instance, text, &self->property_count, &self->properties);
  free(text);
  SSA_TRY(LABEL, parsed);
  return 0;
}

int32_t describe(void *, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  *count = 1;
  *columns = const_cast<VL_COLUMN_DEF *>(&g_dummy_column);
  return 0;
}

int32_t exec(void *data, VL_CONNECTION *, void **, int16_t *)
{
  auto *self = static_cast<LocatorManager *>(data);
  const int32_t n = self->property_count;
  LE_PROPERTY **p = self->properties;
  switch (self->subfunction) {
  case 0:
    SSA_TRY(LABEL, LE_define_locator(self->instance, n, p, ""));
    return 0;
  case 1:
    SSA_TRY(LABEL, LE_delete_locator(self->instance, n, p, ""));
    return 0;
  case 2:
    SSA_TRY(LABEL, LE_refresh_locator(self->instance, n, p,
                                      self->info_string != nullptr ? self->info_string : ""));
    return 0;
  case 3:
    SSA_TRY(LABEL, LE_validate_locator_properties(self->instance, n, p));
    return 0;
  default:
    return LE_INVALID_LOCMGR_SUBFUNCTION;
  }
}

int32_t fetch(void *, VL_CONNECTION *, void **, int16_t *)
{
  return -4;
}

int32_t free_description()
{
  return 0;
}

int32_t close(void *data)
{
  auto *self = static_cast<LocatorManager *>(data);
  if (self == nullptr)
    return 0;
  LE_free_property(self->property_count, self->properties);
  free(self->info_string);
  delete self;
  return 0;
}

int32_t get_last_error(char *buffer)
{
  if (buffer != nullptr)
    snprintf(buffer, 32, "%s", "LocMgrSSA error!");
  return 0;
}

} // namespace

extern "C" const SSA_SUBFUNCTION LocMgrSSA_functions = {
    init, describe, exec, fetch, free_description, close, get_last_error};
