// Seeds of fuzz_vlmclient_gcdrule_files: rule file names and contents.
#include "common/seed_corpus.h"

#include <string>

namespace
{

enum : uint8_t { kName, kContents };

struct Seed {
  const char *name;
  uint8_t reader;
  std::string text;
};

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_gcdrule_files)
{
  const Seed kSeeds[] = {
      {"name-path", kName, "/data/rules/US_Addr.STN"},
      {"name-plain", kName, "plain"},
      {"name-quote", kName, "rules/O'Neil.mat"},
      {"name-points", kName, "a.b/Name.Tar.MAT"},
      {"contents", kContents, "PREFIX N\nSUFFIX ST\n"},
      {"contents-binary", kContents, std::string("\x00\x01rules\xff", 8)},
  };
  for (const Seed &s : kSeeds)
    seeds.add(s.name, {s.reader}, vlm_fuzz::Bytes(s.text.begin(), s.text.end()));
}
