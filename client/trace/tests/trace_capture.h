// Captures what API trace formatters write to the trace stream.
#pragma once

#include "dump/tests/dump_capture.h"
#include "vlm_trace.h"

#include <cstdio>
#include <string>

template <typename Write> std::string traced(Write write)
{
  return printed([&](FILE *stream) {
    FILE *saved = VLS_Trace.file;
    VLS_Trace.file = stream;
    write();
    VLS_Trace.file = saved;
  });
}

// The address form's text of a pointer.
inline std::string hex(const void *pointer)
{
  char text[32];
  snprintf(text, sizeof text, "%#llx",
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
  return text;
}
