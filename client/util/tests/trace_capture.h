// Captures what API trace formatters write to the trace stream.
#pragma once

#include "vlm_trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

template <typename Write> std::string traced(Write write)
{
  char *text = nullptr;
  size_t size = 0;
  FILE *stream = open_memstream(&text, &size);
  FILE *saved = VLS_Trace.file;
  VLS_Trace.file = stream;
  write();
  VLS_Trace.file = saved;
  fclose(stream);
  std::string result(text, size);
  free(text);
  return result;
}

// The address form's text of a pointer.
inline std::string hex(const void *pointer)
{
  char text[32];
  snprintf(text, sizeof text, "%#llx",
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
  return text;
}
