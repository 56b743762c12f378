// Feeds arbitrary bytes to the hash-file reader as the file of a kept
// table: byte 0 picks the caller's lengths (hashfile_selector.h), the rest
// is the file after its path field, which the target fills with the
// file's own path so the header can name it. Records are searched for and
// read into heap buffers of exactly the caller's record length.
#include "common/scratch_folder.h"
#include "dblayer/hashfile_selector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const std::string &table_path()
{
  static const std::string path = vlm_fuzz::scratch_path("table");
  return path;
}

bool write_table(const uint8_t *data, size_t size)
{
  const std::string &path = table_path();
  std::vector<uint8_t> file(vlm_fuzz::kHashFilePathField, 0);
  std::memcpy(file.data(), path.data(), std::min<size_t>(path.size(), file.size() - 1));
  file.insert(file.end(), data, data + size);
  return !vlm_fuzz::write_scratch_file("table", file.data(), file.size()).empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 65536 || !write_table(data + 1, size - 1))
    return 0;
  const vlm_fuzz::HashFileShape shape = vlm_fuzz::hash_file_shape(data[0]);
  HashTable *table = htopen(table_path().c_str(), HT_OPEN_EXISTING | shape.flags, shape.key_length,
                            shape.record_length, 0);
  if (table == nullptr)
    return 0;
  std::vector<uint8_t> record(static_cast<size_t>(shape.record_length));
  for (int32_t slot = 0; slot < 256; ++slot) {
    std::memset(record.data(), 0, record.size());
    std::memcpy(record.data(), &slot, std::min<size_t>(sizeof slot, record.size()));
    if (record.size() < sizeof slot)
      break;
    if (htsearch(table, record.data(), HT_READ_SLOT) < 0)
      break;
  }
  // Keys of the stored records and of nothing: found, then their duplicates.
  for (const int first : {int{'0'}, int{'a'}, 0}) {
    std::memset(record.data(), first, record.size());
    if (htsearch(table, record.data(), HT_FIND) > 0)
      for (int i = 0; i < 16 && htsearch(table, record.data(), HT_NEXT_DUPLICATE) > 0; ++i) {
      }
    htsearch(table, record.data(), HT_ENTER);
  }
  htclose(table); // not kept: the file goes
  return 0;
}
