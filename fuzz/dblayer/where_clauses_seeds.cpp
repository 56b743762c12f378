// Seeds of fuzz_vlmdbora_where_clauses: conditions callers write, and the
// texts the one-clause check refuses, lists and subqueries of states.
#include "common/seed_corpus.h"

#include <string>
#include <string_view>

VLM_FUZZ_SEEDS(fuzz_vlmdbora_where_clauses)
{
  const char *const texts[] = {
      "state_id > 0",
      "  where owner = 'SCOTT' AND name LIKE 'W%'",
      "WHERE x > 1",
      " order by name",
      "group by owner",
      "union select 1 from dual",
      "name = 'it''s' OR \"Quoted;Name\" = 2",
      "(a = 1 OR (b = 2)) AND c IN (1, 2, 3)",
      "1=1; drop table x",
      "x > 1 -- comment",
      "x > 1 /* comment */",
      "name = 'open",
      "(x > 1",
      "x > 1) OR (1 = 1",
      " \t\n",
      "where",
      "7",
      "7,9,2147483647",
      "7,,9",
      "SELECT lineage_id FROM VLM.state_lineages WHERE lineage_name = 1",
  };
  int n = 0;
  for (const char *text : texts)
    seeds.add("clause_" + std::to_string(n++), std::string_view(text));
}
