// Reading one property as an integer, a real number or a boolean.
#include "le_property.h"
#include "le_text.h"

#include "le_trace.h"
#include "properties/property_text.h"

#include <cerrno>
#include <cstdlib>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";

int32_t cannot_convert(int line, const le::PropertyText &text)
{
  return le::trace_failed_check(LABEL, line, "converted", LE_CANNOT_CONVERT_PROPERTY,
                                text.info().c_str());
}

} // namespace

extern "C" int32_t _LE_property_get_long(const LE_PROPERTY *property, int32_t *out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  le::PropertyText text;
  const int32_t status = text.read(property);
  if (status != 0)
    return status;
  char *end = nullptr;
  errno = 0;
  const long long number = strtoll(text.value, &end, 10);
  if (end == text.value || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
    return cannot_convert(__LINE__, text);
  *out = static_cast<int32_t>(number);
  return 0;
}

extern "C" int32_t _LE_property_get_double(const LE_PROPERTY *property, double *out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  le::PropertyText text;
  const int32_t status = text.read(property);
  if (status != 0)
    return status;
  char *end = nullptr;
  const double number = strtod(text.value, &end);
  if (end == text.value)
    return cannot_convert(__LINE__, text);
  *out = number;
  return 0;
}

extern "C" int32_t _LE_property_get_bool(const LE_PROPERTY *property, int32_t *out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  le::PropertyText text;
  const int32_t status = text.read(property);
  if (status != 0)
    return status;
  if (STRICMP(text.value, LE_PROP_VALUE_TRUE) == 0)
    *out = 1;
  else if (STRICMP(text.value, LE_PROP_VALUE_FALSE) == 0)
    *out = 0;
  else
    return cannot_convert(__LINE__, text);
  return 0;
}

extern "C" int32_t _LE_get_single_bool_property(int32_t count, LE_PROPERTY **properties,
                                                const char *name, int32_t *out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  char value[LE_PROPERTY_VALUE_BUFFER];
  const int32_t status = _LE_get_single_property(count, properties, name, value);
  if (status != 0)
    return status;
  const char *text = Unquote(Trim(value), '"');
  if (STRICMP(text, LE_PROP_VALUE_TRUE) == 0)
    *out = 1;
  else if (STRICMP(text, LE_PROP_VALUE_FALSE) == 0)
    *out = 0;
  else
    return le::trace_failed_check(LABEL, __LINE__, "TRUE or FALSE", LE_INVALID_PROPERTY_VALUE,
                                  (std::string(name) + " = " + text).c_str());
  return 0;
}
