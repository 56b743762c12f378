// Readers of the elements without nested elements: UNIT, PRIMEM,
// PARAMETER, SPHEROID, PROJECTION and METHOD.
#include "core/c_locale.h"
#include "core/object_model.h"
#include "datumshift/method_table.h"
#include "projections/projection_table.h"
#include "text/objstring_readers.h"
#include "text/objstring_tokens.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kp
{

int32_t find_keyword(char **tokens, int32_t count, int32_t start, const char *keyword,
                     int32_t minimum)
{
  if (tokens == nullptr || start < 0)
    return -1;
  for (int32_t i = start; count - i >= minimum; ++i)
    if (tokens[i] != nullptr && kp_strcmp_ci(tokens[i], keyword) == 0)
      return i;
  return -1;
}

std::string element_name(const char *token, bool *protected_comma)
{
  std::string name(token, std::min<size_t>(std::strlen(token), KP_NAME_SIZE - 1));
  bool comma = false;
  if (name == "_") {
    name.clear();
  } else {
    for (char &c : name) {
      if (c != kProtectedComma)
        continue;
      c = ',';
      comma = true;
    }
  }
  if (protected_comma != nullptr)
    *protected_comma = comma;
  return name;
}

} // namespace kp

namespace
{

// The whole token as a finite number in the "C" locale. A token that is not
// a number, or one that overflows, is no value at all (rather than 0).
bool number_token(const char *token, double *value)
{
  if (token == nullptr)
    return false;
  char *end = nullptr;
  const double parsed = kp::strtod_c(token, &end);
  if (end == token || *end != '\0' || !std::isfinite(parsed))
    return false;
  *value = parsed;
  return true;
}

// Finds an element of name and `numbers` numbers; the numbers go to values.
bool read_simple(char **tokens, int32_t count, int32_t start, const char *keyword, int32_t numbers,
                 std::string *name, double *values, kp::Extent *extent)
{
  extent->first = extent->last = start;
  const int32_t at = kp::find_keyword(tokens, count, start, keyword, numbers + 2);
  if (at < 0)
    return false;
  extent->first = at;
  *name = kp::element_name(tokens[at + 1]);
  extent->last = at + 1 + numbers;
  for (int32_t i = 0; i < numbers; ++i)
    if (!number_token(tokens[at + 2 + i], &values[i]))
      return false;
  return true;
}

template <typename Object> Object from_text(Object object, int (*status_set)(Object, uint8_t))
{
  status_set(object, KP_STATUS_FROM_TEXT);
  return object;
}

} // namespace

extern "C" KP_UNIT kp_unit_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                       int32_t *last)
{
  std::string name;
  double factor = 0.0;
  kp::Extent extent;
  const bool found = read_simple(tokens, count, start, "UNIT", 1, &name, &factor, &extent);
  kp::report(extent, first, last);
  return found ? from_text(kp_unit_new(name.c_str(), factor), kp_unit_status_set) : nullptr;
}

extern "C" KP_PRIMEM kp_primem_from_tokens(char **tokens, int32_t count, int32_t start,
                                           int32_t *first, int32_t *last)
{
  std::string name;
  double longitude = 0.0;
  kp::Extent extent;
  const bool found = read_simple(tokens, count, start, "PRIMEM", 1, &name, &longitude, &extent);
  kp::report(extent, first, last);
  return found ? from_text(kp_primem_new(name.c_str(), longitude), kp_primem_status_set) : nullptr;
}

extern "C" KP_PARAMETER kp_parameter_from_tokens(char **tokens, int32_t count, int32_t start,
                                                 int32_t *first, int32_t *last)
{
  std::string name;
  double value = 0.0;
  kp::Extent extent;
  const bool found = read_simple(tokens, count, start, "PARAMETER", 1, &name, &value, &extent);
  kp::report(extent, first, last);
  return found ? from_text(kp_parameter_new(name.c_str(), value), kp_parameter_status_set)
               : nullptr;
}

extern "C" KP_SPHEROID kp_spheroid_from_tokens(char **tokens, int32_t count, int32_t start,
                                               int32_t *first, int32_t *last)
{
  std::string name;
  double values[2] = {0.0, 0.0};
  kp::Extent extent;
  const bool found = read_simple(tokens, count, start, "SPHEROID", 2, &name, values, &extent);
  kp::report(extent, first, last);
  if (!found)
    return nullptr;
  const double flattening = values[1] == 0.0 ? 0.0 : 1.0 / values[1];
  return from_text(kp_spheroid_new(name.c_str(), values[0], flattening), kp_spheroid_status_set);
}

extern "C" KP_PROJECTION kp_projection_from_tokens(char **tokens, int32_t count, int32_t start,
                                                   int32_t *first, int32_t *last)
{
  std::string name;
  kp::Extent extent;
  const bool found = read_simple(tokens, count, start, "PROJECTION", 0, &name, nullptr, &extent);
  kp::report(extent, first, last);
  if (!found)
    return nullptr;
  for (char &c : name)
    if (c == ' ')
      c = '_';
  const kp::ProjectionRow *row = kp::find_projection_row(name.c_str());
  if (row == nullptr)
    return nullptr;
  return from_text(kp::projection_from_row(*row, name.c_str()), kp_projection_status_set);
}

extern "C" KP_METHOD kp_method_from_tokens(char **tokens, int32_t count, int32_t start,
                                           int32_t *first, int32_t *last)
{
  std::string name;
  kp::Extent extent;
  const bool found = read_simple(tokens, count, start, "METHOD", 0, &name, nullptr, &extent);
  kp::report(extent, first, last);
  if (!found)
    return nullptr;
  const kp::MethodRow *row = kp::find_method_row(name.c_str());
  if (row == nullptr)
    return nullptr;
  return from_text(kp::method_from_row(*row, name.c_str()), kp_method_status_set);
}
