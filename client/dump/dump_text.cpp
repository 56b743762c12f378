// Indents, quoted strings, times and byte buffers of the record dumps.
#include "vlm_list.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

// Display width: a tab counts 8 columns, any other character 1.
int32_t width_of(const std::string &text)
{
  int32_t width = 0;
  for (char c : text)
    width += c == '\t' ? 8 : 1;
  return width;
}

void store(char *output, const std::string &text)
{
  const size_t length = std::min(text.size(), size_t{VLS_INDENT_SIZE - 1});
  memcpy(output, text.data(), length);
  output[length] = '\0';
}

std::string tabs_and_blanks(int32_t width)
{
  return std::string(static_cast<size_t>(width / 8), '\t') +
         std::string(static_cast<size_t>(width % 8), ' ');
}

const char *text_or_empty(const char *prefix)
{
  return prefix != nullptr ? prefix : "";
}

} // namespace

extern "C" int32_t VLS_make_blank_indent(const char *base, char *output, int32_t n)
{
  const int32_t width = width_of(text_or_empty(base)) + n;
  store(output, width > 0 ? std::string(static_cast<size_t>(width), ' ') : std::string());
  return width > 0 ? width : 0;
}

extern "C" int32_t VLS_make_indent(char *output, const char *base, int32_t n)
{
  if (output == nullptr)
    return 0;
  const std::string text = text_or_empty(base);
  const int32_t width = width_of(text) + n;
  if (width <= 0) {
    output[0] = '\0';
    return 0;
  }
  if (text.find_first_not_of(" \t") == std::string::npos) {
    store(output, tabs_and_blanks(width));
    return width;
  }
  if (n < 0) {
    const size_t keep = text.size() > static_cast<size_t>(-n) ? text.size() + n : 0;
    store(output, text.substr(0, keep));
    return static_cast<int32_t>(keep);
  }
  store(output, text + (n < 8 ? std::string(static_cast<size_t>(n), ' ') : tabs_and_blanks(n)));
  return width;
}

extern "C" const char *VLS_sstr(const char *text)
{
  thread_local std::string quoted;
  if (text == nullptr)
    return "<null>";
  const size_t length = strlen(text);
  // Built from characters: string literals here trip GCC's -Wrestrict in
  // optimised builds.
  quoted.clear();
  quoted.push_back('"');
  quoted.append(text, std::min(length, size_t{VLS_SSTR_MAX}));
  if (length > VLS_SSTR_MAX)
    quoted.append(3, '.');
  quoted.push_back('"');
  return quoted.c_str();
}

extern "C" char *VLS_timestr(time_t time, char *output, size_t size, const char *format)
{
  struct tm local {
  };
  localtime_r(&time, &local);
  if (size > 0 && strftime(output, size, format, &local) == 0)
    output[0] = '\0';
  return output;
}

extern "C" void VL_list_hex_buffer(FILE *stream, const void *bytes, int32_t length, int32_t maximum,
                                   const char *prefix)
{
  prefix = text_or_empty(prefix);
  const int32_t shown = std::max(0, std::min(length, maximum));
  fprintf(stream, "%sBufferInfo:\t[%d/%d]\n", prefix, shown, length);
  if (bytes == nullptr) {
    fprintf(stream, "%sBufferInHex:\t<null>\n", prefix);
    return;
  }
  fprintf(stream, "%sBufferInHex:\t\"", prefix);
  const auto *byte = static_cast<const unsigned char *>(bytes);
  for (int32_t i = 0; i < shown; ++i)
    fprintf(stream, "%2.2X", byte[i]);
  fprintf(stream, "%s\"\n", shown < length ? "..." : "");
}

extern "C" void VL_list_txt_buffer(FILE *stream, const char *text, int32_t length, int32_t maximum,
                                   const char *prefix)
{
  prefix = text_or_empty(prefix);
  const int32_t shown = std::max(0, std::min(length, maximum));
  fprintf(stream, "%sBufferInfo:\t[%d/%d]\n", prefix, shown, length);
  if (text == nullptr) {
    fprintf(stream, "%sBufferText:\t<null>\n", prefix);
    return;
  }
  fprintf(stream, "%sBufferText:\t\"%.*s%s\"\n", prefix, shown, text, shown < length ? "..." : "");
}
