#include "tables/listing/table_name_filter.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace
{

bool digits_only(const char *text)
{
  for (; *text; ++text) {
    if (!std::isdigit(static_cast<unsigned char>(*text)))
      return false;
  }
  return true;
}

} // namespace

int32_t db_table_list_skip_name(const char *name)
{
  if (!name || !*name)
    return 0;
  for (const char *prefix : {"VLM_XML_IDX", "VLM_XML_DOC"}) {
    const size_t length = std::strlen(prefix);
    if (strncasecmp(name, prefix, length) == 0)
      return digits_only(name + length) ? 1 : 0;
  }
  switch (std::toupper(static_cast<unsigned char>(name[0]))) {
  case 'A':
  case 'B':
  case 'D':
  case 'F':
  case 'L':
  case 'S':
    return digits_only(name + 1) ? 1 : 0;
  default:
    return 0;
  }
}
