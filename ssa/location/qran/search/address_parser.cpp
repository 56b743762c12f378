#include "search/address_parser.h"

#include "qran_vocabulary.h"

#include <cctype>
#include <optional>
#include <strings.h>
#include <vector>

namespace
{

enum class TokenClass { Word, Number, Direction, StreetType, Unit };

struct Token {
  std::string text;
  TokenClass kind;
};

const char *Lookup(const std::string &text, const QRANTranslation *table)
{
  for (const QRANTranslation *row = table; row->key != nullptr && row->key[0] != '\0'; ++row)
    if (strcasecmp(row->key, text.c_str()) == 0)
      return row->abbreviation;
  return nullptr;
}

std::string Upper(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsNumber(const std::string &text)
{
  size_t others = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '/')
      continue;
    if (++others > 1 || i + 1 != text.size())
      return false;
  }
  return true;
}

TokenClass GetType(const std::string &text)
{
  if (!text.empty() && text[0] == '#')
    return TokenClass::Unit;
  if (Lookup(text, StreetDirTransTable) != nullptr)
    return TokenClass::Direction;
  if (Lookup(text, StreetTypeTransTable) != nullptr)
    return TokenClass::StreetType;
  if (Lookup(text, UnitTypeTransTable) != nullptr)
    return TokenClass::Unit;
  return IsNumber(text) ? TokenClass::Number : TokenClass::Word;
}

std::string TranslateKey(const Token &token)
{
  switch (token.kind) {
  case TokenClass::Direction:
    return Lookup(token.text, StreetDirTransTable);
  case TokenClass::StreetType:
    return Lookup(token.text, StreetTypeTransTable);
  case TokenClass::Unit:
    if (token.text[0] == '#')
      return "#";
    return Lookup(token.text, UnitTypeTransTable);
  case TokenClass::Number:
    return std::to_string(HouseNumberValue(token.text.c_str()));
  case TokenClass::Word:
    break;
  }
  return Upper(token.text);
}

std::vector<Token> Tokenize(const char *address)
{
  std::string text(address);
  if (text.size() > kMaxAddressLength)
    text.resize(kMaxAddressLength);
  std::vector<Token> tokens;
  size_t at = 0;
  while (tokens.size() < kMaxAddressTokens) {
    auto separator = [](char c) {
      return c == ' ' || c == '\t' || c == ',' || c == '.' || c == ':' || c == ';';
    };
    while (at < text.size() && separator(text[at]))
      ++at;
    if (at == text.size())
      break;
    const size_t start = at;
    while (at < text.size() && !separator(text[at]))
      ++at;
    std::string word = text.substr(start, at - start);
    const TokenClass kind = GetType(word);
    tokens.push_back({std::move(word), kind});
  }
  return tokens;
}

void Append(std::string &to, const std::string &word)
{
  if (!to.empty())
    to += ' ';
  to += word;
}

// Where the street part of the tokens ends and what follows it: the
// positions of the street type, the suffix direction and the unit.
struct Layout {
  size_t type = 0; // 0: none
  std::optional<size_t> direction;
  std::optional<size_t> unit;
};

void MakeWords(std::vector<Token> &tokens, size_t from, size_t to)
{
  for (size_t i = from; i < to && i < tokens.size(); ++i)
    tokens[i].kind = TokenClass::Word;
}

bool Is(const std::vector<Token> &tokens, size_t at, TokenClass kind)
{
  return at < tokens.size() && tokens[at].kind == kind;
}

