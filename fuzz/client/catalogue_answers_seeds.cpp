// Seeds of fuzz_vlmclient_catalogue_answers: answers in the structured
// form that a worker gives to each request, for both channel kinds and
// both metadata forms.
#include "client/field_bytes.h"
#include "common/seed_corpus.h"

#include <string>

using vlm_fuzz::FieldBytes;

VLM_FUZZ_SEEDS(fuzz_vlmclient_catalogue_answers)
{
  struct Seed {
    const char *name;
    int request;
    FieldBytes fields;
  };
  FieldBytes rows = FieldBytes().byte(0).byte(2).byte(0);
  rows.integer(1).byte(7).byte(0).byte(3).byte(2).integer(2).byte(7).byte(5).byte(3).byte(254);
  const Seed answers[] = {
      {"table-rows", 0, rows},
      {"matching-rows", 1, rows},
      {"row", 2, FieldBytes().byte(0).byte(0).byte(0).integer(4).byte(7).byte(5).byte(3).byte(12)},
      {"equal-reference", 3,
       FieldBytes().byte(0x40).byte(0).byte(0).integer(7).byte(6).byte(1).integer(4326)},
      {"reference", 4,
       FieldBytes().byte(0).byte(0).byte(0).integer(9).byte(3).byte(1).integer(3857)},
      {"reference-bad-text", 4,
       FieldBytes().byte(0).byte(0).byte(0).integer(9).byte(3).byte(2).text("GEOGCS[")},
      {"references", 5,
       FieldBytes()
           .byte(0)
           .byte(2)
           .byte(0)
           .integer(1)
           .byte(1)
           .byte(1)
           .integer(4326)
           .integer(2)
           .byte(2)
           .byte(0)},
  };
  for (const Seed &seed : answers)
    for (const uint8_t xdr : {0, 1})
      for (const uint8_t older : {0, 0x20}) {
        if (older != 0 && seed.request > 2)
          continue;
        const auto selector = static_cast<uint8_t>(xdr | seed.request << 2 | older);
        seeds.add(std::string(seed.name) + (xdr != 0 ? "-xdr" : "-native") +
                      (older != 0 ? "-811" : ""),
                  {selector}, seed.fields.bytes());
      }
}
