#include "client/table_growth.h"

#include <algorithm>
#include <cstdlib>

#include "sql/token.h"

namespace vlmoci
{
namespace
{

constexpr uint64_t kLookAfter = 100;   // rows a transaction adds before its tables are read
constexpr uint64_t kFewestRows = 1000; // rows a table gains before it is vacuumed or analyzed

uint64_t number(const PGresult *result, int row, int col)
{
  return std::strtoull(PQgetvalue(result, row, col), nullptr, 10);
}

} // namespace

void TableGrowth::inserted(const std::string &table, uint64_t rows)
{
  if (table.empty() || rows == 0)
    return;
  pending_[table] += rows;
  pending_rows_ += rows;
}

void TableGrowth::rolled_back()
{
  pending_.clear();
  pending_rows_ = 0;
}

std::string TableGrowth::committed()
{
  std::string values;
  if (pending_rows_ >= kLookAfter) {
    for (const auto &[table, rows] : pending_)
      values += (values.empty() ? "(" : ", (") + sql::quote_literal(table) + ", " +
                std::to_string(rows) + ")";
  }
  rolled_back();
  if (values.empty())
    return {};
  return "SELECT c.oid, format('%I.%I', n.nspname, c.relname), "
         "greatest(c.reltuples, 0)::bigint, sum(t.rows)::bigint FROM (VALUES " +
         values +
         ") AS t(target, rows) JOIN pg_class c ON c.oid = to_regclass(t.target) "
         "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND "
         "c.relpersistence = 'p' AND pg_has_role(c.relowner, 'USAGE') GROUP BY 1, 2, 3";
}

std::vector<std::string> TableGrowth::due(const PGresult *grown)
{
  std::vector<std::string> statements;
  if (!grown || PQresultStatus(grown) != PGRES_TUPLES_OK || PQnfields(grown) != 4)
    return statements;
  for (int row = 0; row < PQntuples(grown); ++row) {
    const auto oid = static_cast<uint32_t>(number(grown, row, 0));
    const std::string name = PQgetvalue(grown, row, 1);
    const uint64_t counted = number(grown, row, 2), rows = number(grown, row, 3);
    const auto [found, first] = tables_.try_emplace(oid);
    Table &t = found->second;
    if (first)
      t.analyzed_size = counted;
    t.since_vacuum += rows;
    t.since_analyze += rows;
    const uint64_t size = counted + t.since_vacuum;
    if (t.since_analyze >= std::max(kFewestRows, t.analyzed_size)) {
      statements.push_back("VACUUM (ANALYZE, SKIP_LOCKED) " + name);
      t.since_vacuum = t.since_analyze = 0;
      t.analyzed_size = size;
    } else if (t.since_vacuum >= std::max(kFewestRows, size / 10)) {
      statements.push_back("VACUUM (SKIP_LOCKED) " + name);
      t.since_vacuum = 0;
    }
  }
  return statements;
}

} // namespace vlmoci
