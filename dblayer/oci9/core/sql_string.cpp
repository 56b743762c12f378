#include "core/sql_string.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "core/instance.h"

namespace
{

constexpr uint32_t kBlock = 2048;

bool pretty_sql()
{
  return std::getenv("VLMPRETTYSQL") != nullptr;
}

void free_growable(SQLstring &string)
{
  if (string.growable)
    std::free(string.text);
  string.text = nullptr;
}

// Where the next text goes: a growable text keeps its length; a fixed
// buffer counts one more than it holds.
char *end_of(SQLstring *string)
{
  return string->growable ? string->text + string->length
                          : string->text + std::strlen(string->text);
}

} // namespace

SQLstring db_SQLstring_growable()
{
  SQLstring string{};
  string.growable = 1;
  string.multi_line = pretty_sql() ? 1 : 0;
  return string;
}

SQLstring db_SQLstring_fixed(char *buffer, uint32_t size)
{
  SQLstring string{};
  string.text = buffer;
  string.length = 1;
  string.capacity = size;
  string.multi_line = pretty_sql() ? 1 : 0;
  string.unchecked = size == DB_SQL_UNBOUNDED ? 1 : 0;
  if (size != 0)
    buffer[0] = '\0';
  return string;
}

int32_t db_SQLstring_concat(SQLstring *string, const char *text)
{
  const std::size_t n = text ? std::strlen(text) : 0;
  if (n == 0)
    return 0;
  if (!string->unchecked && string->length + n >= string->capacity) {
    if (!string->growable)
      return DB_SQL_TOO_LONG;
    const std::size_t wanted = (string->length + n + kBlock) / kBlock * kBlock;
    if (wanted > INT32_MAX)
      return -12;
    auto *grown = static_cast<char *>(std::realloc(string->text, wanted));
    if (!grown)
      return -12;
    if (string->capacity == 0)
      grown[0] = '\0';
    string->text = grown;
    string->capacity = static_cast<uint32_t>(wanted);
  }
  std::memcpy(end_of(string), text, n + 1);
  string->length += static_cast<uint32_t>(n);
  return 0;
}

int32_t db_SQLstring_eol(SQLstring *string)
{
  return string->multi_line ? db_SQLstring_concat(string, "\n") : 0;
}

int32_t db_SQLstring_addline(SQLstring *string, ...)
{
  va_list texts;
  va_start(texts, string);
  int32_t status = 0;
  while (const char *text = va_arg(texts, const char *)) {
    status = db_SQLstring_concat(string, text);
    if (status != 0)
      break;
  }
  va_end(texts);
  return status != 0 ? status : db_SQLstring_eol(string);
}

int32_t db_get_SQLstring(DB_INSTANCE *instance, SQLstring **string)
{
  *string = nullptr;
  SQLstringPoolEntry *first = &instance->sql_strings.first;
  SQLstringPoolEntry *entry = first;
  while (entry && entry->in_use)
    entry = entry->next;
  if (!entry) {
    entry = static_cast<SQLstringPoolEntry *>(std::calloc(1, sizeof(SQLstringPoolEntry)));
    if (!entry)
      return -12;
    entry->next = first->next;
    first->next = entry;
  }
  if (entry->string.capacity == 0)
    entry->string = db_SQLstring_growable();
  entry->in_use = 1;
  *string = &entry->string;
  return 0;
}

void db_release_SQLstring(DB_INSTANCE *instance, SQLstring *string)
{
  for (SQLstringPoolEntry *entry = &instance->sql_strings.first; entry; entry = entry->next) {
    if (&entry->string != string)
      continue;
    entry->in_use = 0;
    if (string->text)
      string->text[0] = '\0';
    string->length = 0;
    return;
  }
}

void db_reset_SQLstring_texts(DB_INSTANCE *instance)
{
  for (SQLstring &text : instance->sql_strings.texts) {
    free_growable(text);
    text = db_SQLstring_growable();
  }
}

int32_t db_free_SQLstring_pool(DB_INSTANCE *instance)
{
  SQLstringPool &pool = instance->sql_strings;
  free_growable(pool.first.string);
  while (SQLstringPoolEntry *entry = pool.first.next) {
    pool.first.next = entry->next;
    free_growable(entry->string);
    std::free(entry);
  }
  for (SQLstring &text : pool.texts)
    free_growable(text);
  pool = SQLstringPool{};
  return 0;
}
