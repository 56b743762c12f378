// Seeds of the relation language: texts of every form the compiler knows,
// and their compiled code with the relation of a few pairs of shapes.
#include "common/seed_corpus.h"

#include "ops/relation.h"

#include <cstdlib>
#include <string>

namespace
{

const char *const kTexts[] = {
    "G1 TOUCH G2",
    "g2 in g1",
    "G1 NOT DISJOINT G2",
    "G1 = G2",
    "EQUAL(G1,G2) = TRUE",
    "G1 NOT EQUAL G2",
    "DIM(G1.BOUNDARY, G2.INTERIOR) >= LINEAR",
    "DIM(G1) NOT EQUAL NIL",
    "DIM(G1) = AREA",
    "G1 TOUCH G2 OR G1 CROSS G2",
    "G1 TOUCH G2 AND G1 IN G2 OR G1 CROSSES G2",
    "(G1 IN G2 OR G1 TOUCH G2) OR G1 DISJOINT G2",
    "G1 TOUCH G2 OR G1 IN G2 XOR G1 CROSS G2",
    "RELATE(G1, G2, 'T*F**F***')",
    "RELATE(G2, G1, \"T*F**F***\")",
    "RELATE(G1,G2,'212101212')",
    "G1.BOUNDARY INTERSECT G2.INTERIOR",
    "TOUCH(G1, G2) != TRUE",
    "G1 =@ G2",
    "TOPOFORM = TRUE",
    "G1 IN G2 AND RELATE(G1,G2,'2FF1FF212')",
    "G2 CONTAIN G1 AND G1 OVERLAP G2",
};

} // namespace

VLM_FUZZ_SEEDS(fuzz_gkgeom_relation_compile)
{
  int i = 0;
  for (const char *text : kTexts)
    seeds.add("text-" + std::to_string(i++), std::string_view(text));
}

VLM_FUZZ_SEEDS(fuzz_gkgeom_relation_eval)
{
  // Kind indexes (nil, point, line, simple line, area, multiarea), the
  // relation word, then each matrix cell as its dimension + 1.
  const vlm_fuzz::Bytes relations[] = {
      {4, 4, 0x84, 0x80, 0, 0, 0, 2, 0, 0, 3, 0, 2, 3, 3},
      {2, 4, 0x84, 0x80, 0, 0, 0, 0, 1, 1, 0, 2, 2, 3, 3},
      {1, 2, 0x00, 0x80, 0, 0, 0, 0, 2, 0, 1, 0, 2, 1, 3},
  };
  int i = 0;
  for (const char *text : kTexts) {
    GK_RELATION_CODE *code = nullptr;
    if (GkCompareCompile(text, &code) != GK_SUCCESS)
      continue;
    vlm_fuzz::Bytes bytes; // up to its closing 0 byte, which the harness adds
    for (size_t n = 0; code[n] != 0; ++n)
      bytes.push_back(code[n]);
    std::free(code);
    const vlm_fuzz::Bytes &relation = relations[i % 3];
    seeds.add("code-" + std::to_string(i++), relation, bytes);
  }
}
