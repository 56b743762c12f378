// Seeds of fuzz_vlmclient_xml_answers: answers in the structured form that
// a worker gives to each request, for both channel kinds.
#include "client/field_bytes.h"
#include "common/seed_corpus.h"

#include <string>

using vlm_fuzz::FieldBytes;

namespace
{

// A template of type 1 named with 4 letters and two tags, /a/b (2) and
// /a/c (1).
FieldBytes with_template(FieldBytes fields)
{
  return fields.integer(1)
      .byte(3)
      .byte(4)
      .byte(5)
      .byte(2)
      .text("/a/b")
      .integer(2)
      .integer(0)
      .text("price")
      .byte(0)
      .text("/a/c")
      .integer(1)
      .integer(7)
      .text("")
      .byte(1);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_xml_answers)
{
  struct Seed {
    const char *name;
    int request;
    FieldBytes fields;
  };
  const Seed answers[] = {
      {"template", 0, with_template(FieldBytes().byte(0))},
      {"refused", 0, FieldBytes().byte(0x80)},
      {"templates", 1, with_template(with_template(FieldBytes().byte(0).byte(2)))},
      {"derived", 2, with_template(FieldBytes().byte(0))},
      {"conflicts", 3,
       FieldBytes().byte(0).byte(1).byte(1).text("/a/b").integer(2).integer(0).text("").byte(0)},
      {"conflicts-overclaimed", 3, FieldBytes().byte(0).byte(0x80).integer(0x7fffffff).byte(0)},
      {"column", 4,
       with_template(
           FieldBytes().byte(0).integer(4).byte(9).byte(3).integer(1).integer(2).byte(1))},
      {"column-bare", 4,
       FieldBytes().byte(0).integer(4).byte(9).byte(3).integer(1).integer(0).byte(0)},
  };
  for (const Seed &seed : answers)
    for (const uint8_t xdr : {0, 1}) {
      const auto selector = static_cast<uint8_t>(xdr | seed.request << 2);
      seeds.add(std::string(seed.name) + (xdr != 0 ? "-xdr" : "-native"), {selector},
                seed.fields.bytes());
    }
}
