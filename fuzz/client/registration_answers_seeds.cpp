// Seeds of fuzz_vlmclient_registration_answers: answers in the structured
// form that a worker gives to each request, for both channel kinds.
#include "client/field_bytes.h"
#include "common/seed_corpus.h"

#include <string>

using vlm_fuzz::FieldBytes;

VLM_FUZZ_SEEDS(fuzz_vlmclient_registration_answers)
{
  struct Seed {
    const char *name;
    int request;
    FieldBytes fields;
  };
  const Seed answers[] = {
      {"lock-refused", 0, FieldBytes().byte(0x80).byte(0).byte(0).integer(3)},
      {"lock-listing", 1,
       FieldBytes().byte(0).byte(2).byte(0).integer(42).integer(43).text("bob").text("ann")},
      {"user-listing", 2, FieldBytes().byte(0).byte(3).byte(0).integer(5).integer(6).integer(8)},
      {"registrations", 3,
       FieldBytes()
           .byte(0)
           .byte(2)
           .byte(0)
           .integer(1)
           .integer(3)
           .byte(5)
           .byte(3)
           .integer(2)
           .integer(0x23)
           .byte(6)
           .byte(0)},
      {"registration", 4,
       FieldBytes().byte(0).byte(0).byte(0).integer(12).integer(0xB).byte(5).byte(3)},
      {"dependents", 5,
       FieldBytes().byte(0).byte(3).byte(0).byte(0).text("A").byte(1).byte(0).text("C")},
      {"table-locks", 6,
       FieldBytes().byte(0).byte(2).byte(0).byte(3).integer(1).byte(5).integer(2)},
      {"indexes", 7,
       FieldBytes().byte(0).byte(2).byte(0).byte(2).byte(8).byte(1).byte(1).byte(4).byte(0)},
  };
  for (const Seed &seed : answers)
    for (const uint8_t xdr : {0, 1}) {
      const auto selector = static_cast<uint8_t>(xdr | seed.request << 2);
      seeds.add(std::string(seed.name) + (xdr != 0 ? "-xdr" : "-native"), {selector},
                seed.fields.bytes());
    }
}
