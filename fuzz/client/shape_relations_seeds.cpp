// Seeds of fuzz_vlmclient_shape_relations: relation texts of each form the
// compiler knows, and a few it refuses.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmclient_shape_relations)
{
  const char *const texts[] = {
      "G1 TOUCH G2",
      "G1 NOT DISJOINT G2",
      "G1 TOUCH G2 AND G1 IN G2 OR G1 CROSSES G2",
      "(G1 IN G2 OR G1 TOUCH G2) OR G1 DISJOINT G2",
      "G1 TOUCH G2 OR G1 IN G2 XOR G1 CROSS G2",
      "RELATE(G1, G2, 'T*F**F***')",
      "DIM(G1.BOUNDARY, G2.INTERIOR) >= LINEAR",
      "G1.BOUNDARY INTERSECT G2.INTERIOR",
      "EQUAL(G1,G2) = TRUE",
      "G1 TOUCH",
      "G1 TOUCH G2 AND (",
  };
  int i = 0;
  for (const char *text : texts)
    seeds.add("text-" + std::to_string(i++), std::string_view(text));
}
