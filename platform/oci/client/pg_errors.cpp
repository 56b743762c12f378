#include "client/pg_errors.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "client/oracle_names.h"
#include "sql/token.h"

namespace vlmoci
{
namespace
{

std::string_view field(const PGresult *result, int code)
{
  const char *value = result ? PQresultErrorField(result, code) : nullptr;
  return value ? std::string_view(value) : std::string_view{};
}

bool contains(std::string_view text, std::string_view part)
{
  return text.find(part) != std::string_view::npos;
}

// The first double-quoted name in a message, or empty.
std::string quoted_name(std::string_view message)
{
  auto open = message.find('"');
  if (open == std::string_view::npos)
    return {};
  auto close = message.find('"', open + 1);
  if (close == std::string_view::npos)
    return {};
  return std::string(message.substr(open + 1, close - open - 1));
}

// The name as Oracle quotes it in messages: "NAME".
std::string double_quoted(std::string_view name)
{
  std::string text(1, '"');
  text += oracle_name(name);
  text += '"';
  return text;
}

std::string qualified(std::string_view schema, std::string_view object)
{
  if (schema.empty())
    return oracle_name(object);
  return oracle_name(schema) + "." + oracle_name(object);
}

// "ORA-20001: text" raised by server code keeps its number and text.
bool raised_oracle_error(std::string_view message, OraError &error)
{
  if (message.size() < 10 || message.substr(0, 4) != "ORA-" || message[9] != ':')
    return false;
  int32_t code = 0;
  for (char c : message.substr(4, 5)) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
    code = code * 10 + (c - '0');
  }
  error = {code, std::string(message)};
  return true;
}

// A missing relation that the statement uses as a sequence.
bool names_sequence(std::string_view sql, std::string_view relation)
{
  // PostgreSQL names the relation as the call wrote it, schema included.
  if (auto dot = relation.rfind('.'); dot != std::string_view::npos)
    relation.remove_prefix(dot + 1);
  if (relation.empty())
    return false;
  const std::string lowered = sql::lower(sql);
  if (lowered.rfind("drop sequence ", 0) == 0 || lowered.rfind("alter sequence ", 0) == 0)
    return true;
  for (const char *call : {"nextval('", "currval('"}) {
    for (auto at = lowered.find(call); at != std::string::npos; at = lowered.find(call, at + 1)) {
      auto start = at + 9;
      auto end = lowered.find('\'', start);
      if (end == std::string::npos)
        break;
      std::string_view name(lowered.data() + start, end - start);
      if (auto dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
      if (name == relation)
        return true;
    }
  }
  return false;
}

// The schema a message names: quoted ("schema "x" does not exist") or last
// ("permission denied for schema x").
std::string owner_named(std::string_view message)
{
  if (std::string quoted = quoted_name(message); !quoted.empty())
    return quoted;
  return std::string(message.substr(message.rfind(' ') + 1));
}

// A statement whose first word is the given lower-case keyword.
bool starts_with_word(std::string_view sql, std::string_view keyword)
{
  const auto start = sql.find_first_not_of(" \t\r\n(");
  return start != std::string_view::npos &&
         sql::lower(sql.substr(start, keyword.size())) == keyword;
}

// An ALTER TABLE, also behind the call that sets the table's dependent
// views aside first or the one that notes its NOT NULL columns.
bool is_alter_table(std::string_view sql)
{
  constexpr std::string_view set_aside = "CALL oracompat.set_aside_dependent_views(";
  constexpr std::string_view note = "SELECT oracompat.note_declared_not_null(";
  if ((starts_with_word(sql, "call") && sql.find(set_aside) != std::string_view::npos) ||
      sql.substr(0, note.size()) == note) {
    const auto end = sql.find("); ");
    if (end != std::string_view::npos)
      sql.remove_prefix(end + 3);
  }
  return starts_with_word(sql, "alter");
}

// A statement that draws a sequence of the named owner.
bool uses_sequence_of(std::string_view sql, std::string_view owner)
{
  if (owner.empty())
    return false;
  const std::string lowered = sql::lower(sql);
  const std::string prefix = sql::lower(owner);
  for (const char *call : {"nextval('", "currval('"}) {
    for (const std::string &owner_part : {prefix + '.', '"' + prefix + "\"."}) {
      if (lowered.find(call + owner_part) != std::string::npos)
        return true;
    }
  }
  return false;
}

bool has_group_by(std::string_view sql)
{
  std::string text(sql);
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t at = text.find("GROUP"); at != std::string::npos; at = text.find("GROUP", at + 5)) {
    std::size_t by = text.find_first_not_of(" \t\r\n", at + 5);
    if (by != std::string::npos && text.compare(by, 2, "BY") == 0)
      return true;
  }
  return false;
}

// Whether the innermost place of the failure is a PL/pgSQL assignment or a
// variable's initial value.
bool in_plsql_assignment(const PGresult *result)
{
  std::string_view context = field(result, PG_DIAG_CONTEXT);
  context = context.substr(0, context.find('\n'));
  // " at CALL" as the innermost frame: a procedure's OUT value given to a variable.
  return context.starts_with("PL/pgSQL assignment") ||
         (contains(context, "PL/pgSQL function") &&
          (contains(context, " at assignment") || contains(context, "local variable initialization") ||
           context.ends_with(" at CALL")));
}

// A statement that ends with COMMIT (a deferred constraint fails there).
bool ends_with_commit(std::string_view sql)
{
  const auto end = sql.find_last_not_of(" \t\r\n;");
  return end != std::string_view::npos && end + 1 >= 6 &&
         sql::lower(sql.substr(end + 1 - 6, 6)) == "commit" &&
         (end + 1 == 6 || (!std::isalnum(static_cast<unsigned char>(sql[end - 6])) &&
                           sql[end - 6] != '_' && sql[end - 6] != '"'));
}

// DML that a view cannot take: a column that is an expression, a view over
// no single table (a join, or a view made read-only), or one whose rows
// are not rows of a table (DISTINCT, GROUP BY, set operators ...).
OraError view_dml_error(const PGresult *result, std::string_view message)
{
  if (contains(message, " of view "))
    return ora_error(1733);
  if (!contains(field(result, PG_DIAG_MESSAGE_DETAIL), "single table"))
    return ora_error(1732);
  return ora_error(message.starts_with("cannot delete") ? 1752 : 1733);
}

// Sequence options PostgreSQL refuses, as Oracle names them; 0 for others.
int32_t sequence_option_error(std::string_view message)
{
  if (message.starts_with("INCREMENT must not be zero"))
    return 4002;
  if (message.starts_with("MINVALUE (") && contains(message, "must be less than MAXVALUE"))
    return 4004;
  if (message.starts_with("START value (") && contains(message, "less than MINVALUE"))
    return 4006;
  if (message.starts_with("START value (") && contains(message, "greater than MAXVALUE"))
    return 4008;
  return 0;
}

// ALTER SEQUENCE bounds that leave the current value outside them.
int32_t altered_bound_error(std::string_view message)
{
  if (!(message.starts_with("START value (") || message.starts_with("RESTART value (")))
    return 0;
  if (contains(message, "less than MINVALUE"))
    return 4007;
  return contains(message, "greater than MAXVALUE") ? 4009 : 0;
}

// The name of "column x does not exist" or "column x.y does not exist" as
// Oracle writes it: "X" or "X"."Y" (a quoted name keeps its case).
std::string missing_column(std::string_view message)
{
  if (std::string quoted = quoted_name(message); !quoted.empty() || !message.starts_with("column "))
    return double_quoted(quoted);
  std::string_view name = message.substr(7);
  name = name.substr(0, name.find(' '));
  std::string text;
  while (!name.empty()) {
    const auto dot = name.find('.');
    if (!text.empty())
      text += '.';
    text += double_quoted(name.substr(0, dot));
    name = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  }
  return text;
}

// "nextval: reached maximum value of sequence "s" (2)"
OraError sequence_exhausted(std::string_view message)
{
  std::string text = oracle_name(quoted_name(message)) + ".NEXTVAL ";
  text += contains(message, "maximum") ? "exceeds MAXVALUE" : "goes below MINVALUE";
  return ora_error(8004, text);
}

// "d.c" in `sql` for a table `d` that a join's ON condition cannot see:
// the first such column after the first JOIN, as Oracle names it.
std::string unseen_column(std::string_view sql, const std::string &table)
{
  const std::string text = sql::lower(sql);
  const std::string dotted = table + ".";
  auto is_part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; };
  std::size_t join = text.find(" join ");
  std::size_t from = join == std::string::npos ? 0 : join;
  for (std::size_t at = text.find(dotted, from); at != std::string::npos; at = text.find(dotted, at + 1)) {
    if (at > 0 && (is_part(text[at - 1]) || text[at - 1] == '.'))
      continue;
    std::size_t end = at + dotted.size();
    while (end < text.size() && is_part(text[end]))
      ++end;
    if (end > at + dotted.size())
      return double_quoted(table) + "." + double_quoted(text.substr(at + dotted.size(), end - at - dotted.size()));
  }
  return double_quoted(table);
}

} // namespace

