// Seeds of fuzz_vlmworker_version_texts: list conditions and version names
// as clients write them.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmworker_version_texts)
{
  const char *states[] = {"state_id > 0", "owner = 'GIS' AND closing_time IS NULL",
                          "parent_state_id IN (1, 2) OR lineage_name BETWEEN 1 AND 9",
                          "1=1; drop table x", "owner = 'it''s' -- x"};
  const char *versions[] = {"name LIKE 'E%' ESCAPE '!'", "status = 1 AND NOT (state_id = 0)"};
  const char *names[] = {"DEFAULT", "VLM.DEFAULT", "gis.Edit one", "a.b.c", ".x"};
  int n = 0;
  for (const char *text : states)
    seeds.add("state_condition_" + std::to_string(n++), std::string(1, '\0') + text);
  for (const char *text : versions)
    seeds.add("version_condition_" + std::to_string(n++), std::string(1, '\1') + text);
  for (const char *text : names)
    seeds.add("version_name_" + std::to_string(n++), std::string(1, '\2') + text);
}
