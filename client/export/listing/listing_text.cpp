#include "export/listing/listing_text.h"

#include "vlm_list.h"

#include <cstdio>
#include <ctime>

namespace vlmx_listing
{

std::string trimmed(double value, const char *format)
{
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  std::string result(text);
  if (result.find('.') == std::string::npos)
    return result;
  while (result.size() > 2 && result.back() == '0' && result[result.size() - 2] != '.')
    result.pop_back();
  return result;
}

std::string date_text(int32_t seconds)
{
  char text[101];
  VLS_timestr(static_cast<time_t>(seconds), text, sizeof text, "%c");
  return text;
}

const char *indent_of(const char *indent)
{
  return indent != nullptr ? indent : "";
}

std::string deeper(const char *indent, int32_t levels)
{
  char text[VLS_INDENT_SIZE] = "";
  VLS_make_indent(text, indent_of(indent), levels);
  return text;
}

} // namespace vlmx_listing
