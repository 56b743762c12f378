// Intercept printers of plain values: numbers, arrays, strings, dates and
// byte buffers.
#include "channel/intercept_heading.h"
#include "channel/intercept_settings.h"
#include "vlm_intercept.h"
#include "vlm_list.h"

#include <cinttypes>
#include <cstring>

namespace
{

using vlm::intercept::body_prefix;
using vlm::intercept::end_item;
using vlm::intercept::Tag;

constexpr int32_t bytes_shown = 25;
constexpr size_t nstring_bytes_shown = 1024;

template <typename T, typename Print>
void print_joined(FILE *stream, const T *values, int32_t count, Print print)
{
  for (int32_t i = 0; values != nullptr && i < count; ++i) {
    if (i > 0)
      fputs(", ", stream);
    print(values[i]);
  }
  fputc('\n', stream);
}

} // namespace

extern "C" void INTERCEPT_long(FILE *stream, int32_t value, const char *direction)
{
  fprintf(stream, "%s Long:         %d\n", Tag(direction).text, value);
  end_item(stream);
}

extern "C" void INTERCEPT_ulong(FILE *stream, uint32_t value, const char *direction)
{
  fprintf(stream, "%s ULong:        %u\n", Tag(direction).text, value);
  end_item(stream);
}

extern "C" void INTERCEPT_int64(FILE *stream, int64_t value, const char *direction)
{
  fprintf(stream, "%s int64:        %" PRId64 "\n", Tag(direction).text, value);
  end_item(stream);
}

extern "C" void INTERCEPT_short(FILE *stream, int16_t value, const char *direction)
{
  fprintf(stream, "%s Short:        %d\n", Tag(direction).text, value);
  end_item(stream);
}

extern "C" void INTERCEPT_float(FILE *stream, float value, const char *direction)
{
  fprintf(stream, "%s Float:        %.6f\n", Tag(direction).text, static_cast<double>(value));
  end_item(stream);
}

extern "C" void INTERCEPT_lfloat(FILE *stream, double value, const char *direction)
{
  fprintf(stream, "%s LFloat:       %.12f\n", Tag(direction).text, value);
  end_item(stream);
}

extern "C" void INTERCEPT_short_array(FILE *stream, const int16_t *values, int32_t count,
                                      const char *direction)
{
  fprintf(stream, "%s ShortArray:   [%d] ", Tag(direction).text, count);
  print_joined(stream, values, count, [&](int16_t value) { fprintf(stream, "%d", value); });
  end_item(stream);
}

extern "C" void INTERCEPT_fid_array(FILE *stream, const int32_t *ids, int32_t count,
                                    const char *direction)
{
  fprintf(stream, "%s FID array:    [%d]\n", Tag(direction).text, count);
  print_joined(stream, ids, count, [&](int32_t id) { fprintf(stream, "%d", id); });
  end_item(stream);
}

extern "C" void INTERCEPT_lfloat_array(FILE *stream, const double *values, int32_t count,
                                       const char *direction)
{
  fprintf(stream, "%s LFLOAT array:    [%d]\n", Tag(direction).text, count);
  print_joined(stream, values, count, [&](double value) { fprintf(stream, "%.12f", value); });
  end_item(stream);
}

extern "C" void INTERCEPT_string(FILE *stream, const char *text, const char *direction)
{
  fprintf(stream, "%s String:       %s\n", Tag(direction).text, VLS_sstr(text));
  end_item(stream);
}

extern "C" void INTERCEPT_dynamic_string(FILE *stream, const char *text, const char *direction)
{
  fprintf(stream, "%s Dynamic_Str:  %s\n", Tag(direction).text, VLS_sstr(text));
  end_item(stream);
}

extern "C" void INTERCEPT_uuid(FILE *stream, const char *uuid, const char *direction)
{
  fprintf(stream, "%s UUID:        %s\n", Tag(direction).text, VLS_sstr(uuid));
  end_item(stream);
}

extern "C" void INTERCEPT_password(FILE *stream, const char *secret, const char *direction)
{
  fprintf(stream, "%s String:       %s\n", Tag(direction).text,
          secret == nullptr ? "<null>" : "\"********\"");
  end_item(stream);
}

extern "C" void INTERCEPT_nstring(FILE *stream, const uint16_t *text, const char *direction)
{
  fprintf(stream, "%s Nstring: \n", Tag(direction).text);
  size_t length = 0;
  while (text != nullptr && text[length] != 0)
    ++length;
  const size_t bytes = length * sizeof(uint16_t);
  const size_t shown = bytes < nstring_bytes_shown ? bytes : nstring_bytes_shown;
  const auto *byte = reinterpret_cast<const unsigned char *>(text);
  fputc('"', stream);
  for (size_t i = 0; i < shown; ++i)
    fprintf(stream, "%2.2X", byte[i]);
  fprintf(stream, "%s\"\n", shown < bytes ? "..." : "");
  end_item(stream);
}

extern "C" void INTERCEPT_date(FILE *stream, const struct tm *date, const char *direction)
{
  char text[32] = "";
  if (date == nullptr || strftime(text, sizeof text, "%c", date) == 0)
    text[0] = '\0';
  fprintf(stream, "%s Date:         %s\n", Tag(direction).text, text);
  end_item(stream);
}

extern "C" void INTERCEPT_nBytes(FILE *stream, const void *bytes, int32_t length, int32_t total,
                                 const char *direction)
{
  fprintf(stream, "%s nBytes Total: %d\n", Tag(direction).text, total);
  VL_list_hex_buffer(stream, bytes, length, bytes_shown, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_block(FILE *stream, const void *bytes, int32_t length,
                                const char *direction)
{
  fprintf(stream, "%s Block:\n", Tag(direction).text);
  VL_list_hex_buffer(stream, bytes, length, bytes_shown, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_blob_seg(FILE *stream, const void *bytes, int32_t length,
                                   int32_t last_segment, const char *direction)
{
  fprintf(stream, "%s Blob_Segment:\n", Tag(direction).text);
  VL_list_hex_buffer(stream, bytes, length, bytes_shown, body_prefix);
  fprintf(stream, "\tLast Seg.:\t%s\n", last_segment != 0 ? "Yes" : "No");
  end_item(stream);
}

extern "C" void INTERCEPT_blob_end(FILE *stream, int32_t length, int32_t flush,
                                   const char *direction)
{
  fprintf(stream, "%s Blob End:     [%d]\n", Tag(direction).text, length);
  fprintf(stream, "\tFlush:\t%s\n", flush != 0 ? "Yes" : "No");
  end_item(stream);
}

extern "C" void INTERCEPT_pt3d(FILE *stream, const double point[3], const char *direction)
{
  fprintf(stream, "%s Point3D:\n", Tag(direction).text);
  fprintf(stream, "\tX:\t%.6f\n\tY:\t%.6f\n\tZ:\t%.6f\n", point[0], point[1], point[2]);
  end_item(stream);
}
