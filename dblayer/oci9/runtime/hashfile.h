// Disk-backed hash tables of fixed-length records.
//
// A table lives in a file of fixed-size pages after a 184-byte header; at
// most a bounded number of pages stays in memory. Records are found by open
// addressing over a prime number of slots, the key being the first bytes of
// the record. Duplicate keys can be chained.
#ifndef VLM_DBORA_RUNTIME_HASHFILE_H
#define VLM_DBORA_RUNTIME_HASHFILE_H

#include <cstdint>

struct HashTable;

// htopen flags; other bits have no effect.
enum : int32_t {
  HT_OPEN_EXISTING = 0x2, // reopen the table kept in the file
  HT_DUPLICATES = 0x4,    // a key may be entered more than once
  HT_KEEP = 0x8,          // write the table out on close instead of removing the file
  HT_REPLACE = 0x10,      // entering an existing key replaces its record
};

// htsearch actions. The record buffer holds the key at its start; records
// are copied in and out whole.
enum : int32_t {
  HT_ENTER = 0,          // slot + 1 when stored or replaced; 0 when the key exists; -1 when full
  HT_TEST = 1,           // slot + 1 when the key is present, else 0
  HT_FIND = 2,           // slot + 1 and the record copied out, else 0; starts a duplicate scan
  HT_READ_SLOT = 3,      // the buffer's first int32 is the slot: -1 beyond the table,
                         // 0 when empty, else slot + 1 and the record copied out
  HT_NEXT_DUPLICATE = 4, // the next record of the scan copied out; answers the slot + 1 where
                         // the scan goes on, 0 when it was the last, -2 after the end
  HT_FIND_OR_ENTER = 5,  // present: the stored record copied out, answer 0; else as HT_ENTER
};

constexpr int32_t HT_HEADER_SIZE = 184;

// Opens (HT_OPEN_EXISTING) or creates the table in the file at path. A file
// whose header does not describe a table kept under that path with these
// key and record lengths is created anew. New files are readable and writable by their owner only. Null when
// the file cannot be opened or created, memory runs out, the arguments are
// unusable or the table would be too large.
HashTable *htopen(const char *path, int32_t flags, int32_t key_length, int32_t record_length,
                  int32_t expected_records);

// Runs one action on the table; see the actions above. -1 as well for a
// table that is full or an action that does not exist.
int32_t htsearch(HashTable *table, void *record, int32_t action);

// Writes the table out (HT_KEEP) or removes its file, and frees it.
// 0, or -1 when a buffer for writing cannot be allocated.
int32_t htclose(HashTable *table);

// Sets the process-wide largest number of cached pages per table and the
// page size in bytes for tables opened afterwards; a value below 1 leaves
// its setting alone. Answers the product of the two previous settings.
int64_t htlimit(int32_t max_cached_pages, int32_t page_size);

// The first slot-count prime not below n; beyond the largest, the first
// square of such a prime not below n; beyond that, the largest square.
int64_t prime(int64_t n);

#endif
