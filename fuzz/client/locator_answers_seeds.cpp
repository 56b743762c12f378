// Seeds of fuzz_vlmclient_locator_answers: answers in the structured form
// that a worker gives to each request, for both channel kinds.
#include "client/field_bytes.h"
#include "common/seed_corpus.h"

#include <string>

using vlm_fuzz::FieldBytes;

VLM_FUZZ_SEEDS(fuzz_vlmclient_locator_answers)
{
  struct Seed {
    const char *name;
    int request;
    FieldBytes fields;
  };
  // Id, name, category, type, two pairs.
  const auto record = [](FieldBytes bytes) {
    return bytes.integer(7).byte(7).byte(7).byte(0).byte(2).byte(4).text("Left").byte(2).text("US");
  };
  const auto locator = [&](FieldBytes bytes) { return record(bytes.byte(0)); };
  const Seed answers[] = {
      {"locator", 0, locator(FieldBytes())},
      {"missing", 0, FieldBytes().byte(0x80)},
      {"list", 1, record(record(FieldBytes().byte(0).byte(2).byte(0)))},
      {"table-locators", 2, locator(locator(FieldBytes().byte(0).byte(2).integer(3).integer(5)))},
      {"delete", 3, locator(FieldBytes()).byte(0)},
  };
  for (const Seed &seed : answers)
    for (const uint8_t xdr : {0, 1}) {
      const auto selector = static_cast<uint8_t>(xdr | seed.request << 2);
      seeds.add(std::string(seed.name) + (xdr != 0 ? "-xdr" : "-native"), {selector},
                seed.fields.bytes());
    }
}
