// The street dictionary ("StreetDict"): street names stay in the file and
// are found through a small phonetic index; a name's reference is its
// offset in the name data (24 bits, 0xFFFFFF for none).
//
// The file: a letter table of 60 i16 (per first character minus 0x20, the
// letter's first index entry or -1), an i16 H (2 plus the index's bytes),
// the index of 6-byte entries {u8 first key code, u8 second key code, u32
// offset of the entry's bucket in the name data}, then the name data:
// buckets of NUL-terminated names sorted by phonetic key and text.
#ifndef QRAN_DICTIONARIES_PLAIN_DICT_H
#define QRAN_DICTIONARIES_PLAIN_DICT_H

#include "cache/dict_cache.h"
#include "container/generic_file.h"
#include "dictionaries/name_matches.h"
#include "qran_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The reference of no name.
constexpr uint32_t kNoStreetReference = 0xFFFFFF;
// The longest name the dictionary holds.
constexpr int32_t kLongestStreetName = 79;

class CQRANPlainDict
{
public:
  explicit CQRANPlainDict(std::unique_ptr<CQRANGenericFile> file);

  // Reads the header and makes the name cache. Raises CQranX (1, 24) for a
  // header or index that does not fit the file.
  void Init();

  void SetComparisonFunc(QRANNameComparisonFunc compare, void *user_data);

  // Adds the names of the query's bucket that match it (by the callback
  // when one is installed, else by phonetic key): the number added.
  int32_t Find(const char *query, CNameMatches &matches);
  // The reference of the name, or -1. A repeat of the last name is
  // answered without a search.
  int32_t FindExact(const char *name);

  // The name of a reference, from the cache when it is locked, cut to
  // size - 1 characters; the 3-byte form takes the reference little-endian.
  void GetNameByRef(uint32_t reference, char *buffer, int32_t size);
  void GetNameByRef(const uint8_t reference[3], char *buffer, int32_t size);
  // The name read from the file; "" for 0xFFFFFF. Raises CQranX (1, 24) for
  // a reference beyond the name data.
  void GetNameFromFile(uint32_t reference, char *buffer, int32_t size);

  bool LockCache();
  void UnlockCache();
  // The name cache (made by Init), for the database's cache guard.
  CDictCache *Cache() const
  {
    return m_cache.get();
  }

private:
  struct IndexEntry {
    uint8_t first_code;
    uint8_t second_code;
    uint32_t offset;
  };

  void ReadSxIndex();
  // The index entry of the letter whose codes match, or -1.
  int32_t FindBucket(int32_t letter, uint8_t first_code, uint8_t second_code,
                     bool require_second) const;
  // The bytes of the bucket of index entry `entry`, with a NUL behind them
  // (the file need not end its last name).
  std::vector<char> ReadBucket(int32_t entry, uint32_t &start);
  int CompareFunc(const char *name, const char *query, const std::string &query_key,
                  int32_t matches, bool &strict) const;

  std::unique_ptr<CQRANGenericFile> m_file;
  int16_t m_letters[60] = {};
  int32_t m_index_size = 0;
  int32_t m_data_start = 0;
  int32_t m_data_size = 0;
  bool m_index_read = false;
  std::vector<IndexEntry> m_index;
  std::string m_last_name;
  int32_t m_last_result = -1;
  bool m_has_last = false;
  std::unique_ptr<CDictCache> m_cache;
  QRANNameComparisonFunc m_compare = nullptr;
  void *m_user_data = nullptr;
};

#endif
