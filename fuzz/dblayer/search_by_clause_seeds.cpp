// Seeds of fuzz_vlmdbora_search_by_clause: by-clauses that name the
// spatial column in its forms, in literals and in quoted names.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmdbora_search_by_clause)
{
  const char *texts[] = {"ORDER BY SHAPE", "order by gis.parcels.shape desc, Parcels.Shape",
                         "ORDER BY SHAPES, OLD_SHAPE, X.SHAPE, SHAPE.FID, 'SHAPE', \"SHAPE\"",
                         "GIS.ROADS.GEOM\nGROUP BY ROADS.GEOM HAVING MAX(N) <> 'it''s GEOM'",
                         "A.B.C\nORDER BY C, B.C, A.B.C, 'C"};
  int32_t n = 0;
  for (const char *text : texts) {
    const std::string bytes(text);
    seeds.add("by-" + std::to_string(n++), vlm_fuzz::Bytes(bytes.begin(), bytes.end()));
  }
}
