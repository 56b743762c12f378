// The one INSERT, UPDATE or DELETE of a block that does nothing else.
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The code tokens (comments left out) of `tokens`.
std::vector<const Token *> code_of(const Tokens &tokens)
{
  std::vector<const Token *> code;
  for (const Token &t : tokens) {
    if (!t.is_comment())
      code.push_back(&t);
  }
  return code;
}

class Reader
{
public:
  explicit Reader(std::vector<const Token *> code) : code_(std::move(code)) {}

  bool word(std::string_view upper_word)
  {
    if (k_ < code_.size() && code_[k_]->is(upper_word)) {
      ++k_;
      return true;
    }
    return false;
  }
  bool next_is(std::string_view upper_word) const
  {
    return k_ < code_.size() && code_[k_]->is(upper_word);
  }
  bool symbol(std::string_view text)
  {
    if (k_ < code_.size() && code_[k_]->is_symbol(text)) {
      ++k_;
      return true;
    }
    return false;
  }
  bool words(std::initializer_list<std::string_view> upper_words)
  {
    const std::size_t start = k_;
    for (std::string_view w : upper_words) {
      if (!word(w)) {
        k_ = start;
        return false;
      }
    }
    return true;
  }
  // The statement up to the ";" outside parentheses, as written; empty when
  // there is none or a bind is used as a collection (":ids(i)").
  std::string statement()
  {
    Tokens statement;
    int depth = 0;
    for (; k_ < code_.size(); ++k_) {
      const Token &t = *code_[k_];
      if (depth == 0 && t.is_symbol(";"))
        break;
      if (t.kind == TokenKind::Bind && k_ + 1 < code_.size() && code_[k_ + 1]->is_symbol("("))
        return {};
      depth += t.is_symbol("(") ? 1 : t.is_symbol(")") ? -1 : 0;
      statement.push_back(t);
    }
    if (k_ == code_.size() || statement.empty())
      return {};
    ++k_;
    statement.front().space.clear();
    return render_as_written(statement);
  }
  bool at_end() const
  {
    return k_ == code_.size();
  }

private:
  std::vector<const Token *> code_;
  std::size_t k_ = 0;
};

} // namespace

std::string lone_dml(const Tokens &tokens, bool &commits)
{
  commits = false;
  Reader r(code_of(tokens));
  bool autonomous = false;
  if (r.word("DECLARE")) {
    if (!r.words({"PRAGMA", "AUTONOMOUS_TRANSACTION"}) || !r.symbol(";"))
      return {};
    autonomous = true;
  }
  if (!r.word("BEGIN") || !(r.next_is("INSERT") || r.next_is("UPDATE") || r.next_is("DELETE")))
    return {};
  std::string statement = r.statement();
  if (statement.empty())
    return {};
  if (r.word("COMMIT")) {
    r.word("WORK");
    if (!r.symbol(";"))
      return {};
    commits = true;
  }
  // A handler that only undoes and raises again changes nothing.
  if (r.words({"EXCEPTION", "WHEN", "OTHERS", "THEN"})) {
    if (r.word("ROLLBACK") && !r.symbol(";"))
      return {};
    if (!r.word("RAISE") || !r.symbol(";"))
      return {};
  }
  if (!r.word("END"))
    return {};
  r.symbol(";");
  // An autonomous transaction must end inside the block.
  if (!r.at_end() || (autonomous && !commits))
    return {};
  return statement;
}

} // namespace vlmoci::sql
