#include "rows/state_updates/where_for_adds.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/names/upper_case.h"

namespace
{

// A character that continues a name, or joins it to a qualifier before it.
bool continues_name(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
         c == '"' || c == '.';
}

// Replaces with `by` each occurrence of `name` that is followed by '.' and
// is not the tail of a longer or qualified name; true when one was.
bool replace_qualifier(std::string &text, const std::string &name, const std::string &by)
{
  if (name.empty())
    return false;
  bool replaced = false;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if (at < from || end >= text.size() || text[end] != '.')
      continue;
    if (at > 0 && continues_name(text[at - 1]))
      continue;
    out.append(text, from, at - from).append(by);
    from = end;
    replaced = true;
  }
  if (replaced)
    text = out.append(text, from, std::string::npos);
  return replaced;
}

} // namespace

int32_t db_qualify_where_for_adds(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                  char **where, const char *adds_table)
{
  const auto size = static_cast<int32_t>(std::strlen(*where) + 1);
  UPPERCASE(instance, *where, size);

  const std::string owner = registration->owner, table = registration->table_name;
  const char *dot = std::strrchr(adds_table, '.');
  const std::string bare = dot ? dot + 1 : adds_table;
  const std::string database = registration->database;
  const std::string qualifiers[] = {database.empty() ? "" : database + "." + owner + "." + table,
                                    owner + "." + table, table};
  std::string text = *where;
  bool changed = false;
  for (const std::string &qualifier : qualifiers)
    changed = replace_qualifier(text, qualifier, bare) || changed;
  if (dot)
    changed = replace_qualifier(text, bare, adds_table) || changed;
  if (!changed)
    return 0;
  if (text.size() + 1 > static_cast<std::size_t>(size)) {
    auto *grown = static_cast<char *>(std::realloc(*where, text.size() + 1));
    if (!grown)
      return -12;
    *where = grown;
  }
  std::memcpy(*where, text.c_str(), text.size() + 1);
  return 0;
}