// Decides the classes of the street tokens from `s` on.
void ClassifyStreet(std::vector<Token> &tokens, size_t s)
{
  const size_t n = tokens.size();
  if (s < n)
    tokens[s].kind = TokenClass::Word;
  Layout layout;
  for (size_t q = n; q-- > s + 1;) {
    if (tokens[q].kind != TokenClass::StreetType || Is(tokens, q - 1, TokenClass::Unit))
      continue;
    layout.type = Is(tokens, q - 1, TokenClass::Direction) ? q - 1 : q;
    break;
  }
  size_t end = layout.type;
  if (layout.type == 0) {
    end = n;
    bool found = false;
    for (size_t q = s + 1; q < n && !found; ++q)
      if (tokens[q].kind == TokenClass::Direction) {
        end = q;
        found = true;
      }
    if (!found)
      for (size_t back : {size_t{2}, size_t{3}})
        if (n >= back && tokens[n - back].kind == TokenClass::Unit) {
          end = n - back;
          layout.unit = end;
        }
  }
  MakeWords(tokens, s, end);
  size_t r = std::max(s, end);
  if (r >= n)
    return;
  for (size_t q = r; q < n; ++q) {
    if (tokens[q].kind == TokenClass::Direction && !layout.unit && !layout.direction)
      layout.direction = q;
    else if (tokens[q].kind == TokenClass::Unit && !layout.unit)
      layout.unit = q;
  }
  if (layout.direction && layout.type != 0 && layout.type + 1 != *layout.direction) {
    MakeWords(tokens, r, *layout.direction);
    r = *layout.direction;
  }
  const bool rest_are_words =
      !layout.unit ? !layout.direction && layout.type + 1 < n
                   : *layout.unit + 4 < n || (layout.direction && *layout.unit < *layout.direction);
  if (rest_are_words)
    MakeWords(tokens, r, n);
}

} // namespace

int32_t HouseNumberValue(const char *text)
{
  std::string digits;
  std::optional<size_t> mark;
  for (const char *c = text; *c != '\0'; ++c) {
    if (std::isdigit(static_cast<unsigned char>(*c))) {
      digits += *c;
    } else if (*c == '-') {
      mark = digits.size();
    } else {
      if (mark)
        digits.resize(*mark);
      break;
    }
  }
  int64_t value = 0;
  for (char d : digits) {
    value = value * 10 + (d - '0');
    if (value > INT32_MAX)
      return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

std::string TranslateDirection(const char *text)
{
  const char *canonical = Lookup(text, StreetDirTransTable);
  std::string result = canonical != nullptr ? canonical : text;
  if (result.size() == 1)
    result += ' ';
  return result;
}

std::string TranslateStreetType(const char *text)
{
  const char *canonical = Lookup(text, StreetTypeTransTable);
  return canonical != nullptr ? canonical : text;
}

bool ParseAddress(const char *address, _QRANGeocodeParams &params)
{
  if (address == nullptr || address[0] == '\0')
    return false;
  std::vector<Token> tokens = Tokenize(address);
  if (tokens.empty())
    return false;
  size_t p = 0;
  SetField(params.house_number, "");
  if (tokens[0].kind == TokenClass::Number) {
    SetField(params.house_number, Upper(tokens[0].text));
    p = 1;
  }
  std::string prefix_direction;
  if (Is(tokens, p, TokenClass::Direction))
    prefix_direction = TranslateKey(tokens[p++]);
  const size_t s = p;
  ClassifyStreet(tokens, s);

  std::string name, type, suffix_direction, unit_type, unit_number;
  for (size_t i = s; i < tokens.size(); ++i) {
    const Token &token = tokens[i];
    const std::string text = TranslateKey(token);
    if (token.kind == TokenClass::StreetType) {
      type = text;
    } else if (token.kind == TokenClass::Direction) {
      suffix_direction = text;
    } else if (token.kind == TokenClass::Word) {
      Append(name, text);
    } else if (token.kind == TokenClass::Unit) {
      unit_type = text;
      for (size_t k = i + 1; k < tokens.size(); ++k)
        Append(unit_number, Upper(tokens[k].text));
      break;
    }
  }
  if (name.empty()) {
    name = prefix_direction;
    prefix_direction.clear();
  }
  SetField(params.prefix_direction, prefix_direction);
  SetField(params.street_name, name);
  SetField(params.street_type, type);
  SetField(params.suffix_direction, suffix_direction);
  SetField(params.unit_type, unit_type);
  SetField(params.unit_number, unit_number);
  return true;
}
