#include "dictionaries/plain_dict.h"

#include "container/container_format.h"
#include "qran_vocabulary.h"
#include "status/qran_status.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{

constexpr int32_t kHeaderSize = 122;
constexpr int32_t kLetterCount = 60;
constexpr int32_t kIndexEntrySize = 6;
constexpr int32_t kBisectLimit = 80;

[[noreturn]] void RaiseBadDictionary(int32_t info)
{
  RaiseQranX(1, 24, info, "StreetDict");
}

std::string LongSoundexOf(const char *text)
{
  std::string key(std::strlen(text) + 1, '\0');
  LongSoundex(text, key.data());
  key.resize(std::strlen(key.c_str()));
  return key;
}

// The key's first and second codes (the second 0 when the first is).
void CodesOf(const std::string &key, uint8_t &first, uint8_t &second)
{
  first = key.size() > 1 ? static_cast<uint8_t>(key[1]) : 0;
  second = first != 0 && key.size() > 2 ? static_cast<uint8_t>(key[2]) : 0;
}

// A name of a bucket: its offset and its text, which the bucket's bytes
// hold and terminate.
struct BucketName {
  uint32_t position;
  std::string_view text;
};

// The names of a bucket read by ReadBucket, whose last byte is a NUL of
// its own, so the last name is terminated too; a name above the longest a
// dictionary holds is refused.
std::vector<BucketName> NamesOf(const std::vector<char> &bucket)
{
  std::vector<BucketName> names;
  const auto end_of_data = bucket.end() - 1;
  size_t position = 0;
  while (position < bucket.size() - 1) {
    const auto end = std::find(bucket.begin() + static_cast<std::ptrdiff_t>(position),
                               end_of_data, '\0');
    const size_t length = static_cast<size_t>(end - bucket.begin()) - position;
    if (length > kLongestStreetName)
      RaiseBadDictionary(static_cast<int32_t>(position));
    names.push_back({static_cast<uint32_t>(position), std::string_view(&bucket[position], length)});
    position += length + 1;
  }
  return names;
}

} // namespace

CQRANPlainDict::CQRANPlainDict(std::unique_ptr<CQRANGenericFile> file) : m_file(std::move(file))
{
}

void CQRANPlainDict::Init()
{
  uint8_t header[kHeaderSize];
  if (m_file->Size() < kHeaderSize)
    RaiseBadDictionary(m_file->Size());
  m_file->ReadAt(0, header, kHeaderSize);
  for (int32_t i = 0; i < kLetterCount; ++i)
    m_letters[i] = static_cast<int16_t>(ReadU16(header + 2 * i));
  const int32_t index_field = static_cast<int16_t>(ReadU16(header + 120));
  if (index_field < 2 || 120 + index_field > m_file->Size())
    RaiseBadDictionary(index_field);
  m_index_size = (index_field - 2) / kIndexEntrySize;
  m_data_start = 120 + index_field;
  m_data_size = m_file->Size() - m_data_start;
  m_cache = std::make_unique<CDictCache>([this](uint32_t reference, char *name, uint32_t size) {
    GetNameFromFile(reference, name, static_cast<int32_t>(size));
    return true;
  });
}

void CQRANPlainDict::SetComparisonFunc(QRANNameComparisonFunc compare, void *user_data)
{
  m_compare = compare;
  m_user_data = user_data;
}

void CQRANPlainDict::ReadSxIndex()
{
  if (m_index_read)
    return;
  std::vector<uint8_t> bytes(static_cast<size_t>(m_index_size) * kIndexEntrySize);
  if (!bytes.empty())
    m_file->ReadAt(kHeaderSize, bytes.data(), static_cast<int32_t>(bytes.size()));
  m_index.clear();
  for (int32_t i = 0; i < m_index_size; ++i) {
    const uint8_t *entry = bytes.data() + static_cast<size_t>(i) * kIndexEntrySize;
    m_index.push_back({entry[0], entry[1], ReadU32(entry + 2)});
  }
  m_index.push_back({0xFF, 0xFF, static_cast<uint32_t>(m_data_size)});
  m_index_read = true;
}

int32_t CQRANPlainDict::FindBucket(int32_t letter, uint8_t first_code, uint8_t second_code,
                                   bool require_second) const
{
  if (letter < 0 || letter >= kLetterCount || m_letters[letter] == -1)
    return -1;
  const int32_t first = m_letters[letter];
  int32_t end = m_index_size;
  for (int32_t next = letter + 1; next < kLetterCount; ++next)
    if (m_letters[next] != -1) {
      end = m_letters[next];
      break;
    }
  if (first < 0 || end > m_index_size || end < first)
    RaiseBadDictionary(first);
  for (int32_t i = first; i < end; ++i) {
    const IndexEntry &entry = m_index[static_cast<size_t>(i)];
    if (entry.first_code == first_code &&
        (!require_second || entry.second_code == second_code))
      return i;
  }
  return -1;
}

std::vector<char> CQRANPlainDict::ReadBucket(int32_t entry, uint32_t &start)
{
  start = m_index[static_cast<size_t>(entry)].offset;
  const uint32_t end = m_index[static_cast<size_t>(entry) + 1].offset;
  if (end < start || end > static_cast<uint32_t>(m_data_size))
    RaiseBadDictionary(entry);
  // The bucket's bytes and a NUL behind them.
  std::vector<char> bucket(end - start + 1, '\0');
  if (end > start)
    m_file->ReadAt(m_data_start + static_cast<int32_t>(start), bucket.data(),
                   static_cast<int32_t>(end - start));
  return bucket;
}

