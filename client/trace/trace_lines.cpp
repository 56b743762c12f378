// The common forms of every API trace formatter.
#include "trace/trace_lines.h"
#include "vlm_trace.h"

#include <cstdarg>
#include <cstdint>

namespace vlm::trace
{

const char *direction_label(int32_t flags)
{
  switch (flags) {
  case input_value:
    return "Input Value:";
  case output_value:
    return "Output Value:";
  case input_address:
    return "Input Address:";
  case output_address:
    return "Output Address:";
  case 0:
    return " ";
  default:
    return "Unknown I/O Type:";
  }
}

const char *boolean_word(int32_t value)
{
  return value != 0 ? "TRUE" : "FALSE";
}

unsigned long long address_of(const void *pointer)
{
  return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer));
}

bool short_form(const char *type, const char *name, const void *value, int32_t flags)
{
  FILE *stream = VLS_Trace.file;
  if (stream == nullptr)
    return false;
  if (value == nullptr) {
    fprintf(stream, "%-23s %s %s NULL\n", direction_label(flags), type, text_of(name));
    return false;
  }
  if ((flags & (input_address | output_address)) != 0) {
    address_line(type, name, value, flags);
    return false;
  }
  return true;
}

void address_line(const char *type, const char *name, const void *value, int32_t flags)
{
  if (VLS_Trace.file != nullptr)
    fprintf(VLS_Trace.file, "%-23s %s %s %#llx\n", direction_label(flags), type, text_of(name),
            address_of(value));
}

void header(const char *type, const char *name, int32_t flags)
{
  fprintf(VLS_Trace.file, "%-23s %s %s\n", direction_label(flags), type, text_of(name));
}

bool record_form(const char *type, const char *name, const void *value, int32_t flags)
{
  if (!short_form(type, name, value, flags))
    return false;
  header(type, name, flags);
  return true;
}

void line(int indent, const char *format, ...)
{
  FILE *stream = VLS_Trace.file;
  fprintf(stream, "%*s", indent, "");
  va_list values;
  va_start(values, format);
  vfprintf(stream, format, values);
  va_end(values);
  fputc('\n', stream);
}

void put(const char *format, ...)
{
  va_list values;
  va_start(values, format);
  vfprintf(VLS_Trace.file, format, values);
  va_end(values);
}

} // namespace vlm::trace
