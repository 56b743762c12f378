#include "sql/token.h"

#include <cctype>

namespace vlmoci::sql
{
namespace
{

bool is_space(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool is_digit(char c)
{
  return c >= '0' && c <= '9';
}
bool is_word_start(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}
bool is_word_char(char c)
{
  return is_word_start(c) || is_digit(c) || c == '_' || c == '$' || c == '#';
}

constexpr std::size_t kMaxIdentifier = 30;

constexpr int kInvalidCharacter = 911;
constexpr int kIdentifierTooLong = 972;
constexpr int kMissingDoubleQuote = 1740;
constexpr int kZeroLengthIdentifier = 1741;
constexpr int kCommentNotTerminated = 1742;
constexpr int kStringNotTerminated = 1756;

constexpr std::string_view kTwoCharSymbols[] = {
    "<=", ">=", "<>", "!=", "^=", "||", ":=", "=>", "**", ".."};
constexpr std::string_view kOneCharSymbols = "(),;.+-*/=<>|@%[]";

// Length of a string literal starting at `pos` (the opening quote), or 0 when
// it is not closed.
std::size_t string_length(std::string_view text, std::size_t pos)
{
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    if (text[i] != '\'')
      continue;
    if (i + 1 < text.size() && text[i + 1] == '\'') {
      ++i;
      continue;
    }
    return i + 1 - pos;
  }
  return 0;
}

} // namespace

bool Token::is(std::string_view upper_word) const
{
  if (kind != TokenKind::Word || text.size() != upper_word.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper_word[i])
      return false;
  }
  return true;
}

std::string upper(std::string_view text)
{
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(std::string_view text)
{
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string catalogue_case(std::string_view name)
{
  std::string out(name);
  for (char &c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

std::string quote_literal(std::string_view text)
{
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'')
      out += '\'';
  }
  return out + "'";
}

std::string quote_identifier(std::string_view name)
{
  bool plain = !name.empty();
  for (char c : name)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$');
  if (plain)
    return std::string(name);
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"')
      out += '"';
  }
  return out + "\"";
}

std::string dollar_quote(std::string_view text, std::string_view tag)
{
  std::string quote = "$" + std::string(tag) + "$";
  for (int n = 1; (std::string(text) + quote).find(quote) != text.size(); ++n) {
    quote = "$" + std::string(tag) + std::to_string(n) + "$";
  }
  return quote + std::string(text) + quote;
}

Token word(std::string text, std::string space)
{
  return Token{TokenKind::Word, std::move(text), std::move(space)};
}

Token symbol(std::string text, std::string space)
{
  return Token{TokenKind::Symbol, std::move(text), std::move(space)};
}

TokenizeError tokenize(std::string_view text, Tokens &out)
{
  out.clear();
  std::size_t pos = 0;
  while (true) {
    std::size_t start = pos;
    while (pos < text.size() && is_space(text[pos]))
      ++pos;
    if (pos == text.size())
      break;
    Token token;
    token.space = std::string(text.substr(start, pos - start));
    char c = text[pos];
    char next = pos + 1 < text.size() ? text[pos + 1] : '\0';

    if (c == '/' && next == '*') {
      std::size_t end = text.find("*/", pos + 2);
      if (end == std::string_view::npos)
        return {kCommentNotTerminated};
      token.kind = TokenKind::Comment;
      token.text = std::string(text.substr(pos, end + 2 - pos));
      pos = end + 2;
    } else if (c == '-' && next == '-') {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos)
        end = text.size();
      token.kind = TokenKind::LineComment;
      token.text = std::string(text.substr(pos, end - pos));
      pos = end;
    } else if (c == '\'' || ((c == 'N' || c == 'n') && next == '\'')) {
      std::size_t quote = c == '\'' ? pos : pos + 1;
      std::size_t length = string_length(text, quote);
      if (length == 0)
        return {kStringNotTerminated};
      token.kind = TokenKind::String;
      token.text = std::string(text.substr(pos, quote + length - pos));
      pos = quote + length;
    } else if (c == '"') {
      std::size_t end = text.find('"', pos + 1);
      if (end == std::string_view::npos)
        return {kMissingDoubleQuote};
      if (end == pos + 1)
        return {kZeroLengthIdentifier};
      if (end - pos - 1 > kMaxIdentifier)
        return {kIdentifierTooLong};
      token.kind = TokenKind::QuotedName;
      token.text = std::string(text.substr(pos + 1, end - pos - 1));
      pos = end + 1;
    } else if (c == ':' && (is_word_start(next) || is_digit(next))) {
      std::size_t end = pos + 1;
      while (end < text.size() && is_word_char(text[end]))
        ++end;
      if (end - pos - 1 > kMaxIdentifier)
        return {kIdentifierTooLong};
      token.kind = TokenKind::Bind;
      token.text = upper(text.substr(pos + 1, end - pos - 1));
      pos = end;
    } else if (is_word_start(c)) {
      std::size_t end = pos;
      while (end < text.size() && is_word_char(text[end]))
        ++end;
      if (end - pos > kMaxIdentifier)
        return {kIdentifierTooLong};
      token.kind = TokenKind::Word;
      token.text = std::string(text.substr(pos, end - pos));
      pos = end;
    } else if (is_digit(c) || (c == '.' && is_digit(next))) {
      std::size_t end = pos;
      while (end < text.size() && is_digit(text[end]))
        ++end;
      // "1..2" is a range in PL/SQL, not a number followed by ".2".
      if (end < text.size() && text[end] == '.' &&
          !(end + 1 < text.size() && text[end + 1] == '.')) {
        ++end;
        while (end < text.size() && is_digit(text[end]))
          ++end;
      }
      if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
          ++exponent;
        if (exponent < text.size() && is_digit(text[exponent])) {
          end = exponent;
          while (end < text.size() && is_digit(text[end]))
            ++end;
        }
      }
      token.kind = TokenKind::Number;
      token.text = std::string(text.substr(pos, end - pos));
      pos = end;
    } else {
      token.kind = TokenKind::Symbol;
      for (std::string_view two : kTwoCharSymbols) {
        if (text.substr(pos, 2) == two)
          token.text = std::string(two);
      }
      if (token.text.empty()) {
        if (kOneCharSymbols.find(c) == std::string_view::npos)
          return {kInvalidCharacter};
        token.text = std::string(1, c);
      }
      pos += token.text.size();
    }
    out.push_back(std::move(token));
  }
  return {};
}

