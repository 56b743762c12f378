// Seeds of fuzz_vlmclient_schema_answers: answers in the structured form
// that a worker gives to each table request, for both channel kinds.
#include "common/seed_corpus.h"

#include <string>

namespace
{

// Input fields as the target's field reader takes them.
class FieldBytes
{
public:
  FieldBytes &integer(int32_t value)
  {
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    return *this;
  }
  FieldBytes &byte(uint8_t value)
  {
    bytes_.push_back(value);
    return *this;
  }
  FieldBytes &text(const std::string &value)
  {
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    bytes_.push_back(0);
    return *this;
  }
  const vlm_fuzz::Bytes &bytes() const
  {
    return bytes_;
  }

private:
  vlm_fuzz::Bytes bytes_;
};

} // namespace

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
