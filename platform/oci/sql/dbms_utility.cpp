#include <string>

#include "sql/passes.h"

namespace vlmoci::sql {
namespace {

// A block shape: its Oracle tokens with binds as wildcards, and the query
// that answers it. In the query, ":0", ":1" ... stand for the block's binds
// in order; the binds listed in `outputs` receive the query's columns.
struct BlockShape {
  const char* block;
  const char* query;
  std::vector<std::size_t> outputs;
};

const BlockShape kShapes[] = {
    {"BEGIN DBMS_UTILITY.DB_VERSION(:v, :c); END;",
     "SELECT version, compatibility FROM oracompat.dbms_utility_db_version()",
     {0, 1}},
    {"BEGIN :r := DBMS_UTILITY.GET_PARAMETER_VALUE(:n, :i, :s); :c := VLM.VLM_UTIL.VL_SUCCESS; "
     "EXCEPTION WHEN OTHERS THEN :c := SQLCODE; :e := SQLERRM; END;",
     "SELECT rval, ival, sval, sql_code, error_string "
     "FROM oracompat.dbms_utility_parameter_block(:1)",
     {0, 2, 3, 4, 6}},
};

Tokens code_tokens(const Tokens& tokens) {
  Tokens code;
  for (const Token& t : tokens) {
    if (!t.is_comment()) code.push_back(t);
  }
  return code;
}

// The binds of `tokens` in order when they have the shape of `pattern`.
bool match(const Tokens& tokens, const Tokens& pattern, std::vector<std::string>& binds) {
  if (tokens.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const Token& p = pattern[i];
    if (t.kind != p.kind) return false;
    if (p.kind == TokenKind::Bind) {
      binds.push_back(t.text);
    } else if (p.kind == TokenKind::Word ? !t.is(upper(p.text)) : t.text != p.text) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool rewrite_dbms_utility_block(Tokens& tokens, std::vector<std::string>& outputs) {
  const Tokens code = code_tokens(tokens);
  for (const BlockShape& shape : kShapes) {
    Tokens pattern;
    tokenize(shape.block, pattern);
    std::vector<std::string> binds;
    if (!match(code, code_tokens(pattern), binds)) continue;
    Tokens query;
    tokenize(shape.query, query);
    for (Token& t : query) {
      if (t.kind == TokenKind::Bind) t.text = binds[std::stoul(t.text)];
    }
    for (std::size_t index : shape.outputs) outputs.push_back(binds[index]);
    tokens = std::move(query);
    return true;
  }
  return false;
}

}  // namespace vlmoci::sql
