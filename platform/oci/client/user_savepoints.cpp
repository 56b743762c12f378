#include "client/user_savepoints.h"

#include "client/connection.h"
#include "client/statement_savepoint.h"
#include "sql/token.h"

namespace vlmoci
{
namespace
{

constexpr std::size_t kMaxNameLength = 30;

// A plain name folds to upper case; a quoted one keeps its case. Empty for
// anything that is no name.
std::string savepoint_name(const sql::Token &token)
{
  if (token.kind != sql::TokenKind::Word && token.kind != sql::TokenKind::QuotedName)
    return {};
  if (token.text.empty() || token.text.size() > kMaxNameLength ||
      token.text.find('"') != std::string::npos)
    return {};
  return token.kind == sql::TokenKind::Word ? sql::upper(token.text) : token.text;
}

SavepointCommand named(SavepointCommand::Kind kind, const sql::Tokens &words, std::size_t at)
{
  SavepointCommand command;
  command.kind = kind;
  if (at >= words.size() || (command.name = savepoint_name(words[at])).empty())
    command.error = ora_error(931);
  else if (at + 1 < words.size())
    command.error = ora_error(933);
  return command;
}

std::string quoted(const std::string &name)
{
  return '"' + name + '"';
}

} // namespace

SavepointCommand read_savepoint_command(std::string_view text)
{
  sql::Tokens tokens;
  if (sql::tokenize(text, tokens).code != 0)
    return {};
  sql::Tokens words;
  for (sql::Token &token : tokens) {
    if (!token.is_comment())
      words.push_back(std::move(token));
  }
  if (words.empty())
    return {};
  if (words[0].is("SAVEPOINT"))
    return named(SavepointCommand::Kind::Establish, words, 1);
  if (!words[0].is("ROLLBACK"))
    return {};
  std::size_t at = 1;
  if (at < words.size() && words[at].is("WORK"))
    ++at;
  if (at >= words.size() || !words[at].is("TO"))
    return {};
  ++at;
  if (at < words.size() && words[at].is("SAVEPOINT"))
    ++at;
  return named(SavepointCommand::Kind::RollBackTo, words, at);
}

OraError run_savepoint_command(Connection &c, const SavepointCommand &command)
{
  const std::string name = quoted(command.name);
  if (command.kind == SavepointCommand::Kind::Establish)
    return c.run(c.in_transaction() ? "SAVEPOINT " + name : "BEGIN; SAVEPOINT " + name);
  if (!c.in_transaction())
    return ora_error(1086, command.name);
  // The rollback also removes the statement's savepoint made after the
  // user's; a failure is undone to it.
  OraError error = c.run(std::string(kSavepoint) + "; ROLLBACK TO SAVEPOINT " + name);
  if (!error.ok())
    c.run(kUndo);
  return error;
}

} // namespace vlmoci
