#include <array>
#include <string>
#include <string_view>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

struct ModeConflicts {
  std::string_view mode;      // as written after IN, words joined by one space
  std::string_view conflicts; // the held modes that refuse it, as pg_locks names them
};

// PostgreSQL's table of conflicting table lock modes.
constexpr std::array<ModeConflicts, 7> kConflicts{{
    {"ROW SHARE", "'ExclusiveLock','AccessExclusiveLock'"},
    {"ROW EXCLUSIVE", "'ShareLock','ShareRowExclusiveLock','ExclusiveLock','AccessExclusiveLock'"},
    {"SHARE UPDATE EXCLUSIVE", "'ShareUpdateExclusiveLock','ShareLock','ShareRowExclusiveLock',"
                               "'ExclusiveLock','AccessExclusiveLock'"},
    {"SHARE", "'RowExclusiveLock','ShareUpdateExclusiveLock','ShareRowExclusiveLock',"
              "'ExclusiveLock','AccessExclusiveLock'"},
    {"SHARE ROW EXCLUSIVE", "'RowExclusiveLock','ShareUpdateExclusiveLock','ShareLock',"
                            "'ShareRowExclusiveLock','ExclusiveLock','AccessExclusiveLock'"},
    {"EXCLUSIVE", "'RowShareLock','RowExclusiveLock','ShareUpdateExclusiveLock','ShareLock',"
                  "'ShareRowExclusiveLock','ExclusiveLock','AccessExclusiveLock'"},
    {"ACCESS EXCLUSIVE", "'AccessShareLock','RowShareLock','RowExclusiveLock',"
                         "'ShareUpdateExclusiveLock','ShareLock','ShareRowExclusiveLock',"
                         "'ExclusiveLock','AccessExclusiveLock'"},
}};

std::string_view conflicts_of(std::string_view mode)
{
  for (const ModeConflicts &entry : kConflicts) {
    if (entry.mode == mode)
      return entry.conflicts;
  }
  return {};
}

} // namespace

void lock_past_background_workers(Tokens &tokens)
{
  const std::size_t lock = next_code(tokens, 0);
  const std::size_t table = next_code(tokens, lock + 1);
  if (table >= tokens.size() || !tokens[lock].is("LOCK") || !tokens[table].is("TABLE"))
    return;
  const std::size_t in = find_top_level(tokens, table + 1, tokens.size(), "IN");
  const std::size_t mode_word = find_top_level(tokens, in, tokens.size(), "MODE");
  const std::size_t nowait = next_code(tokens, mode_word + 1);
  if (nowait >= tokens.size() || !tokens[nowait].is("NOWAIT") ||
      next_code(tokens, nowait + 1) < tokens.size())
    return;
  std::string mode;
  for (std::size_t i = in + 1; i < mode_word; ++i) {
    if (tokens[i].is_comment())
      continue;
    if (tokens[i].kind != TokenKind::Word)
      return;
    mode += (mode.empty() ? "" : " ") + upper(tokens[i].text);
  }
  const std::string_view conflicts = conflicts_of(mode);
  if (conflicts.empty())
    return;
  std::string relations;
  for (auto [begin, end] : split_commas(tokens, table + 1, in)) {
    if (begin >= end)
      return;
    Tokens name(tokens.begin() + at(begin), tokens.begin() + at(end));
    name.front().space.clear();
    relations += (relations.empty() ? "" : ", ") + std::string("to_regclass(") +
                 quote_literal(render(name)) + ")::oid";
  }
  const Tokens waiting(tokens.begin() + at(lock), tokens.begin() + at(nowait));
  const std::string lock_now = render(Tokens(tokens.begin() + at(lock), tokens.end()));
  const std::string lock_waiting = render(waiting);
  // NOWAIT refuses at once when another session holds the table. The
  // database's own workers (vacuum, analyze) hold their locks only until a
  // session waits for one, so when only they stand in the way the lock
  // waits for them to give way, within a bound.
  const std::string body =
      "DECLARE kept_timeout text := current_setting('lock_timeout'); BEGIN " + lock_now +
      "; EXCEPTION WHEN lock_not_available THEN "
      "IF EXISTS (SELECT 1 FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
      "WHERE l.locktype = 'relation' AND l.granted AND l.pid <> pg_backend_pid() "
      "AND a.backend_type = 'client backend' AND l.mode IN (" +
      std::string(conflicts) +
      ") AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
      "AND l.relation IN (" +
      relations +
      ")) THEN RAISE; END IF; "
      "PERFORM set_config('lock_timeout', '10s', true); " +
      lock_waiting + "; PERFORM set_config('lock_timeout', kept_timeout, true); END";
  tokens = Tokens{word("DO", tokens[lock].space), symbol(dollar_quote(body, "vlm_lock"), " ")};
}

} // namespace vlmoci::sql
