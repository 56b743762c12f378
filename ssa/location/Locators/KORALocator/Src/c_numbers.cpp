// Numbers read under a "C" locale object.
#include "Src/c_numbers.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace korageo
{
namespace
{

locale_t c_locale()
{
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

} // namespace

bool read_c_double(const char *text, double *value)
{
  if (text == nullptr || c_locale() == static_cast<locale_t>(nullptr))
    return false;
  char *end = nullptr;
  const double read = strtod_l(text, &end, c_locale());
  if (end == text)
    return false;
  *value = read;
  return true;
}

int32_t read_c_int(const char *text)
{
  if (text == nullptr || c_locale() == static_cast<locale_t>(nullptr))
    return 0;
  const long long read = strtoll_l(text, nullptr, 10, c_locale());
  if (read > INT32_MAX)
    return INT32_MAX;
  if (read < INT32_MIN)
    return INT32_MIN;
  return static_cast<int32_t>(read);
}

} // namespace korageo
