// GROUP_ID(): which repetition of its group a row is, when GROUPING SETS,
// ROLLUP or CUBE make the same group more than once (0 for the first).
// PostgreSQL gives such repeated groups as rows of their own but does not
// number them: a window over the groups numbers the rows that share every
// grouping column and GROUPING bit.
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

// The grouping expressions of the GROUP BY elements in `range`, the
// elements of ROLLUP, CUBE, GROUPING SETS and column lists included.
void grouping_expressions(const Tokens &tokens, Range range, std::vector<Range> &out)
{
  for (Range item : split_commas(tokens, range.first, range.second)) {
    std::size_t first = next_code(tokens, item.first);
    if (first >= item.second)
      continue;
    std::size_t open = first;
    if (tokens[first].is("ROLLUP") || tokens[first].is("CUBE")) {
      open = next_code(tokens, first + 1);
    } else if (tokens[first].is("GROUPING")) {
      std::size_t sets = next_code(tokens, first + 1);
      open = sets < item.second && tokens[sets].is("SETS") ? next_code(tokens, sets + 1) : first;
    }
    std::size_t close = open < item.second && tokens[open].is_symbol("(")
                            ? matching_paren(tokens, open)
                            : tokens.size();
    if (close < item.second && next_code(tokens, close + 1) >= item.second) {
      grouping_expressions(tokens, {open + 1, close}, out);
      continue;
    }
    bool known = false;
    for (Range e : out) {
      known = known || render(Tokens(tokens.begin() + at(e.first), tokens.begin() + at(e.second))) ==
                           render(Tokens(tokens.begin() + at(item.first),
                                         tokens.begin() + at(item.second)));
    }
    if (!known)
      out.push_back(item);
  }
}

// The query around token i (through the parentheses of calls it stands in).
Range query_around(const Tokens &tokens, std::size_t i)
{
  for (;;) {
    Range level = query_level(tokens, i);
    std::size_t first = next_code(tokens, level.first);
    if (level.first == 0 || (first < level.second && tokens[first].is("SELECT")))
      return level;
    i = level.first - 1;
  }
}

} // namespace

void number_repeated_groups(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::size_t open = next_code(tokens, i + 1);
    std::size_t close = next_code(tokens, open + 1);
    if (!(tokens[i].kind == TokenKind::Word && tokens[i].is("GROUP_ID")) ||
        close >= tokens.size() || !tokens[open].is_symbol("(") || !tokens[close].is_symbol(")"))
      continue;
    Range query = query_around(tokens, i);
    std::size_t group = find_top_level(tokens, query.first, query.second, "GROUP");
    std::size_t by = next_code(tokens, group + 1);
    if (group >= query.second || by >= query.second || !tokens[by].is("BY"))
      continue;
    std::size_t end = query.second;
    for (const char *w : {"HAVING", "ORDER", "UNION", "INTERSECT", "MINUS"})
      end = std::min(end, find_top_level(tokens, by, query.second, w));
    std::vector<Range> expressions;
    grouping_expressions(tokens, {by + 1, end}, expressions);
    Tokens numbered{symbol("(", tokens[i].space)};
    if (expressions.empty()) {
      numbered.push_back(Token{TokenKind::Number, "0", ""});
    } else {
      Tokens list;
      for (Range e : expressions) {
        if (!list.empty())
          list.push_back(symbol(","));
        list.insert(list.end(), tokens.begin() + at(e.first), tokens.begin() + at(e.second));
      }
      list.front().space = " ";
      numbered.insert(numbered.end(), {word("row_number", ""), symbol("("), symbol(")"),
                                       word("OVER"), symbol("(", " "), word("PARTITION", ""),
                                       word("BY")});
      numbered.insert(numbered.end(), list.begin(), list.end());
      numbered.insert(numbered.end(), {symbol(","), word("GROUPING"), symbol("(")});
      numbered.insert(numbered.end(), list.begin(), list.end());
      numbered.insert(numbered.end(), {symbol(")"), symbol(")"), symbol("-", " "),
                                       Token{TokenKind::Number, "1", " "}});
    }
    numbered.push_back(symbol(")"));
    tokens.erase(tokens.begin() + at(i), tokens.begin() + at(close + 1));
    tokens.insert(tokens.begin() + at(i), numbered.begin(), numbered.end());
    i += numbered.size() - 1;
  }
}

} // namespace vlmoci::sql
