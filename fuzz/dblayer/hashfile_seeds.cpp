// Seeds of fuzz_vlmdbora_hashfile: kept tables of each shape, written by
// the hash file itself.
#include "common/scratch_folder.h"
#include "common/seed_corpus.h"
#include "dblayer/hashfile_selector.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

VLM_FUZZ_SEEDS(fuzz_vlmdbora_hashfile)
{
  const std::string path = vlm_fuzz::scratch_path("table");
  for (uint8_t selector = 0; selector < 8; ++selector)
    for (int records : {0, 3, 40}) {
      const vlm_fuzz::HashFileShape shape = vlm_fuzz::hash_file_shape(selector);
      HashTable *t =
          htopen(path.c_str(), HT_KEEP | shape.flags, shape.key_length, shape.record_length, 0);
      if (t == nullptr)
        continue;
      std::vector<char> record(static_cast<size_t>(shape.record_length));
      for (int i = 0; i < records; ++i) {
        std::string text = std::to_string(1000 + i % 30) + "-" + std::to_string(i);
        text.resize(record.size(), 'r');
        std::memcpy(record.data(), text.data(), record.size());
        htsearch(t, record.data(), HT_ENTER);
      }
      htclose(t);
      std::ifstream in(path, std::ios::binary);
      const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
      if (file.size() > static_cast<size_t>(vlm_fuzz::kHashFilePathField))
        seeds.add("lengths-" + std::to_string(shape.key_length) + "-" +
                      std::to_string(shape.record_length) +
                      (shape.flags != 0 ? "-duplicates-" : "-") + std::to_string(records),
                  {selector},
                  vlm_fuzz::Bytes(file.begin() + vlm_fuzz::kHashFilePathField, file.end()));
      std::remove(path.c_str());
    }
}
