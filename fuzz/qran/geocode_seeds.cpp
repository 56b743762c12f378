// Seeds of fuzz_qranfind_geocode: address lines with zone, ZIP and state
// texts, parameter records of every search mode, and the sample database's
// container alone and as the member of a combined one.
#include "common/seed_corpus.h"
#include "qran_records.h"
#include "sample_database.h"

#include <cstring>
#include <string>

namespace
{

using namespace qran_test;

Bytes Selected(uint8_t selector, const void *data, size_t size)
{
  Bytes out{selector};
  const auto *bytes = static_cast<const uint8_t *>(data);
  out.insert(out.end(), bytes, bytes + size);
  return out;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_qranfind_geocode)
{
  const char *const lines[] = {
      "150 MAIN ST\n\n\nCA",         "123 N MAIN ST APT 4\nSPRINGFIELD\n\n",
      "100 MAIN ST #5\n\n12345\n",   "12B OAK AVE\nSPRINGFELD\n00000\nCALIFORNIA",
      "100 AVENUE B\n\n\n",          "HIGHWAY 5\nSAINT LOUIS\n\n",
      " , ; \n\n\n",                 "1 ELM ST N 5\n\n\nNY",
  };
  int n = 0;
  for (const char *line : lines)
    seeds.add("text" + std::to_string(n++), Selected(0, line, std::strlen(line)));

  for (int32_t mode = 1; mode <= 7; ++mode) {
    _QRANGeocodeParams params{};
    std::strcpy(params.house_number, mode % 2 == 0 ? "150" : "251");
    std::strcpy(params.street_name, "MAIN");
    std::strcpy(params.street_type, "ST");
    std::strcpy(params.second_street_name, "OAK");
    std::strcpy(params.city, "SPRINGFIELD");
    std::strcpy(params.zip, "12345");
    params.search_mode = mode;
    if (mode == 5)
      std::strcpy(params.candidate_format, "%ld|%ld|%ld|%ld|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%ld");
    seeds.add("record" + std::to_string(mode), Selected(1, &params, sizeof params));
  }

  const Bytes container = DatabaseContainer(SampleDatabase()).Build();
  seeds.add("container", Selected(2, container.data(), container.size()));
  ContainerWriter combined;
  combined.AddMember("sample.qran");
  const Bytes members = combined.Build();
  seeds.add("combined", Selected(2, members.data(), members.size()));
}
