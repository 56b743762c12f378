// Seeds of fuzz_vlmclient_layer_answers: answers in the structured form
// that a worker gives to each layer request, for both channel kinds.
#include "client/field_bytes.h"
#include "common/seed_corpus.h"

#include <string>

using vlm_fuzz::FieldBytes;

VLM_FUZZ_SEEDS(fuzz_vlmclient_layer_answers)
{
  struct Seed {
    const char *name;
    int request;
    uint8_t code; // the attribute code of request 2
    FieldBytes fields;
  };
  const Seed answers[] = {
      {"layer-list", 0, 0,
       FieldBytes()
           .byte(2)
           .byte(0)
           .byte(2)
           .byte(0)
           .integer(1)
           .integer(0x12)
           .byte(5)
           .text("UNKNOWN")
           .integer(2)
           .integer(0x2)
           .byte(6)
           .text("UNKNOWN")},
      {"layer", 1, 0,
       FieldBytes().byte(0).byte(1).byte(0).integer(7).integer(0x10).byte(5).text("UNKNOWN")},
      {"attribute-names", 2, 11,
       FieldBytes().byte(0).byte(3).byte(0).byte(0).text("%s.x").text("").text("%s%s%n").text(
           "len")},
      {"locks", 3, 0, FieldBytes().byte(0).byte(2).byte(0).byte(5).integer(1).byte(3).integer(2)},
      {"timestamps", 4, 0,
       FieldBytes().byte(0).byte(2).byte(0).byte(6).integer(4).byte(7).integer(9)},
      {"extent", 5, 0,
       FieldBytes()
           .byte(0)
           .byte(0)
           .byte(0)
           .integer(3)
           .integer(6)
           .integer(30)
           .integer(60)
           .integer(0)
           .integer(0)},
  };
  for (const Seed &seed : answers)
    for (const uint8_t xdr : {0, 1}) {
      const auto selector = static_cast<uint8_t>(xdr | seed.request << 2);
      seeds.add(std::string(seed.name) + (xdr != 0 ? "-xdr" : "-native"), {selector, seed.code},
                seed.fields.bytes());
    }
}
