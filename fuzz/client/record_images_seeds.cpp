// Seeds of fuzz_vlmclient_record_images: every record's image as its
// writer puts it.
#include "client/record_images_table.h"
#include "common/seed_corpus.h"

#include <vector>

VLM_FUZZ_SEEDS(fuzz_vlmclient_record_images)
{
  const vlm_fuzz::SampleRecords records;
  const std::vector<vlm_fuzz::ImageCase> cases = vlm_fuzz::image_cases();
  for (size_t index = 0; index < cases.size(); ++index) {
    // Writers put the current image, whose first bytes are the older forms'.
    std::vector<unsigned char> image(4096, 0);
    cases[index].put(records, image.data());
    vlm_fuzz::Bytes bytes{static_cast<uint8_t>(index)};
    bytes.insert(bytes.end(), image.begin(), image.begin() + cases[index].size);
    seeds.add(cases[index].name, std::move(bytes));
  }
}
