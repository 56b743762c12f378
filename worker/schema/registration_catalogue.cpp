// Registration changes and lists: not built yet, every operation answers
// -83 "Function or option not implemented yet".
#include "schema/registration_catalogue.h"

#include <cstdlib>

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;

template <typename T> VL_ERROR_CODE no_list(T **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}
} // namespace

extern "C" {

VL_ERROR_CODE registration_alter(Registration_Cache *, VL_REGINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE registration_create(Registration_Cache *, VL_REGINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE registration_delete(Registration_Cache *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE registration_get_dependent_tables(Registration_Cache *, const char *, char ***names,
                                                int32_t *count)
{
  return no_list(names, count);
}

void registration_free_dependent_tables(char **names, int32_t count)
{
  for (int32_t i = 0; names && i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

VL_ERROR_CODE registration_make_single_version(Registration_Cache *, const char *, VL_REGINFO *)
{
  return kNotImplemented;
}

} // extern "C"
