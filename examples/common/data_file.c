#include "data_file.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

/* Reads one line into data->line without its line end. 1 for a line, 0 at
 * the end of the file, -1 for a line too long for the buffer, with a NUL
 * byte, or a failed read; the rest of a bad line is passed over. */
static int read_line(DataFile *data)
{
  size_t length = 0;
  int bad = 0, c;
  while ((c = getc(data->file)) != EOF && c != '\n') {
    if (c == '\0' || length + 1 >= sizeof data->line)
      bad = 1;
    else
      data->line[length++] = (char)c;
  }
  if (ferror(data->file))
    return -1;
  if (c == EOF && length == 0 && !bad)
    return 0;
  ++data->line_number;
  if (length > 0 && data->line[length - 1] == '\r')
    --length;
  data->line[length] = '\0';
  return bad ? -1 : 1;
}

/* Splits the line in place at each ';': 0 when it makes `count` fields
 * within their lengths. */
static int split(char *line, char *fields[], int count, const size_t longest[])
{
  for (int i = 0; i < count; ++i) {
    fields[i] = line;
    char *end = strchr(line, ';');
    if ((end == NULL) != (i == count - 1))
      return -1;
    if (end != NULL) {
      *end = '\0';
      line = end + 1;
    }
    if (strlen(fields[i]) > longest[i])
      return -1;
  }
  return 0;
}

int data_file_next(DataFile *data, char *fields[], int count, const size_t longest[])
{
  for (;;) {
    const int read = read_line(data);
    if (read <= 0)
      return read == 0 ? DATA_END : DATA_BAD_LINE;
    if (data->line[0] != '\0' && data->line[0] != '#')
      return split(data->line, fields, count, longest) == 0 ? DATA_LINE : DATA_BAD_LINE;
  }
}

int data_field_number(const char *text, int32_t lowest, int32_t highest, int32_t *value)
{
  char *end = NULL;
  errno = 0;
  const long number = strtol(text, &end, 10);
  if (text[0] == '\0' || *end != '\0' || errno != 0 || number < lowest || number > highest)
    return -1;
  *value = (int32_t)number;
  return 0;
}
