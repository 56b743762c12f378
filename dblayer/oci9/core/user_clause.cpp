// Table qualifiers of a user's clause turned into the aliases of the
// versioned views that replace the tables.
#include "core/user_clause.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "vlm_dbnames.h"

namespace
{

std::string upper(const char *text)
{
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool continues_a_name(const std::string &text, size_t at)
{
  if (at == 0)
    return false;
  const unsigned char before = static_cast<unsigned char>(text[at - 1]);
  return before == '.' || std::isalnum(before) || before == '_' || before == '$' || before == '#';
}

// Replaces every free occurrence of pattern in both texts by "alias.".
void replace_all(std::string &clause, std::string &copy, const std::string &pattern,
                 const std::string &alias)
{
  const std::string replacement = alias + ".";
  size_t at = 0;
  while ((at = copy.find(pattern, at)) != std::string::npos) {
    if (continues_a_name(copy, at)) {
      at += pattern.size();
      continue;
    }
    clause.replace(at, pattern.size(), replacement);
    copy.replace(at, pattern.size(), replacement);
    at += replacement.size();
  }
}

} // namespace

int32_t db_make_table_patterns(DB_INSTANCE *instance, const char *user, const StateFilter *filter,
                               std::vector<DB_TABLE_PATTERN> *patterns)
{
  patterns->clear();
  if (!filter || filter->kind == STATE_FILTER_NONE || !filter->tables)
    return 0;
  try {
    for (int32_t i = 0; i < filter->table_count; ++i) {
      const StateFilterTable &table = filter->tables[i];
      if (table.registration_id <= 0)
        continue;
      char database[DB_QUALIFIED_NAME_SIZE] = "";
      char owner[DB_OWNER_NAME_SIZE] = "";
      char name[DB_TABLE_NAME_SIZE] = "";
      db_parse_table_name(instance, table.table_name, user, database, owner, name);
      DB_TABLE_PATTERN pattern;
      pattern.long_form = database[0] ? std::string(database) + "." : std::string();
      pattern.long_form += std::string(owner) + "." + name + ".";
      pattern.short_form = std::string(name) + ".";
      pattern.alias = table.alias;
      patterns->push_back(std::move(pattern));
    }
    // A table name that two owners share is rewritten only in its long form.
    for (size_t i = 0; i < patterns->size(); ++i) {
      for (size_t j = i + 1; j < patterns->size(); ++j) {
        DB_TABLE_PATTERN &a = (*patterns)[i], &b = (*patterns)[j];
        if (!a.short_form.empty() && a.short_form == b.short_form) {
          a.short_form.clear();
          b.short_form.clear();
        }
      }
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

int32_t db_parse_user_clause(DB_INSTANCE *instance, char **clause, const StateFilter *filter,
                             const char *user)
{
  if (!clause || !*clause)
    return 0;
  std::vector<DB_TABLE_PATTERN> patterns;
  if (int32_t status = db_make_table_patterns(instance, user, filter, &patterns); status != 0)
    return status;
  if (patterns.empty())
    return 0;
  try {
    std::string text(*clause);
    std::string copy = upper(*clause);
    for (const DB_TABLE_PATTERN &pattern : patterns)
      replace_all(text, copy, upper(pattern.long_form.c_str()), pattern.alias);
    for (const DB_TABLE_PATTERN &pattern : patterns) {
      if (!pattern.short_form.empty())
        replace_all(text, copy, upper(pattern.short_form.c_str()), pattern.alias);
    }
    if (text.size() > std::strlen(*clause)) {
      char *grown = static_cast<char *>(std::realloc(*clause, text.size() + 1));
      if (!grown)
        return -12;
      *clause = grown;
    }
    std::memcpy(*clause, text.c_str(), text.size() + 1);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}
