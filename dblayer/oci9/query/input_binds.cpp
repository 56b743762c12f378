#include "query/input_binds.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// The end of the quoted text that starts at quote (a doubled quote stays
// inside it): the character after the closing quote, or the text's end.
const char *past_quoted(const char *quote)
{
  const char mark = *quote;
  const char *p = quote + 1;
  while (*p) {
    if (*p++ != mark)
      continue;
    if (*p != mark)
      return p;
    ++p;
  }
  return p;
}

} // namespace

int32_t db_stream_check_input_binds(DB_STREAM *stream, const char *sql, char **rewritten)
{
  *rewritten = nullptr;
  stream->input_binds_checked = 1;
  stream->input_bind_count = 0;
  std::string text;
  const char *copied = sql; // the text before this point is in `text`
  for (const char *p = sql; *p;) {
    if (*p == '\'' || *p == '"') {
      p = past_quoted(p);
    } else if (p[0] == ' ' && p[1] == '?') {
      text.append(copied, p);
      text += " :i" + std::to_string(++stream->input_bind_count);
      copied = p += 2;
    } else {
      ++p;
    }
  }
  if (stream->input_bind_count == 0)
    return 0;
  text += copied;
  *rewritten = strdup(text.c_str());
  return *rewritten ? 0 : -12;
}
