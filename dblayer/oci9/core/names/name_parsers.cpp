// Splitting user-given table, column and version names into their parts,
// and comparing names.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "vlm_ustring.h"

namespace
{

constexpr std::size_t kQualifiedColumnMax = 299;

// Copies a part cut to the field and upper-cases it.
void put_part(DB_INSTANCE *instance, std::string_view part, char *field, int32_t size)
{
  const std::size_t length = part.size() < static_cast<std::size_t>(size) ? part.size() : size - 1;
  std::memcpy(field, part.data(), length);
  field[length] = '\0';
  if (length > 0)
    UPPERCASE(instance, field, size);
}

std::string_view text_of(const char *text)
{
  return std::string_view(text ? text : "");
}

void clear(char *field)
{
  if (field)
    field[0] = '\0';
}

} // namespace

void db_parse_table_name(DB_INSTANCE *instance, const char *name, const char *default_owner,
                         char *database, char *owner, char *table)
{
  clear(database);
  const std::string_view whole = text_of(name);
  const std::size_t dot = whole.rfind('.');
  if (dot == std::string_view::npos) {
    put_part(instance, text_of(default_owner), owner, DB_OWNER_NAME_SIZE);
    put_part(instance, whole, table, DB_TABLE_NAME_SIZE);
  } else {
    put_part(instance, whole.substr(0, dot), owner, DB_OWNER_NAME_SIZE);
    put_part(instance, whole.substr(dot + 1), table, DB_TABLE_NAME_SIZE);
  }
}

int32_t db_parse_column_name(DB_INSTANCE *instance, const char *name, const char *default_owner,
                             char *database, char *owner, char *table, char *column)
{
  clear(database);
  std::string_view whole = text_of(name);
  if (whole.size() > kQualifiedColumnMax)
    whole = whole.substr(0, kQualifiedColumnMax);
  const std::size_t dot = whole.rfind('.');
  if (dot == std::string_view::npos) {
    put_part(instance, whole, column, DB_COLUMN_NAME_SIZE);
    clear(owner);
    clear(table);
    return 0;
  }
  put_part(instance, whole.substr(dot + 1), column, DB_COLUMN_NAME_SIZE);
  const std::string_view rest = whole.substr(0, dot);
  const std::size_t second = rest.rfind('.');
  if (second == std::string_view::npos) {
    put_part(instance, rest, table, DB_TABLE_NAME_SIZE);
    put_part(instance, text_of(default_owner), owner, DB_OWNER_NAME_SIZE);
  } else {
    put_part(instance, rest.substr(second + 1), table, DB_TABLE_NAME_SIZE);
    put_part(instance, rest.substr(0, second), owner, DB_OWNER_NAME_SIZE);
  }
  return 0;
}

void db_parse_column_with_aggregate(DB_INSTANCE *instance, const char *name,
                                    const char *default_owner, char *owner, char *table,
                                    char *column, char *aggregate)
{
  db_parse_column_name(instance, name, default_owner, nullptr, owner, table, column);
  if (!aggregate)
    return;
  aggregate[0] = '\0';
  const std::size_t column_length = std::strlen(column);
  if (table[0] == '\0' || column_length == 0 || column[column_length - 1] != ')')
    return;
  column[column_length - 1] = '\0';
  char *holder = std::strchr(owner, '(') ? owner : table;
  char *open = std::strchr(holder, '(');
  if (!open)
    return;
  const std::size_t function_length = static_cast<std::size_t>(open - holder);
  std::memcpy(aggregate, holder, function_length);
  aggregate[function_length] = '\0';
  std::memmove(holder, open + 1, std::strlen(open + 1) + 1);
}

int32_t db_equal_table_names(DB_INSTANCE *instance, const char *name, const char *owner,
                             const char *table)
{
  char parsed_owner[DB_OWNER_NAME_SIZE], parsed_table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, name, instance->user_name, nullptr, parsed_owner, parsed_table);
  return strcasecmp(parsed_owner, owner ? owner : "") == 0 &&
                 strcasecmp(parsed_table, table ? table : "") == 0
             ? 1
             : 0;
}

int32_t db_equal_column_names(DB_INSTANCE *instance, const char *name, const char *default_owner,
                              const char *, const char *owner, const char *table,
                              const char *column)
{
  char parsed_owner[DB_OWNER_NAME_SIZE], parsed_table[DB_TABLE_NAME_SIZE],
      parsed_column[DB_COLUMN_NAME_SIZE];
  db_parse_column_name(instance, name, default_owner, nullptr, parsed_owner, parsed_table,
                       parsed_column);
  if (std::strcmp(parsed_column, column ? column : "") != 0)
    return 0;
  if (parsed_table[0] != '\0' && (std::strcmp(parsed_table, table ? table : "") != 0 ||
                                  std::strcmp(parsed_owner, owner ? owner : "") != 0)) {
    return 0;
  }
  return 1;
}

int32_t db_compare_names(DB_INSTANCE *, const char *a, const char *b)
{
  return strcasecmp(a, b);
}

int32_t db_compare_wnames(DB_INSTANCE *, const uint16_t *a, const uint16_t *b)
{
  return VLS_wstrcasecmp(a, b);
}

bool db_is_plain_identifier(const char *name, int32_t size)
{
  const std::size_t length = name ? std::strlen(name) : 0;
  if (length == 0 || length >= static_cast<std::size_t>(size) ||
      !std::isalpha(static_cast<unsigned char>(name[0]))) {
    return false;
  }
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '_' && c != '$' && c != '#')
      return false;
  }
  return true;
}

char *db_sql_embed_quotes(char *text, int32_t size)
{
  const std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(DB_QUOTED_TEXT_MAX))
    return nullptr;
  std::string doubled;
  for (std::size_t i = 0; i < length; ++i) {
    doubled += text[i];
    if (text[i] == '\'')
      doubled += '\'';
  }
  if (size < 0 || doubled.size() >= static_cast<std::size_t>(size))
    return nullptr;
  std::memcpy(text, doubled.c_str(), doubled.size() + 1);
  return text;
}

extern "C" {

VL_ERROR_CODE DB_table_parse_name(DB_INSTANCE *instance, const char *name, char *database,
                                  char *owner, char *table)
{
  db_parse_table_name(instance, name, instance->user_name, database, owner, table);
  return 0;
}

VL_ERROR_CODE DB_column_parse_name(DB_INSTANCE *instance, const char *name, char *database,
                                   char *owner, char *table, char *column)
{
  return db_parse_column_name(instance, name, instance->user_name, database, owner, table, column);
}

VL_ERROR_CODE DB_version_parse_name(DB_INSTANCE *instance, const char *name, char *owner,
                                    char *version)
{
  const std::string_view whole = text_of(name);
  const std::size_t dot = whole.rfind('.');
  std::string_view version_part = whole;
  if (dot == std::string_view::npos) {
    put_part(instance, instance->user_name, owner, DB_OWNER_NAME_SIZE);
  } else {
    put_part(instance, whole.substr(0, dot), owner, DB_OWNER_NAME_SIZE);
    version_part = whole.substr(dot + 1);
  }
  std::snprintf(
      version, DB_VERSION_NAME_SIZE, "%.*s",
      static_cast<int>(std::min<std::size_t>(version_part.size(), DB_VERSION_NAME_SIZE - 1)),
      version_part.data());
  return 0;
}

} // extern "C"
