// Feeds arbitrary bytes as a data file of the examples. The first byte
// picks the count of fields (1 to 9), the second the longest text of every
// field but the last (0 to 47), as the examples' readers give them. Each
// line read has that many fields within their lengths, inside the line's
// buffer, free of ';' and line ends, and no comment; the line numbers grow;
// the house numbers taken lie in their range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 3)
    return 0;
  const int count = 1 + data[0] % 9;
  size_t longest[9];
  for (size_t &limit : longest)
    limit = data[1] % 48;
  longest[count - 1] = DATA_LINE_SIZE;
  FILE *file = fmemopen(const_cast<uint8_t *>(data + 2), size - 2, "r");
  if (file == nullptr)
    return 0;
  DataFile text{file, 0, ""};
  char *fields[9];
  long last_line = 0;
  int read = DATA_LINE;
  while ((read = data_file_next(&text, fields, count, longest)) != DATA_END) {
    if (text.line_number <= last_line)
      __builtin_trap();
    last_line = text.line_number;
    if (read != DATA_LINE)
      continue;
    const char *end = text.line + sizeof text.line;
    for (int i = 0; i < count; ++i) {
      if (fields[i] < text.line || fields[i] >= end || (i > 0 && fields[i] <= fields[i - 1]))
        __builtin_trap();
      const size_t length = strnlen(fields[i], static_cast<size_t>(end - fields[i]));
      if (fields[i] + length >= end || length > longest[i] ||
          std::strpbrk(fields[i], ";\n") != nullptr)
        __builtin_trap();
      int32_t number = -1;
      if (data_field_number(fields[i], 0, 999999, &number) == 0 && (number < 0 || number > 999999))
        __builtin_trap();
    }
    if (fields[0][0] == '#')
      __builtin_trap();
  }
  fclose(file);
  return 0;
}
