// Tokens of an Oracle SQL text and the helpers the rewrite passes share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vlmoci::sql
{

enum class TokenKind {
  Word,         // keyword or unquoted identifier
  QuotedName,   // "identifier" as written in Oracle SQL, text without the quotes
  PostgresName, // a catalogue name PostgreSQL reads in double quotes (text without them)
  String,       // 'literal' or N'literal', text as written
  Number,
  Bind,        // :name or :1, text is the name without the colon
  Symbol,      // operator or punctuation
  Comment,     // /* ... */, optimizer hints included
  LineComment, // -- ... up to the end of the line (not included)
};

struct Token {
  TokenKind kind = TokenKind::Symbol;
  std::string text;
  std::string space; // white space written before the token

  // Case-insensitive comparison with an upper-case keyword.
  bool is(std::string_view upper_word) const;
  bool is_symbol(std::string_view symbol) const
  {
    return kind == TokenKind::Symbol && text == symbol;
  }
  bool is_comment() const
  {
    return kind == TokenKind::Comment || kind == TokenKind::LineComment;
  }
};

using Tokens = std::vector<Token>;

struct TokenizeError {
  int code = 0; // Oracle error number, 0 when the text was tokenized
};

// Splits a text into tokens; the text is rebuilt by `render_as_written`.
TokenizeError tokenize(std::string_view text, Tokens &out);
// The tokens as PostgreSQL reads them: a quoted Oracle name becomes its
// catalogue name (`catalogue_case`) in double quotes.
std::string render(const Tokens &tokens);
// The tokens as Oracle SQL, quoted names as written: a text to tokenize again.
std::string render_as_written(const Tokens &tokens);

std::string upper(std::string_view text);
std::string lower(std::string_view text);
// Oracle folds unquoted names to upper case, PostgreSQL to lower case. A
// quoted Oracle name is kept in the catalogue with the case of its letters
// swapped: unquoted names and quoted upper-case ones ("COL1", COL1, col1)
// keep PostgreSQL's lower-case name, and "col1", "Col1" and "COL1" stay
// three names. The mapping is its own inverse: it also gives the Oracle
// name of a catalogue name.
std::string catalogue_case(std::string_view name);
// 'text' with its quotes doubled.
std::string quote_literal(std::string_view text);
// A catalogue name as SQL: as it stands when plain lower case, else quoted.
std::string quote_identifier(std::string_view name);
// text between dollar quotes "$tag$" (a number added to the tag when the
// text holds it), so that it reads back as it stands.
std::string dollar_quote(std::string_view text, std::string_view tag);

inline bool is_name(const Token &t)
{
  return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName ||
         t.kind == TokenKind::PostgresName;
}
// Vector offset of an index, for insert and erase.
inline std::ptrdiff_t at(std::size_t i)
{
  return static_cast<std::ptrdiff_t>(i);
}

Token word(std::string text, std::string space = " ");
Token symbol(std::string text, std::string space = "");

// Navigation over the tokens that are not comments. Indices run to
// tokens.size(), which means "none".
std::size_t next_code(const Tokens &tokens, std::size_t from);   // first at or after `from`
std::size_t prev_code(const Tokens &tokens, std::size_t before); // last before `before`
// Index of the ")" matching the "(" at `open`, or tokens.size().
std::size_t matching_paren(const Tokens &tokens, std::size_t open);
// First token in [from, to) at parenthesis depth 0 that is the keyword.
std::size_t find_top_level(const Tokens &tokens, std::size_t from, std::size_t to,
                           std::string_view upper_word);
// The query level around token i: from after the innermost open "(" before
// it up to its ")", or the whole text.
std::pair<std::size_t, std::size_t> query_level(const Tokens &tokens, std::size_t i);
// Splits [from, to) at the commas of depth 0 into [begin, end) ranges.
std::vector<std::pair<std::size_t, std::size_t>> split_commas(const Tokens &tokens,
                                                              std::size_t from, std::size_t to);

} // namespace vlmoci::sql
