// The VALUES row of an INSERT as a template for inserting many rows at once.
#include <cctype>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The parameter index (from 0) of a numbered bind "$k", or -1.
int64_t parameter_of(const Token &t)
{
  if (t.kind != TokenKind::Symbol || t.text.size() < 2 || t.text.size() > 6 || t.text[0] != '$')
    return -1;
  int64_t k = 0;
  for (std::size_t i = 1; i < t.text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t.text[i])))
      return -1;
    k = k * 10 + (t.text[i] - '0');
  }
  return k - 1;
}

std::string rendered_token(const Token &t)
{
  return render(Tokens{t});
}

} // namespace

std::shared_ptr<const ValuesRow> values_row_of(const Tokens &all)
{
  Tokens tokens; // comments left out: they cannot end up inside a row
  for (const Token &t : all) {
    if (!t.is_comment())
      tokens.push_back(t);
  }
  if (tokens.empty() || !tokens.front().is("INSERT"))
    return nullptr;
  const std::size_t values = find_top_level(tokens, 0, tokens.size(), "VALUES");
  const std::size_t open = values + 1;
  if (open >= tokens.size() || !tokens[open].is_symbol("("))
    return nullptr;
  const std::size_t close = matching_paren(tokens, open);
  if (close + 1 != tokens.size())
    return nullptr;
  auto row = std::make_shared<ValuesRow>();
  for (std::size_t i = 0; i < open; ++i) {
    if (parameter_of(tokens[i]) >= 0)
      return nullptr;
    row->head += rendered_token(tokens[i]);
  }
  row->pieces.emplace_back();
  for (std::size_t i = open; i <= close; ++i) {
    // A subquery might read the rows that the row before inserted.
    if (tokens[i].is("SELECT"))
      return nullptr;
    if (const int64_t k = parameter_of(tokens[i]); k >= 0) {
      row->pieces.back() += tokens[i].space;
      row->params.push_back(static_cast<uint32_t>(k));
      row->pieces.emplace_back();
      continue;
    }
    row->pieces.back() += rendered_token(tokens[i]);
  }
  return row;
}

std::string values_rows_text(const ValuesRow &row, uint32_t rows, uint32_t param_count)
{
  std::string text = row.head;
  for (uint32_t r = 0; r < rows; ++r) {
    if (r > 0)
      text += ',';
    text += row.pieces.front();
    for (std::size_t gap = 0; gap < row.params.size(); ++gap) {
      text += '$';
      text += std::to_string(uint64_t{row.params[gap]} + uint64_t{r} * param_count + 1);
      text += row.pieces[gap + 1];
    }
  }
  return text;
}

} // namespace vlmoci::sql
