#include "client/user_savepoints.h"

#include <cctype>
#include <vector>

#include "client/connection.h"
#include "client/statement_savepoint.h"

namespace vlmoci
{
namespace
{

constexpr std::size_t kMaxNameLength = 30;

std::vector<std::string_view> words_of(std::string_view text)
{
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
      ++i;
    if (i == text.size())
      break;
    std::size_t end = i;
    if (text[i] == '"') {
      end = text.find('"', i + 1);
      end = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    }
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

bool is_word(std::string_view word, std::string_view keyword)
{
  if (word.size() != keyword.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i])
      return false;
  }
  return true;
}

// A plain name folds to upper case; a quoted one keeps its case. Empty for
// anything that is no name.
std::string savepoint_name(std::string_view word)
{
  if (word.size() >= 3 && word.front() == '"' && word.back() == '"') {
    std::string_view inner = word.substr(1, word.size() - 2);
    if (inner.size() > kMaxNameLength || inner.find('"') != std::string_view::npos)
      return {};
    return std::string(inner);
  }
  if (word.empty() || word.size() > kMaxNameLength ||
      !std::isalpha(static_cast<unsigned char>(word.front())))
    return {};
  std::string name;
  for (char ch : word) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && ch != '_' && ch != '$' && ch != '#')
      return {};
    name += static_cast<char>(std::toupper(c));
  }
  return name;
}

SavepointCommand named(SavepointCommand::Kind kind, const std::vector<std::string_view> &words,
                       std::size_t at)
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
  const std::vector<std::string_view> words = words_of(text);
  if (words.empty())
    return {};
  if (is_word(words[0], "SAVEPOINT"))
    return named(SavepointCommand::Kind::Establish, words, 1);
  if (!is_word(words[0], "ROLLBACK"))
    return {};
  std::size_t at = 1;
  if (at < words.size() && is_word(words[at], "WORK"))
    ++at;
  if (at >= words.size() || !is_word(words[at], "TO"))
    return {};
  ++at;
  if (at < words.size() && is_word(words[at], "SAVEPOINT"))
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
