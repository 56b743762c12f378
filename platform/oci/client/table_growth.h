// Tables a connection fills. PostgreSQL plans a query by the statistics
// ANALYZE last gathered and reads every row of an index-only scan from the
// table until VACUUM has marked its page all-visible, where Oracle samples
// a table it has no statistics of and reads its indexes alone: a table
// just loaded would be planned as empty and read twice. So after a commit
// of many inserted rows, the tables that grew are vacuumed (their new
// pages, outside any transaction) and, once they have doubled since their
// last analysis, analyzed. Only tables of the login's own are kept up.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace vlmoci
{

class TableGrowth
{
public:
  // Rows an INSERT of the open transaction added to `table` (its target as
  // PostgreSQL text).
  void inserted(const std::string &table, uint64_t rows);
  // The transaction was rolled back: its rows are gone.
  void rolled_back();
  // The transaction committed: the query that names the tables it grew
  // (with their rows as the last VACUUM or ANALYZE counted them and the
  // rows it added), or empty when it added too few rows to look.
  std::string committed();
  // Reads that query's rows; the maintenance statements now due, each to
  // run on its own outside a transaction.
  std::vector<std::string> due(const PGresult *grown);

private:
  struct Table {
    uint64_t since_vacuum = 0; // rows added since this connection vacuumed it
    uint64_t since_analyze = 0;
    uint64_t analyzed_size = 0; // its rows when last analyzed, or when first seen
  };
  std::map<std::string, uint64_t> pending_; // rows of the open transaction, by target
  uint64_t pending_rows_ = 0;
  std::unordered_map<uint32_t, Table> tables_; // by relation oid
};

} // namespace vlmoci
