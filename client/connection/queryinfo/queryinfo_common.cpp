// The check of a query information record and its text copies.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_connection.h"
#include "vlm_queryinfo_api.h"

#include <cstdlib>
#include <cstring>

VL_ERROR_CODE queryinfo::check(const VL_QUERYINFO *info)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_query_info_ok(info);
}

VL_ERROR_CODE queryinfo::replace_text(char *&field, const char *text, const char *prefix)
{
  char *copy = nullptr;
  if (text != nullptr) {
    const size_t prefix_length = std::strlen(prefix);
    const size_t length = std::strlen(text);
    copy = static_cast<char *>(std::malloc(prefix_length + length + 1));
    if (copy != nullptr) {
      std::memcpy(copy, prefix, prefix_length);
      std::memcpy(copy + prefix_length, text, length + 1);
    }
  }
  std::free(field); // after the copy: the text may be the field's own
  field = copy;
  return text != nullptr && copy == nullptr ? no_memory : 0;
}

VL_ERROR_CODE queryinfo::copy_out(const char *text, char *buffer)
{
  if (buffer == nullptr)
    return invalid_pointer;
  std::strcpy(buffer, text != nullptr ? text : "");
  return 0;
}
