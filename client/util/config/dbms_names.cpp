// DBMS ids from release descriptions, client environment settings and the
// instance-string parser.
#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_env.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE path_too_long = -269;

struct DbmsPattern {
  const char *text;
  int32_t id;
};

// Looked for in this order; the first hit decides. "DB2" alone is decided
// apart because it depends on "EXTENDED" anywhere in the text.
constexpr std::array<DbmsPattern, 9> dbms_before_db2 = {{
    {"ORACLE", VLS_DBMS_ORACLE},
    {"INFORMIX/UDO", VLS_DBMS_INFORMIX_UDO},
    {"INFORMIX", VLS_DBMS_INFORMIX},
    {"SYBASE", VLS_DBMS_SYBASE},
    {"SQL SERVER", VLS_DBMS_SQLSERVER},
    {"SQLSERVER", VLS_DBMS_SQLSERVER},
    {"INGRES", VLS_DBMS_UNKNOWN},
    {"DB2/6000 EXTENDED", VLS_DBMS_DB2_EXTENDED},
    {"DB2/NT EXTENDED", VLS_DBMS_DB2_EXTENDED},
}};

constexpr std::array<const char *, 6> direct_dbms_names = {
    "db2", "informix", "oracle", "oracle9i", "oracle10g", "sqlserver"};

// Environment names a direct instance string may set.
constexpr std::array<const char *, 2> settable_names = {"NLS_LANG", "DB2CODEPAGE"};

bool equals_nocase(std::string_view a, const char *b)
{
  return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

bool copy_field(std::string_view field, char *out, size_t size)
{
  if (field.size() >= size)
    return false;
  std::memcpy(out, field.data(), field.size());
  out[field.size()] = '\0';
  return true;
}

std::string_view without_trailing_slash(std::string_view text)
{
  if (!text.empty() && text.back() == '/')
    text.remove_suffix(1);
  return text;
}

// Splits `rest` at ';' into at most VLS_URL_MAX_ENTRIES allocated entries.
VL_ERROR_CODE split_entries(std::string_view rest, bool set_env, int32_t *count, char ***list)
{
  auto **entries = static_cast<char **>(std::calloc(VLS_URL_MAX_ENTRIES, sizeof(char *)));
  if (entries == nullptr)
    return no_memory;
  int32_t n = 0;
  while (n < VLS_URL_MAX_ENTRIES) {
    const size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view entry = rest.substr(0, end);
    auto *copy = static_cast<char *>(std::calloc(entry.size() + 1, 1));
    if (copy == nullptr) {
      for (int32_t i = 0; i < n; ++i)
        std::free(entries[i]);
      std::free(entries);
      return no_memory;
    }
    std::memcpy(copy, entry.data(), entry.size());
    entries[n++] = copy;
    const size_t equals = entry.find('=');
    if (set_env && equals != std::string_view::npos) {
      const std::string name(entry.substr(0, equals));
      if (VLS_is_dbms_setting_name(name.c_str()) != 0)
        VLS_setenv(name.c_str(), std::string(entry.substr(equals + 1)).c_str());
    }
    if (end == rest.size() || end + 1 == rest.size())
      break;
    rest.remove_prefix(end + 1);
  }
  *count = n;
  *list = entries;
  return 0;
}

} // namespace

int32_t VLS_is_dbms_setting_name(const char *name)
{
  if (name == nullptr)
    return 0;
  const auto same = [&](const char *allowed) { return std::strcmp(name, allowed) == 0; };
  return std::any_of(settable_names.begin(), settable_names.end(), same) ? 1 : 0;
}

int32_t VLS_dbms_id_of_release(const VL_RELEASE *release)
{
  std::string description(release->desc, strnlen(release->desc, sizeof release->desc));
  for (char &c : description)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto contains = [&](const char *part) { return description.find(part) != std::string::npos; };
  for (const DbmsPattern &pattern : dbms_before_db2)
    if (contains(pattern.text))
      return pattern.id;
  if (contains("DB2/EXTENDED"))
    return VLS_DBMS_DB2_EXTENDED;
  if (contains("DB2"))
    return contains("EXTENDED") ? VLS_DBMS_DB2_EXTENDED : VLS_DBMS_DB2;
  if (contains("KELVANE"))
    return VLS_DBMS_KELVANE;
  return VLS_DBMS_UNKNOWN;
}

VL_ERROR_CODE VLS_get_dbms_id(VL_CONNECTION *connection, int32_t *id)
{
  if (id == nullptr)
    return invalid_pointer;
  *id = VLS_DBMS_UNKNOWN;
  VL_RELEASE release{};
  const VL_ERROR_CODE status = VL_connection_get_release(connection, &release);
  if (status == VL_SUCCESS)
    *id = VLS_dbms_id_of_release(&release);
  return status;
}

int32_t VLS_is_extended_dbms(VL_CONNECTION *connection, int32_t *id)
{
  return VLS_get_dbms_id(connection, id) == VL_SUCCESS &&
         (*id == VLS_DBMS_INFORMIX_UDO || *id == VLS_DBMS_DB2_EXTENDED);
}

