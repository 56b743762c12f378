// SQL keywords and legal column names made from a file's names.
#include "export/helpers/vlmx_helpers.h"

#include "export/helpers/column_types.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace
{

constexpr const char *kKeywords[] = {
    "ALL",      "AND",      "ANY",       "AS",      "ASC",       "AUTHORIZATION", "AVG",
    "BEGIN",    "BETWEEN",  "BY",        "CHAR",    "CHARACTER", "CHECK",         "CLOSE",
    "COBOL",    "COMMIT",   "CONTINUE",  "COUNT",   "CREATE",    "CURRENT",       "CURSOR",
    "DEC",      "DECIMAL",  "DECLARE",   "DELETE",  "DESC",      "DISTINCT",      "DOUBLE",
    "END",      "ESCAPE",   "EXEC",      "EXIST",   "FETCH",     "FLOAT",         "FOR",
    "FORTRAN",  "FOUND",    "FROM",      "GO",      "GOTO",      "GRANT",         "GROUP",
    "HAVING",   "IN",       "INDICATOR", "INSERT",  "INT",       "INTEGER",       "INTO",
    "IS",       "LANGUAGE", "LEVEL",     "LIKE",    "MAX",       "MIN",           "MODULE",
    "NOT",      "NULL",     "NUMERIC",   "OF",      "ON",        "OPEN",          "OPTION",
    "OR",       "ORDER",    "PASCAL",    "PLI",     "PRECISION", "PRIVILEGES",    "PROCEDURE",
    "PUBLIC",   "REAL",     "ROLLBACK",  "SCHEMA",  "SECTION",   "SELECT",        "SET",
    "SMALLINT", "SOME",     "SQL",       "SQLCODE", "SQLERROR",  "SUM",           "TABLE",
    "TO",       "UNION",    "UNIQUE",    "UPDATE",  "USER",      "VALUES",        "VIEW",
    "WHENEVER", "WHERE",    "WITH",      "WORK"};
static_assert(std::size(kKeywords) == 95);

constexpr VL_ERROR_CODE kKeywordViolation = -292;
constexpr size_t kNameWidth = 32;

} // namespace

extern "C" int32_t VLS_is_sql_keyword(const char *name)
{
  if (name == nullptr)
    return 0;
  for (const char *keyword : kKeywords)
    if (strcasecmp(keyword, name) == 0)
      return 1;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_ColName_Generate(char *name, const char *source, const char *prefix)
{
  if (name == nullptr || source == nullptr)
    return -65;
  name[0] = '\0';
  char legal[kNameWidth + 1];
  std::snprintf(legal, sizeof legal, "%s", source);
  for (char *at = legal; *at != '\0'; ++at)
    if (*at == '#' || *at == '-')
      *at = '_';
  if (VLS_is_sql_keyword(legal)) {
    if (prefix == nullptr || prefix[0] == '\0') {
      std::strcpy(name, legal);
      return kKeywordViolation;
    }
    std::snprintf(name, VLMX_COLUMN_NAME_SIZE, "%.32s%s", prefix, legal);
    return 0;
  }
  std::strcpy(name, legal);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_opcode_verify_access(int32_t opcode, uint32_t privileges, char *text)
{
  if (text == nullptr)
    return -65;
  struct Need {
    uint32_t privilege;
    const char *name;
    bool (*needed)(int32_t);
  };
  static constexpr Need kNeeds[] = {
      {8, "Insert", [](int32_t op) { return op == 1 || op == 2 || op == 3 || op == 7; }},
      {16, "Delete", [](int32_t op) { return op == 2 || op == 5; }},
      {4, "Update", [](int32_t op) { return op == 6 || op == 7; }},
      {2, "Select", [](int32_t op) { return op == 5 || op == 6 || op == 7; }}};
  text[0] = '\0';
  for (const Need &need : kNeeds) {
    if (!need.needed(opcode) || (privileges & need.privilege) != 0)
      continue;
    if (text[0] != '\0')
      std::strcat(text, ",");
    std::strcat(text, need.name);
  }
  return text[0] == '\0' ? 0 : -25;
}

extern "C" int32_t VLS_ColType_get_dbms_maxsize(int32_t column_type, int32_t dbms_id)
{
  if (column_type != vlmx_type::kString)
    return 0;
  switch (dbms_id) {
  case 1:
    return 4000;
  case 2:
    return 32767;
  case 4:
  case 8:
    return 32672;
  case 5:
    return 8000;
  default:
    return 255;
  }
}
