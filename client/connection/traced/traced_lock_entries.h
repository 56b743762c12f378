// The locks of a row-lock listing in the API trace: one STRING line per
// lock, the row id and, when the listing has them, the holder's name.
#ifndef VLM_CONNECTION_TRACED_TRACED_LOCK_ENTRIES_H
#define VLM_CONNECTION_TRACED_TRACED_LOCK_ENTRIES_H

#include "trace/traced_values.h"

#include <cstdint>
#include <string>

namespace vls
{

template <int32_t Flag>
void trace_lock_entries(const char *pattern, const int32_t *row_ids, char *const *user_names,
                        int32_t count)
{
  if (row_ids == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i) {
    std::string value = std::to_string(row_ids[i]);
    if (user_names != nullptr)
      value += std::string(", \"") + (user_names[i] != nullptr ? user_names[i] : "") + "\"";
    VLS_apitrace_string(ElementLabel(pattern, i).c_str(), value.c_str(), Flag);
  }
}

} // namespace vls

#endif
