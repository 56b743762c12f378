// Seeds of fuzz_vlmclient_schema_answers: answers in the structured form
// that a worker gives to each table request, for both channel kinds.
#include "client/field_bytes.h"
#include "common/seed_corpus.h"

#include <string>

using vlm_fuzz::FieldBytes;

VLM_FUZZ_SEEDS(fuzz_vlmclient_schema_answers)
{
  struct Seed {
    const char *name;
    int request;
    uint8_t mask; // the target adds 1
    FieldBytes fields;
  };
  const Seed answers[] = {
      {"describe", 0, 0, FieldBytes().byte(2).byte(0).byte(2).integer(2).byte(4).integer(5)},
      {"list", 1, 0, FieldBytes().byte(2).byte(0).text("U.ROADS").text("U.RIVERS")},
      {"columns", 2, 0,
       FieldBytes().byte(1).byte(0).byte(1).byte(7).integer(3)},
      {"statistics-min-max", 3, 4,
       FieldBytes().byte(0).byte(0).byte(0).integer(3).integer(300)},
      {"statistics-distinct-texts", 3, 0x1f,
       FieldBytes()
           .byte(1)
           .byte(0)
           .byte(0)
           .byte(3)
           .byte(2)
           .byte(10)
           .integer(4)
           .text("north")
           .integer(2)
           .text("south")
           .integer(1)
           .text("east")},
      {"rules", 4, 0, FieldBytes().byte(0).integer(0x35).text(" ..")},
  };
  for (const Seed &seed : answers)
    for (const uint8_t xdr : {0, 1}) {
      const auto selector = static_cast<uint8_t>(xdr | seed.request << 2);
      seeds.add(std::string(seed.name) + (xdr != 0 ? "-xdr" : "-native"), {selector, seed.mask},
                seed.fields.bytes());
    }
}
