// The process-wide message stream and debug switch of export files.
#include "export/handle/vlmx_handle.h"

#include "export/listing/vlmx_listing.h"

#include <cstdarg>
#include <cstdio>

namespace
{

// Shared by every handle of the process, without a lock.
FILE *message_stream = nullptr;
int32_t debug_switch = 0;

void announce(const char *operation, const char *text)
{
  FILE *stream = VLS_vlmxfile_message_stream();
  std::fprintf(stream, "In %s()...%s", operation, debug_switch ? "ON" : "OFF");
  std::fprintf(stream, " %s\n", text != nullptr ? text : "");
  std::fflush(stream);
}

} // namespace

extern "C" FILE *VLS_vlmxfile_message_stream(void)
{
  if (message_stream == nullptr)
    message_stream = stderr;
  return message_stream;
}

extern "C" void VL_vlmxfile_set_message_stream(FILE *stream)
{
  if (stream == nullptr)
    return;
  message_stream = stream;
  VLS_list_set_file_ptr(stream);
}

extern "C" void VL_vlmxfile_debug(int32_t on, const char *text)
{
  debug_switch = on != 0 ? 1 : 0;
  announce("VL_vlmxfile_debug", text);
}

extern "C" void VL_vlmxfile_toggle_debug(const char *text)
{
  debug_switch = debug_switch ? 0 : 1;
  announce("VL_vlmxfile_toggle_debug", text);
}

extern "C" VL_ERROR_CODE VL_vlmxfile_print_debug(FILE *stream, const char *format, ...)
{
  if (!debug_switch || format == nullptr)
    return 0;
  if (stream == nullptr)
    stream = VLS_vlmxfile_message_stream();
  va_list arguments;
  va_start(arguments, format);
  int written = std::vfprintf(stream, format, arguments);
  va_end(arguments);
  return written < 0 || std::fflush(stream) != 0 ? -1 : 0;
}
