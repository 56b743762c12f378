#include "sql/column_types.h"

#include "sql/passes.h"

#include <cstdlib>
#include <vector>

namespace vlmoci::sql {
namespace {

constexpr int kMissingLeftParenthesis = 906;
constexpr int kLengthTooLong = 910;
constexpr int kZeroLength = 1723;
constexpr int kFloatPrecision = 1724;
constexpr int kNumberPrecision = 1727;
constexpr int kNumberScale = 1728;

// The integers of "( ... )" at `open`; "*" reads as -1000 (any precision).
// False when something else is inside.
bool integers(const Tokens& tokens, std::size_t open, std::size_t close, std::vector<long>& out) {
  bool negative = false;
  for (std::size_t k = next_code(tokens, open + 1); k < close; k = next_code(tokens, k + 1)) {
    const Token& t = tokens[k];
    if (t.is_symbol(",") || t.is("BYTE") || t.is("CHAR")) continue;
    if (t.is_symbol("-")) {
      negative = true;
      continue;
    }
    if (t.is_symbol("*")) {
      out.push_back(-1000);
      continue;
    }
    if (t.kind != TokenKind::Number || t.text.find_first_not_of("0123456789") != std::string::npos ||
        t.text.size() > 6)
      return false;
    long value = std::atol(t.text.c_str());
    out.push_back(negative ? -value : value);
    negative = false;
  }
  return true;
}

}  // namespace

int column_type_error(const Tokens& tokens, std::size_t begin, std::size_t end) {
  std::size_t first = next_code(tokens, begin);
  if (first >= end || tokens[first].kind != TokenKind::Word) return 0;
  const std::string name = upper(tokens[first].text);
  std::size_t open = next_code(tokens, first + 1);
  const bool sized = open < end && tokens[open].is_symbol("(");
  const bool text = name == "VARCHAR2" || name == "VARCHAR" || name == "NVARCHAR2";
  const bool fixed = name == "CHAR" || name == "NCHAR" || name == "CHARACTER";
  const bool number = name == "NUMBER" || name == "FLOAT";
  if (!text && !fixed && !number && name != "RAW") return 0;
  if (!sized) return text || name == "RAW" ? kMissingLeftParenthesis : 0;
  std::size_t close = matching_paren(tokens, open);
  std::vector<long> args;
  if (close >= end || !integers(tokens, open, close, args) || args.empty()) return 0;
  if (name == "FLOAT") return args[0] < 1 || args[0] > 126 ? kFloatPrecision : 0;
  if (name == "NUMBER") {
    if (args[0] != -1000 && (args[0] < 1 || args[0] > 38)) return kNumberPrecision;
    if (args.size() > 1 && (args[1] < -84 || args[1] > 127)) return kNumberScale;
    return 0;
  }
  if (args[0] == 0) return kZeroLength;
  const long limit = text ? 4000 : 2000;
  return args[0] > limit ? kLengthTooLong : 0;
}

}  // namespace vlmoci::sql