namespace
{

void append_quoted(std::string &out, std::string_view name)
{
  out += '"';
  for (char c : name) {
    out += c;
    if (c == '"')
      out += '"';
  }
  out += '"';
}

bool word_character(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

std::string rendered(const Tokens &tokens, bool as_written)
{
  std::string out;
  bool after_line_comment = false;
  for (const Token &token : tokens) {
    if (after_line_comment && token.space.find('\n') == std::string::npos)
      out += '\n';
    out += token.space;
    // A word or number a pass placed right after another must stay apart
    // from it ("THEN" and "1" are not "THEN1").
    if (!as_written && token.space.empty() && !out.empty() && word_character(out.back()) &&
        (token.kind == TokenKind::Word || token.kind == TokenKind::Number ||
         token.kind == TokenKind::String) &&
        !token.text.empty() && word_character(token.text.front()))
      out += ' ';
    switch (token.kind) {
    case TokenKind::QuotedName:
      append_quoted(out, as_written ? token.text : catalogue_case(token.text));
      break;
    case TokenKind::PostgresName:
      append_quoted(out, token.text);
      break;
    case TokenKind::Bind:
      out += ':';
      out += token.text;
      break;
    default:
      out += token.text;
    }
    after_line_comment = token.kind == TokenKind::LineComment;
  }
  return out;
}

} // namespace

std::string render(const Tokens &tokens)
{
  return rendered(tokens, false);
}

std::string render_as_written(const Tokens &tokens)
{
  return rendered(tokens, true);
}

std::size_t next_code(const Tokens &tokens, std::size_t from)
{
  while (from < tokens.size() && tokens[from].is_comment())
    ++from;
  return from;
}

std::size_t prev_code(const Tokens &tokens, std::size_t before)
{
  while (before > 0) {
    --before;
    if (!tokens[before].is_comment())
      return before;
  }
  return tokens.size();
}

std::size_t matching_paren(const Tokens &tokens, std::size_t open)
{
  int depth = 0;
  for (std::size_t i = open; i < tokens.size(); ++i) {
    if (tokens[i].is_symbol("(")) {
      ++depth;
    } else if (tokens[i].is_symbol(")")) {
      if (--depth == 0)
        return i;
    }
  }
  return tokens.size();
}

std::size_t find_top_level(const Tokens &tokens, std::size_t from, std::size_t to,
                           std::string_view upper_word)
{
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (tokens[i].is_symbol("(")) {
      ++depth;
    } else if (tokens[i].is_symbol(")")) {
      --depth;
    } else if (depth == 0 && tokens[i].is(upper_word)) {
      return i;
    }
  }
  return to;
}

std::pair<std::size_t, std::size_t> query_level(const Tokens &tokens, std::size_t i)
{
  int depth = 0;
  for (std::size_t k = i; k-- > 0;) {
    if (tokens[k].is_symbol(")")) {
      ++depth;
    } else if (tokens[k].is_symbol("(")) {
      if (depth == 0)
        return {k + 1, matching_paren(tokens, k)};
      --depth;
    }
  }
  return {0, tokens.size()};
}

std::vector<std::pair<std::size_t, std::size_t>> split_commas(const Tokens &tokens,
                                                              std::size_t from, std::size_t to)
{
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  int depth = 0;
  std::size_t begin = from;
  for (std::size_t i = from; i < to; ++i) {
    if (tokens[i].is_symbol("(")) {
      ++depth;
    } else if (tokens[i].is_symbol(")")) {
      --depth;
    } else if (depth == 0 && tokens[i].is_symbol(",")) {
      parts.emplace_back(begin, i);
      begin = i + 1;
    }
  }
  parts.emplace_back(begin, to);
  return parts;
}

} // namespace vlmoci::sql
