#include "query/input_binds.h"

#include <cstdlib>
#include <cstring>
#include <string>

int32_t db_stream_check_input_binds(DB_STREAM *stream, const char *sql, char **rewritten)
{
  *rewritten = nullptr;
  stream->input_binds_checked = 1;
  stream->input_bind_count = 0;
  std::string text;
  const char *rest = sql;
  for (const char *marker = std::strstr(rest, " ?"); marker; marker = std::strstr(rest, " ?")) {
    text.append(rest, marker);
    text += " :i" + std::to_string(++stream->input_bind_count);
    rest = marker + 2;
  }
  if (stream->input_bind_count == 0)
    return 0;
  text += rest;
  *rewritten = strdup(text.c_str());
  return *rewritten ? 0 : -12;
}
