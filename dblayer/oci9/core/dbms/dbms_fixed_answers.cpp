// The answers about the database that do not depend on the connection:
// names, function names, reserved words, qualification and properties.
#include <cstdlib>
#include <cstring>

#include "vlm_dbms.h"

namespace
{

constexpr const char *kFunctionNames[DB_DBMS_FUNCTION_COUNT] = {
    "UPPER",  "LOWER",   "CONCAT",   "ASCII",  "LENGTH", "LENGTHB", "CHR",   "LTRIM", "RTRIM",
    "SUBSTR", "SUBSTRB", "SOUNDEX",  "NONE",   "NONE",   "CEIL",    "FLOOR", "ROUND", "LN",
    "NONE",   "LOG",     "MOD",      "POWER",  "SIGN",   "TRUNC",   "SINH",  "COSH",  "TANH",
    "NONE",   "NONE",    "NONE",     "NONE",   "SIN",    "COS",     "TAN",   "NONE",  "NONE",
    "NONE",   "ABS",     "VARIANCE", "STDDEV", "AVG",    "COUNT",   "MAX",   "MIN",   "SUM",
    "NONE",   "NONE",    "CAST",     "USER",   "%",      "_",       "\"",    "\"",    "NONE",
    "NONE",   "ESCAPE",  "",
};

constexpr const char *kReservedWords[DB_DBMS_RESERVED_WORD_COUNT] = {
    "ACCESS",     "ADD",      "ALL",       "ALTER",   "AND",        "ANY",      "AS",
    "ASC",        "AUDIT",    "AVG",       "BETWEEN", "BY",         "CHAR",     "CHARACTER",
    "CHECK",      "CLUSTER",  "COLUMN",    "COMMENT", "COMPRESS",   "CONECT",   "CREATE",
    "CURRENT",    "DATE",     "DECIMAL",   "DEFAULT", "DELETE",     "DESC",     "DISTINCT",
    "DROP",       "ELSE",     "EXCLUSIVE", "EXEC",    "EXISTS",     "FETCH",    "FILE",
    "FLOAT",      "FOR",      "FROM",      "GRANT",   "GROUP",      "HAVING",   "IDENTIFIED",
    "IMMEDIATE",  "IN",       "INCREMENT", "INDEX",   "INITIAL",    "INSERT",   "INTEGER",
    "INTERSECT",  "INTO",     "IS",        "LEVEL",   "LIKE",       "LOCK",     "LONG",
    "MAXEXTENT",  "MINUS",    "MLSLABEL",  "MODE",    "MODIFY",     "NOAUDIT",  "NOCOMPRESS",
    "NOT",        "NOWAIT",   "NULL",      "NUMBER",  "OF",         "OFFLINE",  "ON",
    "ONLINE",     "OPTION",   "OR",        "ORDER",   "PLI",        "PCTREE",   "PRIOR",
    "PRIVILEGES", "PUBLIC",   "RAW",       "RENAME",  "RESOURCE",   "REVOKE",   "ROW",
    "ROWID",      "ROWLABEL", "ROWNUM",    "ROWS",    "SELECT",     "SESSION",  "SET",
    "SHARE",      "SIZE",     "SMALLINT",  "START",   "SUCCESSFUL", "SYNONYM",  "SYSDATE",
    "TABLE",      "THEN",     "TO",        "TRIGGER", "UID",        "UNION",    "UNIQUE",
    "UPDATE",     "USER",     "VALIDATE",  "VALUES",  "VARCHAR",    "VARCHAR2", "VIEW",
    "WHENEVER",   "WHERE",    "WITH",
};

constexpr int32_t kQualifyRules = 53;

// A new array of `count` new texts copied from `texts` (null: empty texts).
VL_ERROR_CODE copy_list(const char *const *texts, int32_t count, int32_t *count_out, char ***names)
{
  auto **list = static_cast<char **>(std::calloc(static_cast<size_t>(count), sizeof(char *)));
  if (!list)
    return -12;
  for (int32_t i = 0; i < count; ++i) {
    list[i] = static_cast<char *>(std::calloc(DB_DBMS_NAME_SIZE, 1));
    if (!list[i]) {
      DB_dbms_free_name_list(i, list);
      return -12;
    }
    if (texts)
      std::strncpy(list[i], texts[i], DB_DBMS_NAME_SIZE - 1);
  }
  *names = list;
  *count_out = count;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_dbms_get_name(char *name)
{
  std::strcpy(name, "Oracle");
  return 0;
}

int32_t DB_dbms_get_id(void)
{
  return DB_DBMS_ID;
}

int32_t DB_dbms_get_properties(void)
{
  return DB_DBMS_PROPERTIES;
}

VL_ERROR_CODE DB_dbms_get_qualify_rules(int32_t *rules, char *separators)
{
  if (!rules || !separators)
    return -66;
  *rules = kQualifyRules;
  std::memcpy(separators, " ..", 4);
  return 0;
}

int32_t DB_dbms_is_case_sensitive(void)
{
  return 0;
}

VL_ERROR_CODE DB_dbms_get_nlsenv(char *name)
{
  std::strcpy(name, "NLS_LANG");
  return 0;
}

VL_ERROR_CODE DB_database_get_current(DB_INSTANCE *, char *name)
{
  name[0] = '\0';
  return 0;
}

VL_ERROR_CODE DB_database_list(DB_INSTANCE *, char ***list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return 0;
}

VL_ERROR_CODE DB_database_use(DB_INSTANCE *, const char *)
{
  return -1008;
}

VL_ERROR_CODE DB_database_version_get(DB_INSTANCE *, char *text)
{
  std::strcpy(text, "To be implemented.");
  return 0;
}

VL_ERROR_CODE DB_initialize_new_thread(void)
{
  return 0;
}

VL_ERROR_CODE DB_dbms_shape_attr_name(int32_t *first_word, int32_t *count, char ***names)
{
  if (!first_word || !count || !names)
    return -66;
  *first_word = 0;
  *count = 0;
  return copy_list(nullptr, DB_DBMS_SHAPE_ATTRIBUTE_COUNT, count, names);
}

char *DB_get_feature_identifier(const VL_LAYERINFO *layer, char *name)
{
  std::memcpy(name, layer->spatial_column, sizeof layer->spatial_column);
  name[sizeof layer->spatial_column - 1] = '\0';
  return name;
}

VL_ERROR_CODE DB_dbms_get_function_name(int32_t *count, char ***names)
{
  if (!count || !names)
    return -66;
  *count = 0;
  return copy_list(kFunctionNames, DB_DBMS_FUNCTION_COUNT, count, names);
}

VL_ERROR_CODE DB_dbms_get_reserved_keyword_list(int32_t *count, char ***names)
{
  if (!count || !names)
    return -66;
  *count = 0;
  return copy_list(kReservedWords, DB_DBMS_RESERVED_WORD_COUNT, count, names);
}

void DB_dbms_free_name_list(int32_t count, char **names)
{
  if (!names)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

} // extern "C"
