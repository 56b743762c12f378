// Byte buffers in the API trace, bounded by their length.
#include "connection/traced/traced_bytes.h"

#include "trace/trace_lines.h"

#include <cstring>

void VLS_apitrace_bytes(const char *name, const char *bytes, int32_t length, int32_t flags)
{
  using namespace vlm::trace;
  if (!short_form("STRING", name, bytes, flags))
    return;
  const void *zero = length > 0 ? std::memchr(bytes, 0, static_cast<size_t>(length)) : nullptr;
  const int shown = zero != nullptr ? static_cast<int>(static_cast<const char *>(zero) - bytes)
                                    : (length > 0 ? length : 0);
  put("%-23s %s %s '%.*s'\n", direction_label(flags), "STRING", text_of(name), shown, bytes);
}
