#include "sql/column_types.h"

#include <cstdlib>

#include "sql/passes.h"

#include <vector>

namespace vlmoci::sql {
namespace {

// The numbers and words inside "( ... )" at `open`, without commas; a minus
// sign stays with the number after it (a negative scale).
std::vector<std::string> type_arguments(const Tokens& tokens, std::size_t open, std::size_t close) {
  std::vector<std::string> args;
  bool negative = false;
  for (std::size_t k = open + 1; k < close; ++k) {
    const Token& t = tokens[k];
    if (t.is_comment() || t.is_symbol(",")) continue;
    if (t.is_symbol("-")) {
      negative = true;
      continue;
    }
    args.push_back((negative ? "-" : "") + (t.kind == TokenKind::Word ? upper(t.text) : t.text));
    negative = false;
  }
  return args;
}

bool is_number(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// "(n)" at `at`: n, with `at` moved past it; `otherwise` when none.
std::string precision_at(const Tokens& tokens, std::size_t& at, std::size_t end, const char* otherwise) {
  if (at >= end || !tokens[at].is_symbol("(")) return otherwise;
  std::size_t close = matching_paren(tokens, at);
  std::size_t n = next_code(tokens, at + 1);
  if (close >= end || n >= close || tokens[n].kind != TokenKind::Number) return {};
  at = next_code(tokens, close + 1);
  return tokens[n].text;
}

// INTERVAL DAY [(p)] TO SECOND [(f)] and INTERVAL YEAR [(p)] TO MONTH
// (PostgreSQL keeps no leading precision: the declaration is recorded);
// TIMESTAMP [(f)] [WITH [LOCAL] TIME ZONE] (LOCAL kept as WITH TIME ZONE),
// recorded so that a TIMESTAMP(0) is no DATE. Not recognised otherwise.
ColumnType datetime_type(const Tokens& tokens, std::size_t first, std::size_t end) {
  ColumnType type;
  std::size_t at = next_code(tokens, first + 1);
  auto word_is = [&](const char* w) { return at < end && tokens[at].is(w); };
  if (tokens[first].is("TIMESTAMP")) {
    std::string fraction = precision_at(tokens, at, end, "6");
    if (fraction.empty()) return type;
    std::string zone;
    if (word_is("WITH")) {
      at = next_code(tokens, at + 1);
      const bool local = word_is("LOCAL");
      if (local) at = next_code(tokens, at + 1);
      for (const char* w : {"TIME", "ZONE"}) {
        if (!word_is(w)) return type;
        at = next_code(tokens, at + 1);
      }
      zone = local ? " WITH LOCAL TIME ZONE" : " WITH TIME ZONE";
    }
    type.postgres = "timestamp(" + fraction + ")" + (zone.empty() ? "" : " with time zone");
    type.oracle = "TIMESTAMP(" + fraction + ")" + zone;
    type.end = at < end ? at : end;
    type.recognised = true;
    return type;
  }
  const bool days = word_is("DAY");
  if (!days && !word_is("YEAR")) return type;
  at = next_code(tokens, at + 1);
  std::string leading = precision_at(tokens, at, end, "2");
  if (leading.empty() || !word_is("TO")) return type;
  at = next_code(tokens, at + 1);
  if (!word_is(days ? "SECOND" : "MONTH")) return type;
  at = next_code(tokens, at + 1);
  if (days) {
    std::string fraction = precision_at(tokens, at, end, "6");
    if (fraction.empty()) return type;
    // Six digits are PostgreSQL's whole fraction, written without a modifier:
    // DAY TO SECOND(6) marks the difference of two timestamps.
    type.postgres = std::atoi(fraction.c_str()) >= 6 ? std::string("interval day to second")
                                                     : "interval day to second(" + fraction + ")";
    type.oracle = "INTERVAL DAY(" + leading + ") TO SECOND(" + fraction + ")";
  } else {
    type.postgres = "interval year to month";
    type.oracle = "INTERVAL YEAR(" + leading + ") TO MONTH";
  }
  type.end = at < end ? at : end;
  type.recognised = true;
  return type;
}

}  // namespace

ColumnType read_column_type(const Tokens& tokens, std::size_t begin, std::size_t end) {
  ColumnType type;
  std::size_t first = next_code(tokens, begin);
  if (first >= end || tokens[first].kind != TokenKind::Word) return type;
  if (is_mdsys_type_name(tokens[first])) {  // an object type named without its schema
    type.postgres = "mdsys." + lower(tokens[first].text);
    type.end = next_code(tokens, first + 1);
    type.recognised = true;
    return type;
  }
  if (tokens[first].is("INTERVAL") || tokens[first].is("TIMESTAMP")) return datetime_type(tokens, first, end);
  std::string name = upper(tokens[first].text);
  std::size_t after = next_code(tokens, first + 1);
  auto second_is = [&](const char* w) { return after < end && tokens[after].is(w); };
  if ((name == "LONG" && second_is("RAW")) || (name == "DOUBLE" && second_is("PRECISION"))) {
    name += ' ';
    name += upper(tokens[after].text);
    after = next_code(tokens, after + 1);
  }
  std::vector<std::string> args;
  type.end = after;
  if (after < end && tokens[after].is_symbol("(")) {
    std::size_t close = matching_paren(tokens, after);
    if (close >= end) return type;
    args = type_arguments(tokens, after, close);
    type.end = close + 1;
  }
  // Length semantics (BYTE / CHAR) make no difference here.
  if (args.size() == 2 && (args[1] == "BYTE" || args[1] == "CHAR")) args.pop_back();
  const std::string size = args.empty() ? "" : args[0];
  type.recognised = true;

  if (name == "NUMBER" || name == "NUMERIC" || name == "DECIMAL" || name == "DEC") {
    if (args.empty()) {
      type.postgres = name == "NUMBER" ? "numeric" : "numeric(38)";
    } else {
      std::string precision = size == "*" ? "38" : size;
      type.postgres = "numeric(" + precision + (args.size() > 1 ? "," + args[1] : "") + ")";
      if (size == "*" && args.size() == 1) type.postgres = "numeric";
    }
  } else if (name == "INTEGER" || name == "INT" || name == "SMALLINT") {
    type.postgres = "numeric(38)";
  } else if (name == "FLOAT") {
    type.postgres = "numeric";
    type.oracle = "FLOAT(" + (size.empty() ? std::string("126") : size) + ")";
  } else if (name == "REAL") {
    type.postgres = "numeric";
    type.oracle = "FLOAT(63)";
  } else if (name == "DOUBLE PRECISION") {
    type.postgres = "numeric";
    type.oracle = "FLOAT(126)";
  } else if ((name == "VARCHAR2" || name == "VARCHAR") && is_number(size)) {
    type.postgres = "varchar(" + size + ")";
  } else if (name == "NVARCHAR2" && is_number(size)) {
    type.postgres = "varchar(" + size + ")";
    type.oracle = "NVARCHAR2(" + size + ")";
  } else if (name == "CHAR" || name == "CHARACTER" || name == "NCHAR") {
    std::string length = size.empty() ? "1" : size;
    type.postgres = "char(" + length + ")";
    if (name == "NCHAR") type.oracle = "NCHAR(" + length + ")";
  } else if (name == "DATE") {
    type.postgres = "timestamp(0)";
  } else if (name == "RAW" && is_number(size)) {
    type.postgres = "bytea";
    type.oracle = "RAW(" + size + ")";
  } else if (name == "LONG RAW" || name == "BLOB") {
    type.postgres = "bytea";
    type.oracle = name;
  } else if (name == "ROWID") {
    type.postgres = "varchar(18)";
    type.oracle = name;
  } else if (name == "LONG" || name == "CLOB" || name == "NCLOB") {
    type.postgres = "text";
    type.oracle = name;
  } else {
    type.recognised = false;
  }
  return type;
}

}  // namespace vlmoci::sql