OraError ora_error_from_result(const PGresult *result, std::string_view sql, bool update)
{
  std::string_view state = field(result, PG_DIAG_SQLSTATE);
  std::string_view message = field(result, PG_DIAG_MESSAGE_PRIMARY);
  if (message.empty() && result)
    message = PQresultErrorMessage(result);

  OraError raised;
  if (raised_oracle_error(message, raised))
    return raised;

  std::string_view schema = field(result, PG_DIAG_SCHEMA_NAME);
  std::string_view constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
  auto is = [&](std::string_view code) { return state == code; };

  // A deferred constraint that fails at COMMIT has rolled the transaction back.
  if (state.starts_with("23") && ends_with_commit(sql)) {
    OraError cause = ora_error_from_result(result, {}, update);
    return {2091, ora_error(2091).text + "\n" + cause.text};
  }

  // A value that does not fit a PL/SQL variable.
  // NULL given to a variable declared NOT NULL, or as a FOR loop's bound.
  if (is("22004") &&
      (contains(message, "declared NOT NULL") || contains(message, "of FOR loop cannot be null")))
    return ora_error(6502);
  if ((is("22001") || is("22003") || is("22P02")) && in_plsql_assignment(result))
    return ora_error_text(6502, std::string("PL/SQL: numeric or value error: ") +
                                    (is("22001")   ? "character string buffer too small"
                                     : is("22003") ? "number precision too large"
                                                   : "character to number conversion error"));
  // A constraint added to a table whose rows break it.
  if (is_alter_table(sql) && (is("23505") || is("23514") || is("23503"))) {
    const std::string name = qualified(schema, constraint.empty() ? quoted_name(message) : constraint);
    if (is("23505"))
      return ora_error(contains(sql::lower(sql), "primary key") ? 2437 : 2299, name);
    return ora_error(is("23514") ? 2293 : 2298, name);
  }
  // Two sessions creating one name at once: the later one's catalogue row
  // meets the earlier one's. Oracle answers that the name is in use.
  if (is("23505") && (constraint == "pg_type_typname_nsp_index" ||
                      constraint == "pg_class_relname_nsp_index"))
    return ora_error(955);
  if (is("23505"))
    return ora_error(1, qualified(schema, constraint));
  if (is("55P03"))
    return ora_error(contains(message, "lock timeout") ? 30006 : 54);
  if (is("40P01"))
    return ora_error(60);
  if (is("40001"))
    return ora_error(8177);
  if (is("57014"))
    return ora_error(1013);
  if (is("42703"))
    return ora_error(904, missing_column(message));
  // DML in a transaction made READ ONLY.
  if (is("25006"))
    return ora_error(1456);
  if (is("42883")) {
    std::string name(message.substr(message.find(' ') + 1));
    name = name.substr(0, name.find('('));
    return ora_error(904, double_quoted(name));
  }
  // An index to rebuild that is not there.
  if (is("42P01") && (starts_with_word(sql, "reindex") || starts_with_word(sql, "alter index")))
    return ora_error(1418);
  // A table named in a join's ON condition that the join does not see.
  if (is("42P01") && contains(message, "invalid reference to FROM-clause entry"))
    return ora_error(904, unseen_column(sql, quoted_name(message)));
  if (is("42P01")) {
    std::string relation = quoted_name(message);
    return ora_error(names_sequence(sql, relation) ? 2289 : 942);
  }
  // A zone of AT TIME ZONE the server does not know.
  if (is("22023") && message.starts_with("time zone \"") && contains(message, "not recognized"))
    return ora_error_text(1882, "timezone region  not found");
  // A table dropped as a view or a view as a table: Oracle finds no such object.
  if (is("42809") && (contains(message, "is not a table") || contains(message, "is not a view")))
    return ora_error(942);
  if (is("42P07") || is("42710") || is("42P06") || is("42723") || is("42P04")) {
    return ora_error(955);
  }
  if (is("42P16") && contains(message, "multiple primary keys"))
    return ora_error(2260);
  if (is("42704") && contains(message, "constraint"))
    return ora_error(2443);
  if (is("42704") && contains(message, "index"))
    return ora_error(1418);
  // A column, attribute or variable of a type that does not exist.
  if (is("42704") && message.starts_with("type \""))
    return ora_error(902);
  if (is("42704") && contains(message, "role"))
    return ora_error(1917, sql::catalogue_case(quoted_name(message)));
  // A column named twice: added to a table that has it, or listed twice.
  if (is("42701"))
    return ora_error(starts_with_word(sql, "alter") && !contains(sql::lower(sql), " rename ")
                         ? 1430
                         : 957);
  // An owner that does not exist, or whose objects the login cannot reach, hides
  // the object as a missing one (creating in another's schema stays a privilege
  // error).
  const bool creates = starts_with_word(sql, "create") ||
                       starts_with_word(sql, "call oracompat.replace_view(");
  if ((is("3F000") && !contains(sql, "::regnamespace")) ||
      (is("42501") && contains(message, "for schema") && !creates)) {
    return ora_error(uses_sequence_of(sql, owner_named(message)) ? 2289 : 942);
  }
  if (is("42501"))
    return ora_error(1031);
  // Grant options go to users only (PostgreSQL refuses them to PUBLIC).
  if (is("0LP01"))
    return ora_error(1926);
  // ROLLBACK TO a savepoint this transaction did not make.
  if (is("3B001"))
    return ora_error(1086, quoted_name(message));
  if (is("42702"))
    return ora_error(918);
  if (is("42803") && contains(message, "aggregate functions are not allowed in"))
    return ora_error(934);
  if (is("42803") && contains(message, "cannot be nested") && !has_group_by(sql))
    return ora_error(978);
  // A group function beside a plain column: without GROUP BY Oracle names
  // the first.
  if (is("42803"))
    return ora_error(sql.empty() || has_group_by(sql) ? 979 : 937);
  if (is("42P20") && contains(message, "window functions are not allowed in"))
    return ora_error(30483);
  // Set operations: branches of other widths, or columns of other types.
  if (is("42601") && contains(message, "query must have the same number of columns"))
    return ora_error(1789);
  if (is("42804") && contains(message, "cannot be matched") &&
      (contains(message, "UNION") || contains(message, "INTERSECT") || contains(message, "EXCEPT")))
    return ora_error(1790);
  if (is("42P10") && contains(message, "ORDER BY position"))
    return ora_error(1785);
  if (is("42P10") && contains(message, "for SELECT DISTINCT"))
    return ora_error(1791);
  if (is("42804") || is("42846") || is("42P18"))
    return ora_error(932);
  if (is("42P02"))
    return ora_error(1036);
  if (is("42601")) {
    // A scalar subquery of several columns, an IN subquery of more or
    // fewer columns than its row.
    if (contains(message, "INSERT has more expressions than target columns") ||
        contains(message, "subquery must return only one column") ||
        contains(message, "subquery has too many columns"))
      return ora_error(913);
    if (contains(message, "INSERT has more target columns than expressions") ||
        contains(message, "subquery has too few columns"))
      return ora_error(947);
    return ora_error(contains(message, "at end of input") ? 936 : 933);
  }
  // NOT NULL (or a primary key, or a new NOT NULL column) over NULLs.
  if (is("23502") && is_alter_table(sql)) {
    const std::string lowered = sql::lower(sql);
    if (contains(lowered, "primary key"))
      return ora_error(1449);
    if (contains(lowered, " add column "))
      return ora_error(1758);
    return ora_error(2296, oracle_name(schema) + ".");
  }
  if (is("23502")) {
    std::string column = double_quoted(schema);
    column += '.';
    column += double_quoted(field(result, PG_DIAG_TABLE_NAME));
    column += '.';
    column += double_quoted(field(result, PG_DIAG_COLUMN_NAME));
    return ora_error(update ? 1407 : 1400, column);
  }
  if (is("23503")) {
    return ora_error(contains(message, "update or delete") ? 2292 : 2291,
                     qualified(schema, constraint));
  }
  if (is("23514"))
    return ora_error(2290, qualified(schema, constraint));
  if (is("22P02") || is("22018")) {
    bool temporal = contains(message, "timestamp") || contains(message, "date");
    return ora_error(temporal ? 1861 : 1722);
  }
  if (is("22007"))
    return ora_error(1861);
  if (is("22008"))
    return ora_error(1847);
  if (is("22003"))
    return ora_error(1438);
  if (is("22012"))
    return ora_error(1476);
  if (is("22001"))
    return ora_error(is_alter_table(sql) ? 1441 : 1401);
  if (is("44000"))
    return ora_error(1402);
  if (is("2200H"))
    return sequence_exhausted(message);
  // MERGE meeting a target row twice: its source rows are not stable.
  if (is("21000") && contains(message, "cannot affect row a second time"))
    return ora_error(30926);
  if (is("21000"))
    return ora_error(1427);
  if (is("20000")) // a CASE statement without a matching branch
    return ora_error(6592);
  if (is("2F005")) // a function that ended without RETURN
    return ora_error(6503);
  // A record inserted whole with fewer fields than the table has columns.
  if (is("42P10") && contains(message, "columns available but"))
    return ora_error(947);
  // A block's cursor opened twice, or fetched from or closed while not open.
  if (is("42P03"))
    return ora_error(6511);
  if (is("34000") && contains(message, "cursor"))
    return ora_error(1001);
  // SELECT INTO of a block that found no row or more than one.
  if (is("P0002"))
    return ora_error(1403);
  if (is("P0003"))
    return ora_error(1422);
  // A package (a schema) named by DROP or ALTER PACKAGE that is not there.
  if (is("3F000") && contains(sql, "::regnamespace"))
    return ora_error(4043, oracle_name(quoted_name(message)));
  // Bytes that are not UTF-8 in the statement or a value.
  if (is("22021"))
    return ora_error(29275);
  if (is("55000") && contains(message, "currval")) {
    return ora_error(8002, oracle_name(quoted_name(message)));
  }
  // A key that foreign keys refer to: dropped with its table, or alone.
  if (is("2BP01")) {
    const std::string lowered = sql::lower(sql);
    const bool key_alone = contains(lowered, "drop constraint") ||
                           contains(lowered, "oracompat.drop_primary_key") ||
                           contains(lowered, "oracompat.drop_unique_key");
    return ora_error(key_alone ? 2273 : 2449);
  }
  if (is("25001"))
    return ora_error(1453);
  if (is("28P01") || is("28000"))
    return ora_error(1017);
  // FOR UPDATE of DISTINCT, GROUP BY, aggregates or set operations.
  if (is("0A000") && contains(message, "is not allowed with"))
    return ora_error(1786);
  if (is("0A000") && message.starts_with("cannot truncate a table referenced in a foreign key"))
    return ora_error(2266);
  if (int32_t code = is("22023") && starts_with_word(sql, "alter") ? altered_bound_error(message) : 0;
      code != 0)
    return ora_error(code);
  if (int32_t code = is("22023") ? sequence_option_error(message) : 0; code != 0)
    return ora_error(code);
  if ((is("0A000") || is("55000")) && message.starts_with("cannot ") &&
      contains(message, "view \""))
    return view_dml_error(result, message);
  if (is("0A000") && message.starts_with("unit \"") && contains(message, "\" not supported for type"))
    return ora_error(30076);
  if (is("0A000"))
    return ora_error(3001);
  if (is("08P01") && contains(message, "bind message supplies"))
    return ora_error(1008);
  if (state.substr(0, 2) == "08" || state.substr(0, 3) == "57P")
    return ora_error(3113);
  return ora_error(600, "SQLSTATE " + std::string(state) + "], [" + std::string(message));
}

} // namespace vlmoci
