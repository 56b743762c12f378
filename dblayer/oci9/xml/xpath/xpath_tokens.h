// The tokens of XPath expressions, read from text in the connection's code
// page: words and quoted literals, connectors, brackets, comparisons.
#pragma once

#include <stdint.h>

#include <string_view>

#include "vlm_codepage.h"

enum class XpathTokenKind {
  Path,          // a word followed by "[", a blank, ")" or the end
  Term,          // any other word, or a quoted literal (quotes kept)
  And,           // AND in any case
  Or,            // OR in any case, or "|"
  LocationAlias, // location_alias followed by "(" or "["
  Blank,         // a run of spaces, tabs and line ends
  End,
  OpenBracket,
  CloseBracket,
  OpenParen,
  CloseParen,
  Comma,
  Compare, // =, !=, <=, <, >=, >
  At,
  Invalid, // a character no token starts with, or an unterminated quote
};

struct XpathToken {
  XpathTokenKind kind = XpathTokenKind::End;
  std::string_view text;
  int32_t op = 0; // the operator code of a comparison
};

// The letters, digits and multi-byte characters of a code page.
class XpathCharset
{
public:
  explicit XpathCharset(const CODEPAGE_INFO *codepage) : codepage_(codepage) {}
  // A letter or digit: the high bytes count as letters in the code pages
  // that keep their national letters there.
  bool is_alnum(unsigned char byte) const;
  // The length of the character at text[0] (1, 2 or 4, never past the
  // text's end); *multi_byte tells a multi-byte character.
  int32_t char_length(std::string_view text, bool *multi_byte) const;

private:
  const CODEPAGE_INFO *codepage_;
};

// The token at the start of text.
XpathToken db_xpath_read_token(const XpathCharset &charset, std::string_view text);
