#include "dictionaries/zone_dict.h"

#include "container/container_format.h"
#include "dictionaries/dict_reference.h"
#include "qran_sort.h"
#include "qran_vocabulary.h"
#include "status/qran_status.h"

#include <cctype>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{

constexpr int32_t kCountsSize = 190;
constexpr size_t kLongestQuery = 255;

// The items of the entries, taken from blocks that they never span.
class BlockReader
{
public:
  BlockReader(const std::vector<uint8_t> &bytes, size_t start)
      : m_bytes(bytes), m_position(start), m_block_end(start)
  {
  }

  const uint8_t *Take(size_t count)
  {
    while (m_position == m_block_end) {
      if (m_position + 2 > m_bytes.size())
        RaiseBad();
      const size_t length = ReadU16(m_bytes.data() + m_position);
      if (length < 2 || m_position + length > m_bytes.size())
        RaiseBad();
      m_block_end = m_position + length;
      m_position += 2;
    }
    if (m_position + count > m_block_end)
      RaiseBad();
    const uint8_t *item = m_bytes.data() + m_position;
    m_position += count;
    return item;
  }

private:
  [[noreturn]] void RaiseBad() const
  {
    RaiseQranX(1, 24, static_cast<int32_t>(m_position), "ZoneDict");
  }

  const std::vector<uint8_t> &m_bytes;
  size_t m_position;
  size_t m_block_end;
};

std::string UpperCased(const char *name)
{
  std::string upper(name, strnlen(name, kLongestQuery));
  for (char &c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string SoundexOf(const std::string &name)
{
  std::string key(name.size() + 1, '\0');
  Soundex(name.c_str(), key.data());
  key.resize(std::strlen(key.c_str()));
  return key;
}

} // namespace

CQRANDict::CQRANDict(std::unique_ptr<CQRANGenericFile> file) : m_file(std::move(file)) {}

void CQRANDict::Load()
{
  for (auto &letter : m_letters)
    letter.clear();
  for (auto &order : m_order)
    order.clear();
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(std::max(m_file->Size(), 0)));
    if (!bytes.empty())
      m_file->ReadAt(0, bytes.data(), static_cast<int32_t>(bytes.size()));
    if (bytes.size() >= kCountsSize) {
      BlockReader reader(bytes, kCountsSize);
      for (uint32_t letter = 0; letter < kLetters; ++letter) {
        const uint32_t count = ReadU16(bytes.data() + 2 * letter);
        if (count > kNoDictIndex)
          RaiseQranX(1, 24, static_cast<int32_t>(count), "ZoneDict");
        std::vector<KeyEntry> &entries = m_letters[letter];
        entries.resize(count);
        for (KeyEntry &entry : entries) {
          std::memcpy(entry.head, reader.Take(7), 7);
          const uint32_t names = ReadU16(reader.Take(2));
          if (names > kNoDictIndex)
            RaiseQranX(1, 24, static_cast<int32_t>(names), "ZoneDict");
          entry.names.reserve(names);
          for (uint32_t n = 0; n < names; ++n) {
            const uint8_t length = *reader.Take(1);
            const char *text = reinterpret_cast<const char *>(reader.Take(length));
            entry.names.emplace_back(text, strnlen(text, length));
          }
        }
        std::vector<uint16_t> &order = m_order[letter];
        order.resize(count);
        for (uint32_t i = 0; i < count; ++i)
          order[i] = static_cast<uint16_t>(i);
        qsortex(
            order.data(), order.size(), sizeof(uint16_t),
            [](const void *a, const void *b, void *context) {
              const auto &list = *static_cast<const std::vector<KeyEntry> *>(context);
              return std::strncmp(list[*static_cast<const uint16_t *>(a)].head,
                                  list[*static_cast<const uint16_t *>(b)].head, 6);
            },
            &entries);
      }
    }
  } catch (const std::bad_alloc &) {
    RaiseQranX(13, 2);
  }
  m_loaded = true;
}

void CQRANDict::EnsureLoaded()
{
  if (!m_loaded)
    Load();
}

const std::vector<uint16_t> &CQRANDict::SortedOrder(uint32_t letter)
{
  EnsureLoaded();
  return m_order.at(letter);
}

bool CQRANDict::LetterOf(const char *name, uint32_t &letter, int32_t &result)
{
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (first <= 0x20 || first > 0x7E) {
    result = 0;
    return false;
  }
  const int upper = std::toupper(first);
  if (upper >= 0x60) {
    result = kNotFound;
    return false;
  }
  letter = static_cast<uint32_t>(upper - 0x20);
  return true;
}

