#include "xml/parse/value_kind.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "vlm_dbxml_parse.h"

namespace
{

bool is_blank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The C locale, so that the decimal point does not follow the process's.
locale_t c_locale()
{
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

} // namespace

int32_t db_xml_parse_number(std::u16string_view text, double *number)
{
  *number = 0.0;
  std::string narrow;
  narrow.reserve(text.size());
  bool blank = true;
  for (char16_t unit : text) {
    if (unit > 0x7f || unit == 0)
      return DB_XML_VALUE_TEXT;
    narrow += static_cast<char>(unit);
    blank = blank && is_blank(static_cast<char>(unit));
  }
  if (blank)
    return DB_XML_VALUE_BLANK;
  char *end = nullptr;
  const double value = strtod_l(narrow.c_str(), &end, c_locale());
  if (end != narrow.c_str() + narrow.size() || !std::isfinite(value))
    return DB_XML_VALUE_TEXT;
  *number = value;
  return DB_XML_VALUE_NUMBER;
}
