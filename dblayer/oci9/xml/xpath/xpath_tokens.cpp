#include "xml/xpath/xpath_tokens.h"

#include <cctype>
#include <cstring>

#include "xml/xpath/xpath_tree.h"

namespace
{

bool is_blank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool equals_ignoring_case(std::string_view text, std::string_view word)
{
  if (text.size() != word.size())
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) !=
        std::toupper(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

// The punctuation a word may start with, and the one it may hold.
bool starts_word(std::string_view text)
{
  const char c = text[0];
  if (c == '!')
    return text.size() < 2 || text[1] != '=';
  return std::strchr("/\"_.-*'#$", c) != nullptr;
}

bool continues_word(std::string_view text)
{
  const char c = text[0];
  // "b!=1" compares b: a "!" before "=" is the operator's.
  if (c == '!')
    return text.size() < 2 || text[1] != '=';
  return std::strchr("/\"_-.*@#$", c) != nullptr;
}

XpathToken token(XpathTokenKind kind, std::string_view text, size_t length, int32_t op = 0)
{
  return XpathToken{kind, text.substr(0, length), op};
}

XpathToken quoted(const XpathCharset &charset, std::string_view text)
{
  const char quote = text[0];
  size_t at = 1;
  while (at < text.size()) {
    if (text[at] == quote)
      return token(XpathTokenKind::Term, text, at + 1);
    bool multi_byte = false;
    at += static_cast<size_t>(charset.char_length(text.substr(at), &multi_byte));
  }
  return token(XpathTokenKind::Invalid, text, text.size());
}

XpathToken word(const XpathCharset &charset, std::string_view text)
{
  size_t at = 0;
  while (at < text.size()) {
    bool multi_byte = false;
    const int32_t length = charset.char_length(text.substr(at), &multi_byte);
    if (!multi_byte && !charset.is_alnum(static_cast<unsigned char>(text[at])) &&
        !continues_word(text.substr(at)))
      break;
    at += static_cast<size_t>(length);
  }
  const std::string_view found = text.substr(0, at);
  if (equals_ignoring_case(found, "AND"))
    return token(XpathTokenKind::And, text, at);
  if (equals_ignoring_case(found, "OR"))
    return token(XpathTokenKind::Or, text, at);
  size_t after = at;
  while (after < text.size() && is_blank(text[after]))
    ++after;
  if (equals_ignoring_case(found, "location_alias") && after < text.size() &&
      (text[after] == '(' || text[after] == '['))
    return token(XpathTokenKind::LocationAlias, text, at);
  const bool path = at == text.size() || text[at] == '[' || text[at] == ')' || is_blank(text[at]);
  return token(path ? XpathTokenKind::Path : XpathTokenKind::Term, text, at);
}

} // namespace

bool XpathCharset::is_alnum(unsigned char byte) const
{
  if (byte >= 0x80 && codepage_) {
    switch (codepage_->number) {
    case 12:
    case 34:
    case 35:
    case 44:
    case 48:
      return true;
    case 43:
      if (byte == 0xfd || byte == 0xfe)
        return true;
      break;
    default:
      break;
    }
  }
  return byte < 0x80 && std::isalnum(byte);
}

int32_t XpathCharset::char_length(std::string_view text, bool *multi_byte) const
{
  *multi_byte = false;
  if (!codepage_ || codepage_->width <= 1 || text.empty())
    return 1;
  const unsigned char next = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
  const int32_t lead = CODEPAGE_isleadbyte(codepage_, static_cast<unsigned char>(text[0]), next);
  const int32_t length = lead == 1 ? 2 : lead == 2 ? 4 : 1;
  if (length == 1 || static_cast<size_t>(length) > text.size())
    return 1;
  *multi_byte = true;
  return length;
}

XpathToken db_xpath_read_token(const XpathCharset &charset, std::string_view text)
{
  if (text.empty())
    return XpathToken{};
  const char c = text[0];
  bool multi_byte = false;
  charset.char_length(text, &multi_byte);
  if (c == '"' || c == '\'')
    return quoted(charset, text);
  if (multi_byte || charset.is_alnum(static_cast<unsigned char>(c)) || starts_word(text))
    return word(charset, text);
  if (is_blank(c)) {
    size_t at = 1;
    while (at < text.size() && is_blank(text[at]))
      ++at;
    return token(XpathTokenKind::Blank, text, at);
  }
  const bool two = text.size() > 1 && text[1] == '=';
  switch (c) {
  case '|':
    return token(XpathTokenKind::Or, text, 1);
  case '[':
    return token(XpathTokenKind::OpenBracket, text, 1);
  case ']':
    return token(XpathTokenKind::CloseBracket, text, 1);
  case '(':
    return token(XpathTokenKind::OpenParen, text, 1);
  case ')':
    return token(XpathTokenKind::CloseParen, text, 1);
  case ',':
    return token(XpathTokenKind::Comma, text, 1);
  case '@':
    return token(XpathTokenKind::At, text, 1);
  case '=':
    return token(XpathTokenKind::Compare, text, 1, DB_XPATH_EQ);
  case '!':
    return token(XpathTokenKind::Compare, text, 2, DB_XPATH_NE);
  case '<':
    return token(XpathTokenKind::Compare, text, two ? 2 : 1, two ? DB_XPATH_LE : DB_XPATH_LT);
  case '>':
    return token(XpathTokenKind::Compare, text, two ? 2 : 1, two ? DB_XPATH_GE : DB_XPATH_GT);
  default:
    return token(XpathTokenKind::Invalid, text, 1);
  }
}
