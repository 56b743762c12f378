// Line helpers shared by the record dumps: a prefix, a label padded to the
// dump's value column, and the value.
#ifndef VLM_DUMP_DUMP_LINES_H
#define VLM_DUMP_DUMP_LINES_H

#include "vlm_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace vlm::dump
{

class Lines
{
public:
  Lines(FILE *stream, const char *prefix, int column)
      : stream_(stream), prefix_(prefix != nullptr ? prefix : ""), column_(column)
  {
  }

  void text(const char *label, const char *value) const
  {
    fprintf(stream_, "%s%-*s%s\n", prefix_, column_, label, value != nullptr ? value : "");
  }
  void quoted(const char *label, const char *value) const
  {
    text(label, VLS_sstr(value));
  }
  void number(const char *label, int64_t value) const
  {
    text(label, std::to_string(value).c_str());
  }
  void time(const char *label, int64_t seconds) const
  {
    char when[VLS_TIMESTR_SIZE];
    text(label, VLS_timestr(static_cast<time_t>(seconds), when, sizeof when, "%c"));
  }
  void blank() const
  {
    fputc('\n', stream_);
  }

  FILE *stream() const
  {
    return stream_;
  }
  const char *prefix() const
  {
    return prefix_;
  }

private:
  FILE *stream_;
  const char *prefix_;
  int column_;
};

// Prints each of `count` records with `list(out, record)`, an empty line
// between two records; nothing when `records` is NULL.
template <typename Record, typename List>
void list_separated(const Lines &out, const Record *records, int32_t count, List list)
{
  for (int32_t i = 0; records != nullptr && i < count; ++i) {
    if (i > 0)
      out.blank();
    list(out, records[i]);
  }
}

// A table of `count` rows, each printed by `list_row(stream, &row, prefix)`:
// the heading line, a rule, the rows and the rule again; nothing without
// rows.
template <typename Row, typename ListRow>
void list_table(FILE *stream, const char *prefix, const char *heading, const char *rule,
                const Row *rows, int32_t count, ListRow list_row)
{
  if (count < 1 || rows == nullptr)
    return;
  if (prefix == nullptr)
    prefix = "";
  fprintf(stream, "%s%s\n", prefix, heading);
  fprintf(stream, "%s%s\n", prefix, rule);
  for (int32_t i = 0; i < count; ++i)
    list_row(stream, &rows[i], prefix);
  fprintf(stream, "%s%s\n", prefix, rule);
}

// The indent of a nested record: blanks as wide as the prefix plus 2.
inline std::string nested_indent(const char *prefix)
{
  char indent[VLS_INDENT_SIZE];
  VLS_make_blank_indent(prefix, indent, 2);
  return indent;
}

// The text of a fixed-size field, which a peer may have filled to its end
// without a NUL.
template <size_t N> std::string field_text(const char (&field)[N])
{
  return std::string(field, strnlen(field, N));
}

} // namespace vlm::dump

#endif