char *VLS_clntgetchar(const char *name)
{
  if (name == nullptr || *name == '\0')
    return nullptr;
  return VLS_getenv(name);
}

char *VLS_clntgetlang(void)
{
  return VLS_getenv("VLM_LANG");
}

VL_ERROR_CODE VLS_copy_env_var(char *buffer, const char *name)
{
  if (buffer == nullptr || name == nullptr)
    return invalid_pointer;
  const char *value = VLS_getenv(name);
  if (value == nullptr)
    return invalid_pointer;
  std::string_view text(value);
  copy_field(text.substr(0, VLS_URL_DATABASE_SIZE - 1), buffer, VLS_URL_DATABASE_SIZE);
  return 0;
}

VL_ERROR_CODE VLS_alloc_and_copy_env_var(char **cell, const char *name)
{
  if (cell == nullptr || *cell != nullptr || name == nullptr)
    return invalid_pointer;
  constexpr size_t size = 33;
  auto *copy = static_cast<char *>(std::calloc(size, 1));
  if (copy == nullptr)
    return no_memory;
  const char *value = VLS_getenv(name);
  if (value == nullptr) {
    std::free(copy);
    return invalid_pointer;
  }
  std::strncpy(copy, value, size - 1);
  *cell = copy;
  return 0;
}

VL_ERROR_CODE VLS_copy_env_var_from_list(char *buffer, const char *name, int32_t count,
                                         char *const *list)
{
  if (buffer == nullptr || name == nullptr)
    return invalid_pointer;
  if (count < 1)
    return invalid_value;
  for (int32_t i = 0; i < count; ++i) {
    if (list[i] == nullptr)
      continue;
    const std::string_view entry(list[i]);
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos || !equals_nocase(entry.substr(0, equals), name))
      continue;
    copy_field(entry.substr(equals + 1).substr(0, VLS_URL_DATABASE_SIZE - 1), buffer,
               VLS_URL_DATABASE_SIZE);
    return 0;
  }
  return -1;
}

VL_ERROR_CODE VLS_parse_url_string(const char *text, char *dbms_name, char *server, char *service,
                                   char *database, int32_t *entry_count, char ***entries,
                                   int32_t *direct, int32_t set_env)
{
  dbms_name[0] = server[0] = service[0] = database[0] = '\0';
  *entry_count = 0;
  *entries = nullptr;
  *direct = 0;
  if (text == nullptr || *text == '\0')
    return invalid_value;
  std::string_view rest(text);
  constexpr std::string_view prefix = "vlm:";
  if (rest.size() < prefix.size() || strncasecmp(text, prefix.data(), prefix.size()) != 0)
    return copy_field(rest, service, VLS_URL_NAME_SIZE) ? 0 : invalid_value;
  rest.remove_prefix(prefix.size());
  rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));

  const size_t colon = rest.find(':');
  const std::string_view first = rest.substr(0, colon);
  if (first.empty())
    return invalid_value;
  const bool is_direct = std::any_of(direct_dbms_names.begin(), direct_dbms_names.end(),
                                     [&](const char *name) { return equals_nocase(first, name); });
  if (!copy_field(first, is_direct ? dbms_name : server, VLS_URL_NAME_SIZE))
    return invalid_value;
  *direct = is_direct ? 1 : 0;
  if (colon == std::string_view::npos || colon + 1 == rest.size())
    return 0;
  rest.remove_prefix(colon + 1);

  if (!is_direct) {
    const size_t slash = rest.find('/');
    if (!copy_field(rest.substr(0, slash), service, VLS_URL_NAME_SIZE))
      return invalid_value;
    if (slash == std::string_view::npos || slash + 1 == rest.size())
      return 0;
    rest.remove_prefix(slash + 1);
    if (rest.size() > 511)
      return path_too_long;
  } else if (rest.size() > 509) {
    return path_too_long;
  }
  const size_t semicolon = rest.find(';');
  copy_field(without_trailing_slash(rest.substr(0, semicolon)), database, VLS_URL_DATABASE_SIZE);
  if (semicolon == std::string_view::npos || semicolon + 1 == rest.size())
    return 0;
  rest.remove_prefix(semicolon + 1);
  return split_entries(rest, is_direct && set_env != 0, entry_count, entries);
}

int32_t VLS_is_direct_connect_url(const char *text)
{
  char dbms_name[VLS_URL_NAME_SIZE];
  char server[VLS_URL_NAME_SIZE];
  char service[VLS_URL_NAME_SIZE];
  char database[VLS_URL_DATABASE_SIZE];
  int32_t count = 0;
  char **entries = nullptr;
  int32_t direct = 0;
  const VL_ERROR_CODE rc = VLS_parse_url_string(text, dbms_name, server, service, database, &count,
                                                &entries, &direct, 0);
  for (int32_t i = 0; i < count; ++i)
    std::free(entries[i]);
  std::free(entries);
  return rc == 0 && direct != 0 ? 1 : 0;
}
