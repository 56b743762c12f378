// The zone dictionary ("ZoneDict"): the names of zones by first letter and
// phonetic key, read whole at its first use.
//
// The file: 95 u16 counts of phonetic-key entries, one per letter value
// 0-94; then the entries, letter after letter, as items in blocks (a u16
// total length, the two length bytes included, then the data; no item
// spans two blocks). An entry: a 7-byte key head (compared on 6
// characters), a u16 name count, then per name a length byte L and L bytes
// of text, the NUL included.
#ifndef QRAN_DICTIONARIES_ZONE_DICT_H
#define QRAN_DICTIONARIES_ZONE_DICT_H

#include "container/generic_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQRANDict
{
public:
  explicit CQRANDict(std::unique_ptr<CQRANGenericFile> file);

  // Reads the dictionary (at the first lookup). Raises CQranX (1, 24) for
  // items that run past their block or the file, (13, 2) when the file
  // cannot be held in memory.
  void Load();

  // The reference of a name: 0 for a name that begins with a blank, a
  // control character or a character above 0x7E; -1 for a first letter
  // of 0x60 or above (upper-cased) and for a name not in the dictionary.
  // A repeat of the last name, in any case, is answered without a search.
  int32_t Find(const char *name);
  // The name of the entry with the query's phonetic key that is most like
  // the query, with its likeness in `coefficient`; -1 when none is.
  int32_t FindSoundexComp(const char *name, int32_t &coefficient);
  // The name of the query's letter most like it, with its likeness; 8191
  // and 0 when none is like it at all.
  int32_t FindThroughAll(const char *name, int32_t &coefficient);
  // The text of a reference, or "" for 0 and references past the entries.
  const char *GetNameByRef(int32_t reference);

  // The same with version-1 references.
  int32_t FindV1(const char *name);
  int32_t FindSoundexCompV1(const char *name, int32_t &coefficient);
  int32_t FindThroughAllV1(const char *name, int32_t &coefficient);
  const char *GetNameByRefV1(int32_t reference);

  // The letter's entries in their sorted order (by key head), for the
  // searches that walk a letter in order.
  const std::vector<uint16_t> &SortedOrder(uint32_t letter);

private:
  struct KeyEntry {
    char head[7] = {};
    std::vector<std::string> names;
  };
  static constexpr uint32_t kLetters = 95;

  void EnsureLoaded();
  // The letter of a query, or the result it gives at once (0 or -1).
  static bool LetterOf(const char *name, uint32_t &letter, int32_t &result);
  // The first entry of the letter whose head equals the key on 6
  // characters, in stored order, or kNoDictIndex.
  uint32_t FindSexEntry(uint32_t letter, const char *key) const;

  std::unique_ptr<CQRANGenericFile> m_file;
  bool m_loaded = false;
  std::array<std::vector<KeyEntry>, kLetters> m_letters;
  std::array<std::vector<uint16_t>, kLetters> m_order;
  std::string m_last_name;
  int32_t m_last_reference = kNotFound;
  static constexpr int32_t kNotFound = -1;
};

#endif
