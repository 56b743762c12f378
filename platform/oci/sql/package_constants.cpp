#include <array>

#include "sql/passes.h"

namespace vlmoci::sql {
namespace {

struct PackageConstant {
  const char* package;
  const char* name;
};

// Constants of Oracle's built-in packages; the compatibility schemas offer
// each as a function without arguments.
constexpr std::array kConstants = {
    PackageConstant{"DBMS_LOCK", "NL_MODE"},  PackageConstant{"DBMS_LOCK", "SS_MODE"},
    PackageConstant{"DBMS_LOCK", "SX_MODE"},  PackageConstant{"DBMS_LOCK", "S_MODE"},
    PackageConstant{"DBMS_LOCK", "SSX_MODE"}, PackageConstant{"DBMS_LOCK", "X_MODE"},
    PackageConstant{"DBMS_LOCK", "MAXWAIT"},  PackageConstant{"DBMS_PIPE", "MAXWAIT"},
};

bool is_constant(const Token& package, const Token& name) {
  for (const PackageConstant& c : kConstants) {
    if (package.is(c.package) && name.is(c.name)) return true;
  }
  return false;
}

}  // namespace

void call_package_constants(Tokens& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::size_t dot = next_code(tokens, i + 1);
    if (dot >= tokens.size() || !tokens[dot].is_symbol(".")) continue;
    std::size_t name = next_code(tokens, dot + 1);
    if (name >= tokens.size() || tokens[name].kind != TokenKind::Word ||
        !is_constant(tokens[i], tokens[name])) {
      continue;
    }
    std::size_t after = next_code(tokens, name + 1);
    if (after < tokens.size() && tokens[after].is_symbol("(")) continue;
    tokens.insert(tokens.begin() + at(name + 1), {symbol("("), symbol(")")});
    i = name + 2;
  }
}

}  // namespace vlmoci::sql
