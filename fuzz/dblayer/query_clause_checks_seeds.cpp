// Seeds of fuzz_vlmdbora_query_clause_checks: clauses and names a client
// sends with a layer query.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmdbora_query_clause_checks)
{
  const char *texts[] = {"NAME = 'A'",
                         "  where ID > 1 AND (CODE IN (1, 2))",
                         "A = 'it''s (' AND \"b;\" = 1",
                         "GIS.PARCELS.ID = V1.ID",
                         "DB.GIS.PARCELS",
                         "\"Mixed Case\".NAME",
                         "MAX(GIS.PARCELS.AREA)",
                         "COUNT(*)",
                         "P.*",
                         "GIS.PARCELS p",
                         "\"Mixed Case\" \t m",
                         "ID = :i1 OR ID = ?"};
  int32_t n = 0;
  for (const char *text : texts) {
    const std::string bytes(text);
    seeds.add("clause-" + std::to_string(n++), vlm_fuzz::Bytes(bytes.begin(), bytes.end()));
  }
}
