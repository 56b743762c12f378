#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// True when [begin, end) holds just ROWID, name.ROWID or owner.name.ROWID.
bool is_rowid_item(const Tokens &tokens, std::size_t begin, std::size_t end)
{
  std::vector<std::size_t> code;
  for (std::size_t k = next_code(tokens, begin); k < end; k = next_code(tokens, k + 1))
    code.push_back(k);
  if (code.empty() || !tokens[code.back()].is("ROWID") ||
      tokens[code.back()].kind != TokenKind::Word) {
    return false;
  }
  if (code.size() != 1 && code.size() != 3 && code.size() != 5)
    return false;
  for (std::size_t k = 0; k + 1 < code.size(); k += 2) {
    if (!is_name(tokens[code[k]]) || !tokens[code[k + 1]].is_symbol("."))
      return false;
  }
  return true;
}

} // namespace

void name_rowid_columns(Tokens &tokens)
{
  for (std::size_t i = tokens.size(); i-- > 0;) {
    if (tokens[i].kind != TokenKind::Word || !tokens[i].is("SELECT"))
      continue;
    auto [level_begin, level_end] = query_level(tokens, i);
    std::size_t from = find_top_level(tokens, i + 1, level_end, "FROM");
    auto items = split_commas(tokens, i + 1, from);
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      if (!is_rowid_item(tokens, item->first, item->second))
        continue;
      std::size_t last = prev_code(tokens, item->second);
      tokens.insert(tokens.begin() + at(last + 1),
                    {word("AS"), Token{TokenKind::PostgresName, "ROWID", " "}});
    }
  }
}

} // namespace vlmoci::sql
