// Conversion tables between single-byte code pages.
#include "runtime/codepage_tables.h"

#include "runtime/hashfile.h"
#include "runtime/private_folders.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

constexpr int32_t kPairsPerFile = 128;
constexpr int32_t kKeyLength = 4;    // code point, four lower-case hex digits
constexpr int32_t kRecordLength = 6; // key, then the byte as two hex digits
constexpr int32_t kExpectedRecords = 180;
constexpr int32_t kMissing = '?';

struct CodePoint {
  unsigned char byte;
  char key[kKeyLength]; // lower-cased code point word
};

bool is_hex_word(const std::string &word, size_t length)
{
  if (word.size() != length) {
    return false;
  }
  for (char c : word) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// Reads up to 128 pairs of a code page's file; false when it cannot be read
// or a pair is malformed (a byte below 128 included).
bool read_code_points(const std::string &folder, const char *name, std::vector<CodePoint> &points)
{
  const std::string path = folder + "/" + name + ".txt";
  std::ifstream file(path);
  if (!file) {
    std::perror("OPEN");
    return false;
  }
  std::string byte_word;
  std::string code_word;
  while (points.size() < kPairsPerFile && file >> byte_word >> code_word) {
    if (!is_hex_word(byte_word, 2) || !is_hex_word(code_word, kKeyLength)) {
      return false;
    }
    CodePoint point{};
    point.byte = static_cast<unsigned char>(std::strtoul(byte_word.c_str(), nullptr, 16));
    if (point.byte < 0x80) {
      return false;
    }
    for (int32_t i = 0; i < kKeyLength; ++i) {
      point.key[i] = static_cast<char>(
          std::tolower(static_cast<unsigned char>(code_word[static_cast<size_t>(i)])));
    }
    points.push_back(point);
  }
  return !file.bad();
}

// A hash table in a fresh private folder of its own, removed with the
// folder when closed: nobody else can put a file where it goes.
class TemporaryIndex
{
public:
  TemporaryIndex()
  {
    folder_ = db_temporary_folder() + "/vlmXXXXXX";
    if (mkdtemp(folder_.data()) == nullptr) {
      folder_.clear();
      return;
    }
    table_ = htopen((folder_ + "/index").c_str(), 0, kKeyLength, kRecordLength, kExpectedRecords);
  }
  ~TemporaryIndex()
  {
    htclose(table_); // removes the table's file
    if (!folder_.empty()) {
      unlink((folder_ + "/index").c_str()); // left only when the table could not be set up
      rmdir(folder_.c_str());
    }
  }
  TemporaryIndex(const TemporaryIndex &) = delete;
  TemporaryIndex &operator=(const TemporaryIndex &) = delete;

  HashTable *get() const
  {
    return table_;
  }

private:
  std::string folder_;
  HashTable *table_ = nullptr;
};

} // namespace

bool db_codepage_build_table(const std::string &folder, const char *from, const char *to,
                             int32_t *table)
{
  std::vector<CodePoint> target;
  if (!read_code_points(folder, to, target)) {
    return false;
  }
  TemporaryIndex index;
  if (index.get() == nullptr) {
    return false;
  }
  for (const CodePoint &point : target) {
    char record[kRecordLength + 1];
    std::memcpy(record, point.key, kKeyLength);
    std::snprintf(record + kKeyLength, 3, "%02x", point.byte);
    // A code point listed twice keeps its first byte.
    if (htsearch(index.get(), record, HT_ENTER) < 0) {
      return false;
    }
  }

  std::vector<CodePoint> source;
  if (!read_code_points(folder, from, source)) {
    return false;
  }
  for (int32_t i = 0; i < CODEPAGE_TABLE_SIZE; ++i) {
    table[i] = kMissing;
  }
  for (const CodePoint &point : source) {
    char record[kRecordLength + 1] = {};
    std::memcpy(record, point.key, kKeyLength);
    if (htsearch(index.get(), record, HT_FIND) > 0) {
      table[point.byte - 0x80] =
          static_cast<int32_t>(std::strtoul(record + kKeyLength, nullptr, 16));
    }
  }
  return true;
}
