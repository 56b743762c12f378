#include "sql/column_types.h"

#include "sql/passes.h"

namespace vlmoci::sql {

Tokens changed_column_type(const Token& name, const std::string& postgres) {
  Tokens out{word("TYPE"), word(postgres)};
  // A character type is reached by assignment, which fails for a value too
  // long instead of cutting it.
  if (postgres.starts_with("varchar(") || postgres.starts_with("char(")) return out;
  out.push_back(word("USING"));
  const auto open = postgres.find('(');
  if (postgres.starts_with("numeric(") && postgres.back() == ')') {
    // numeric(p[,s]): the value must come through unrounded and fit.
    std::string arguments = postgres.substr(open + 1, postgres.size() - open - 2);
    if (arguments.find(',') == std::string::npos) arguments += ",0";
    const auto comma = arguments.find(',');
    Token column = name;
    column.space.clear();
    out.insert(out.end(), {word("oracompat.narrowed_number"), symbol("("), column, symbol("::"),
                           word("numeric", "")});
    for (std::string number : {arguments.substr(0, comma), arguments.substr(comma + 1)}) {
      out.push_back(symbol(","));
      if (number.starts_with("-")) {
        out.push_back(symbol("-", " "));
        number.erase(0, 1);
      }
      out.push_back(Token{TokenKind::Number, number, out.back().is_symbol("-") ? "" : " "});
    }
    out.insert(out.end(), {symbol(")"), symbol("::"), word(postgres, "")});
    return out;
  }
  out.push_back(name);
  out.back().space.assign(1, ' ');
  out.push_back(symbol("::"));
  out.push_back(word(postgres, ""));
  return out;
}

}  // namespace vlmoci::sql
