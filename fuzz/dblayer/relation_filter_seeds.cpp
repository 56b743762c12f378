// Seeds of fuzz_vlmdbora_relation_filter: the relation expressions of the
// geometry library's relation tests compiled, against each candidate.
#include "common/seed_corpus.h"

#include <cstdlib>
#include <string>

#include "gk_compare.h"

namespace
{

const char *const kExpressions[] = {
    "G1 TOUCH G2",
    "g2 in g1",
    "G1 NOT DISJOINT G2",
    "G1 = G2",
    "G1 NOT EQUAL G2",
    "DIM(G1.BOUNDARY, G2.INTERIOR) >= LINEAR",
    "DIM(G1) NOT EQUAL NIL",
    "DIM(G2.EXTERIOR) = AREA",
    "G1 TOUCH G2 OR G1 CROSS G2",
    "G1 TOUCH G2 AND G1 IN G2 OR G1 CROSSES G2",
    "G1 TOUCH G2 OR G1 IN G2 XOR G1 CROSS G2",
    "RELATE(G1, G2, 'T*F**F***')",
    "RELATE(G1,G2,'212101212')",
    "RELATE(G2, G1, '0F1*T2F**')",
    "G1.BOUNDARY INTERSECT G2.INTERIOR",
    "G1.BOUNDARY INTERSECT G2.EXTERIOR",
    "TOUCH(G1, G2) != TRUE",
    "G1 =@ G2",
    "TOPOFORM = TRUE",
    "G1 IN G2 AND RELATE(G1,G2,'2FF1FF212')",
    "G1 TOUCH G2 OR G1 IN G2 AND G1 INTERSECT G2",
    "G2 CONTAIN G1 AND G1 OVERLAP G2",
};

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_relation_filter)
{
  int i = 0;
  for (const char *text : kExpressions) {
    GK_RELATION_CODE *code = nullptr;
    if (GkCompareCompile(text, &code) != GK_SUCCESS)
      continue;
    vlm_fuzz::Bytes bytes;
    for (size_t n = 0; code[n] != 0; ++n)
      bytes.push_back(code[n]);
    bytes.push_back(0);
    std::free(code);
    const uint8_t candidate = static_cast<uint8_t>(i % 4), flags = static_cast<uint8_t>(i % 3);
    seeds.add("code-" + std::to_string(i++), vlm_fuzz::Bytes{candidate, flags}, bytes);
  }
}
