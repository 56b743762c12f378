// Feeds arbitrary bytes to the hash-file reader as the file of a kept
// table: byte 0 picks the caller's lengths (hashfile_selector.h), the rest
// is the file after its path field, which the target fills with the
// file's own path so the header can name it. Records are searched for and
// read into heap buffers of exactly the caller's record length.
#include "dblayer/hashfile_selector.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// A private folder for the table file, removed at exit (plain arrays, so
// they outlive the exit handlers).
char g_folder[] = "/tmp/vlm-fuzz-hashfile-XXXXXX";
char g_table[sizeof g_folder + 8];

void remove_folder()
{
  unlink(g_table);
  rmdir(g_folder);
}

const char *table_path()
{
  if (g_table[0] == '\0') {
    if (mkdtemp(g_folder) == nullptr)
      std::abort();
    std::snprintf(g_table, sizeof g_table, "%s/table", g_folder);
    std::atexit(remove_folder);
  }
  return g_table;
}

bool write_table(const uint8_t *data, size_t size)
{
  const char *path = table_path();
  std::vector<uint8_t> file(vlm_fuzz::kHashFilePathField, 0);
  std::memcpy(file.data(), path, std::strlen(path));
  file.insert(file.end(), data, data + size);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  const bool ok = write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
  close(fd);
  return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 65536 || !write_table(data + 1, size - 1))
    return 0;
  const vlm_fuzz::HashFileShape shape = vlm_fuzz::hash_file_shape(data[0]);
  HashTable *table = htopen(table_path(), HT_OPEN_EXISTING | shape.flags, shape.key_length,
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