uint32_t CQRANDict::FindSexEntry(uint32_t letter, const char *key) const
{
  const std::vector<KeyEntry> &entries = m_letters[letter];
  for (uint32_t i = 0; i < entries.size(); ++i)
    if (std::strncmp(entries[i].head, key, 6) == 0)
      return i;
  return kNoDictIndex;
}

int32_t CQRANDict::Find(const char *name)
{
  uint32_t letter = 0;
  int32_t result = 0;
  if (!LetterOf(name, letter, result))
    return result;
  if (!m_last_name.empty() && strcasecmp(UpperCased(name).c_str(), m_last_name.c_str()) == 0)
    return m_last_reference;
  EnsureLoaded();
  m_last_name = UpperCased(name);
  m_last_reference = kNotFound;
  const uint32_t key_index = FindSexEntry(letter, SoundexOf(m_last_name).c_str());
  if (key_index != kNoDictIndex) {
    const std::vector<std::string> &names = m_letters[letter][key_index].names;
    for (uint32_t i = 0; i < names.size(); ++i)
      if (names[i] == m_last_name) {
        m_last_reference = MakeDictReference(letter, key_index, i);
        break;
      }
  }
  return m_last_reference;
}

int32_t CQRANDict::FindSoundexComp(const char *name, int32_t &coefficient)
{
  coefficient = 0;
  uint32_t letter = 0;
  int32_t result = 0;
  if (!LetterOf(name, letter, result))
    return result;
  EnsureLoaded();
  const std::string query = UpperCased(name);
  const uint32_t key_index = FindSexEntry(letter, SoundexOf(query).c_str());
  if (key_index == kNoDictIndex)
    return kNotFound;
  const std::vector<std::string> &names = m_letters[letter][key_index].names;
  int32_t best = kNotFound;
  for (uint32_t i = 0; i < names.size(); ++i) {
    if (SoundexCompFunc(names[i].c_str(), query.c_str()) != 0)
      continue;
    const int32_t likeness = GetMatchCoeff(query.c_str(), names[i].c_str());
    if (likeness > coefficient) {
      coefficient = likeness;
      best = MakeDictReference(letter, key_index, i);
    }
  }
  return best;
}

int32_t CQRANDict::FindThroughAll(const char *name, int32_t &coefficient)
{
  coefficient = 0;
  uint32_t letter = 0;
  int32_t result = 0;
  if (!LetterOf(name, letter, result))
    return result;
  EnsureLoaded();
  const std::string query = UpperCased(name);
  int32_t best = static_cast<int32_t>(kNoDictIndex);
  const std::vector<KeyEntry> &entries = m_letters[letter];
  for (uint32_t k = 0; k < entries.size(); ++k)
    for (uint32_t i = 0; i < entries[k].names.size(); ++i) {
      const int32_t likeness = GetMatchCoeff(entries[k].names[i].c_str(), query.c_str());
      if (likeness > coefficient) {
        coefficient = likeness;
        best = MakeDictReference(letter, k, i);
      }
    }
  return best;
}

const char *CQRANDict::GetNameByRef(int32_t reference)
{
  if (reference == 0 || reference == kNotFound)
    return "";
  EnsureLoaded();
  const uint32_t letter = ReferenceLetter(reference);
  const uint32_t key_index = ReferenceKeyIndex(reference);
  const uint32_t name_index = ReferenceNameIndex(reference);
  if (letter >= kLetters || key_index >= m_letters[letter].size() ||
      name_index >= m_letters[letter][key_index].names.size())
    return "";
  return m_letters[letter][key_index].names[name_index].c_str();
}

int32_t CQRANDict::FindV1(const char *name)
{
  return ConvertRefToRefV1(Find(name));
}

int32_t CQRANDict::FindSoundexCompV1(const char *name, int32_t &coefficient)
{
  return ConvertRefToRefV1(FindSoundexComp(name, coefficient));
}

int32_t CQRANDict::FindThroughAllV1(const char *name, int32_t &coefficient)
{
  const int32_t reference = FindThroughAll(name, coefficient);
  return coefficient == 0 ? reference : ConvertRefToRefV1(reference);
}

const char *CQRANDict::GetNameByRefV1(int32_t reference)
{
  return GetNameByRef(ConvertRefV1ToRef(reference));
}