int CQRANPlainDict::CompareFunc(const char *name, const char *query, const std::string &query_key,
                                int32_t matches, bool &strict) const
{
  if (m_compare != nullptr)
    return m_compare(name, query, m_user_data);
  const int result = LongSoundexOf(name) == query_key ? 0 : 1;
  if (result != 0 && matches != 0)
    strict = false;
  return result;
}

int32_t CQRANPlainDict::Find(const char *query, CNameMatches &matches)
{
  if (query == nullptr || query[0] == '\0')
    return 0;
  ReadSxIndex();
  const std::string key = LongSoundexOf(query);
  if (key.empty())
    return 0;
  uint8_t first_code, second_code;
  CodesOf(key, first_code, second_code);
  const int32_t entry =
      FindBucket(static_cast<unsigned char>(key[0]) - 0x20, first_code, second_code,
                 first_code != 0);
  if (entry < 0)
    return 0;
  uint32_t start = 0;
  const std::vector<char> bucket = ReadBucket(entry, start);
  const std::vector<BucketName> names = NamesOf(bucket);
  auto first = names.begin();
  if (m_compare == nullptr) {
    // Names are sorted by phonetic key: the matches are the run of the
    // query's key, found by bisection.
    first = std::partition_point(names.begin(), names.end(), [&key](const BucketName &name) {
      return LongSoundexOf(name.text.data()) < key;
    });
  }
  int32_t added = 0;
  bool strict = true;
  for (auto name = first; name != names.end(); ++name) {
    if (CompareFunc(name->text.data(), query, key, added, strict) == 0) {
      if (matches.Add(std::string(name->text), start + name->position))
        ++added;
    } else if (!strict || m_compare == nullptr) {
      break;
    }
  }
  return added;
}

int32_t CQRANPlainDict::FindExact(const char *name)
{
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (first < 0x20 || first > '[')
    return -1;
  if (m_has_last && m_last_name == name)
    return m_last_result;
  ReadSxIndex();
  int32_t result = -1;
  const std::string key = LongSoundexOf(name);
  uint8_t first_code, second_code;
  CodesOf(key, first_code, second_code);
  const int32_t entry = FindBucket(first - 0x20, first_code, second_code, true);
  if (entry >= 0) {
    uint32_t start = 0;
    const std::vector<char> bucket = ReadBucket(entry, start);
    const std::vector<BucketName> names = NamesOf(bucket);
    // Names are sorted by phonetic key and then text: narrow the range by
    // bisection, then compare what is left in order.
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(names.size()) - 1;
    while (high >= low && names[static_cast<size_t>(high)].position -
                                  names[static_cast<size_t>(low)].position >
                              static_cast<uint32_t>(kBisectLimit)) {
      const uint32_t middle = (names[static_cast<size_t>(low)].position +
                               names[static_cast<size_t>(high)].position) /
                              2;
      int32_t holder = low;
      while (holder < high && names[static_cast<size_t>(holder) + 1].position <= middle)
        ++holder;
      const int order = SoundexSortFunc(names[static_cast<size_t>(holder)].text.data(), name);
      if (order == 0) {
        result = static_cast<int32_t>(start + names[static_cast<size_t>(holder)].position);
        break;
      }
      if (order < 0)
        low = holder + 1;
      else
        high = holder - 1;
    }
    for (int32_t i = low; result == -1 && i <= high; ++i)
      if (names[static_cast<size_t>(i)].text == name)
        result = static_cast<int32_t>(start + names[static_cast<size_t>(i)].position);
  }
  m_last_name = name;
  m_last_result = result;
  m_has_last = true;
  return result;
}

void CQRANPlainDict::GetNameByRef(uint32_t reference, char *buffer, int32_t size)
{
  if (size <= 0)
    return;
  if (m_cache && m_cache->LockCount() > 0) {
    if (const char *cached = m_cache->FindName(reference)) {
      const size_t length = std::min(std::strlen(cached), static_cast<size_t>(size - 1));
      std::memcpy(buffer, cached, length);
      buffer[length] = '\0';
      return;
    }
  }
  GetNameFromFile(reference, buffer, size);
}

void CQRANPlainDict::GetNameByRef(const uint8_t reference[3], char *buffer, int32_t size)
{
  GetNameByRef(reference[0] | reference[1] << 8 | static_cast<uint32_t>(reference[2]) << 16,
               buffer, size);
}

void CQRANPlainDict::GetNameFromFile(uint32_t reference, char *buffer, int32_t size)
{
  if (size <= 0)
    return;
  buffer[0] = '\0';
  if (reference == kNoStreetReference)
    return;
  if (reference >= static_cast<uint32_t>(m_data_size))
    RaiseBadDictionary(static_cast<int32_t>(reference & 0x7FFFFFFF));
  const int32_t count = std::min(size, m_data_size - static_cast<int32_t>(reference));
  m_file->ReadAt(m_data_start + static_cast<int32_t>(reference), buffer, count);
  buffer[count < size ? count : size - 1] = '\0';
}

bool CQRANPlainDict::LockCache()
{
  return m_cache && m_cache->Lock();
}

void CQRANPlainDict::UnlockCache()
{
  if (m_cache)
    m_cache->Unlock();
}
