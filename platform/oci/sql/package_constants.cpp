#include <algorithm>
#include <array>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

struct PackageConstant {
  const char *package;
  const char *name;
};

// Constants of Oracle's built-in packages; the compatibility schemas offer
// each as a function without arguments.
constexpr std::array kConstants = {
    PackageConstant{"DBMS_LOCK", "NL_MODE"},  PackageConstant{"DBMS_LOCK", "SS_MODE"},
    PackageConstant{"DBMS_LOCK", "SX_MODE"},  PackageConstant{"DBMS_LOCK", "S_MODE"},
    PackageConstant{"DBMS_LOCK", "SSX_MODE"}, PackageConstant{"DBMS_LOCK", "X_MODE"},
    PackageConstant{"DBMS_LOCK", "MAXWAIT"},  PackageConstant{"DBMS_PIPE", "MAXWAIT"},
    PackageConstant{"DBMS_SQL", "NATIVE"},    PackageConstant{"DBMS_SQL", "V6"},
    PackageConstant{"DBMS_SQL", "V7"},
};

bool is_constant(const Token &package, const Token &name)
{
  for (const PackageConstant &c : kConstants) {
    if (package.is(c.package) && name.is(c.name))
      return true;
  }
  return false;
}

// Oracle's dictionary views that the compatibility schema offers.
constexpr std::array kDictionaryViews = {
    "ALL_CATALOG",
    "ALL_COL_COMMENTS",
    "ALL_TAB_PRIVS_MADE",
    "ALL_CONS_COLUMNS",
    "ALL_CONSTRAINTS",
    "ALL_IND_COLUMNS",
    "ALL_INDEXES",
    "ALL_OBJECTS",
    "ALL_SDO_GEOM_METADATA",
    "ALL_SEQUENCES",
    "ALL_TAB_COLUMNS",
    "ALL_TAB_PRIVS",
    "ALL_TAB_PRIVS_RECD",
    "ALL_TAB_COMMENTS",
    "ALL_TABLES",
    "ALL_TRIGGERS",
    "ALL_USERS",
    "ALL_VIEWS",
    "NLS_DATABASE_PARAMETERS",
    "ROLE_SYS_PRIVS",
    "SESSION_PRIVS",
    "USER_COL_COMMENTS",
    "USER_CONS_COLUMNS",
    "USER_CONSTRAINTS",
    "USER_IND_COLUMNS",
    "USER_INDEXES",
    "USER_OBJECTS",
    "USER_ROLE_PRIVS",
    "USER_SDO_GEOM_METADATA",
    "USER_SDO_INDEX_METADATA",
    "USER_SEGMENTS",
    "USER_SEQUENCES",
    "USER_SYS_PRIVS",
    "USER_TAB_COLUMNS",
    "USER_TAB_COMMENTS",
    "USER_TAB_PRIVS",
    "USER_TAB_PRIVS_MADE",
    "USER_TABLES",
    "USER_TRIGGERS",
    "USER_USERS",
    "USER_VIEWS",
    "V$PARAMETER",
    "V$VERSION",
    "ALL_SOURCE",
    "USER_SOURCE",
    "ALL_SYNONYMS",
    "USER_SYNONYMS",
    "USER_TYPES",
    "USER_TYPE_ATTRS",
    "USER_COLL_TYPES",
};

} // namespace

void qualify_dictionary_views(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token &t = tokens[i];
    if (t.kind != TokenKind::Word)
      continue;
    if (std::none_of(kDictionaryViews.begin(), kDictionaryViews.end(),
                     [&](const char *name) { return t.is(name); })) {
      continue;
    }
    std::size_t before = prev_code(tokens, i);
    std::size_t after = next_code(tokens, i + 1);
    const bool into =
        before < tokens.size() && tokens[before].is("INTO"); // INSERT INTO v (columns)
    if ((before < tokens.size() && tokens[before].is_symbol(".")) ||
        (after < tokens.size() &&
         (tokens[after].is_symbol(".") || (tokens[after].is_symbol("(") && !into)))) {
      continue;
    }
    t.text = "oracompat." + lower(t.text);
  }
}

void call_package_constants(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word)
      continue;
    std::size_t dot = next_code(tokens, i + 1);
    if (dot >= tokens.size() || !tokens[dot].is_symbol("."))
      continue;
    std::size_t name = next_code(tokens, dot + 1);
    if (name >= tokens.size() || tokens[name].kind != TokenKind::Word ||
        !is_constant(tokens[i], tokens[name])) {
      continue;
    }
    std::size_t after = next_code(tokens, name + 1);
    if (after < tokens.size() && tokens[after].is_symbol("("))
      continue;
    tokens.insert(tokens.begin() + at(name + 1), {symbol("("), symbol(")")});
    i = name + 2;
  }
}

} // namespace vlmoci::sql
