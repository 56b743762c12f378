// Disk-backed hash tables of fixed-length records.
#include "runtime/hashfile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// ---- slot-count primes --------------------------------------------------

constexpr bool is_prime(int64_t n)
{
  if (n < 2) {
    return false;
  }
  for (int64_t d = 2; d * d <= n; ++d) {
    if (n % d == 0) {
      return false;
    }
  }
  return true;
}

constexpr std::array<int64_t, 117> make_primes()
{
  std::array<int64_t, 117> table{};
  size_t i = 0;
  for (int64_t k = 0; k <= 100; ++k) {
    int64_t p = 1000 * k + 101;
    while (!is_prime(p)) {
      ++p;
    }
    table[i++] = p;
  }
  for (int64_t p : {155119, 201101, 250109, 300109, 400109, 500107, 600101, 700103, 800113, 900103,
                    1000117, 1500101, 2000107, 2500109, 3000103, 3210101}) {
    table[i++] = p;
  }
  return table;
}

constexpr std::array<int64_t, 117> kPrimes = make_primes();

// ---- process-wide settings ----------------------------------------------

constexpr int32_t kDefaultPageSize = 1024;
constexpr int32_t kDefaultMaxCachedPages = 31;

// 0 means unset; the defaults apply at the first htopen or htlimit.
std::atomic<int32_t> g_page_size{0};
std::atomic<int32_t> g_max_cached_pages{0};

void apply_default_settings()
{
  int32_t unset = 0;
  g_page_size.compare_exchange_strong(unset, kDefaultPageSize);
  unset = 0;
  g_max_cached_pages.compare_exchange_strong(unset, kDefaultMaxCachedPages);
}

// ---- header layout --------------------------------------------------------

constexpr size_t kNameSize = 128;

enum HeaderOffset : size_t {
  kFlags = 128,
  kCursor = 132,
  kCachePages = 136,
  kMatched = 140,
  kKeyLength = 144,
  kRecordLength = 148,
  kRecordsPerPage = 152,
  kPages = 156,
  kSlots = 160,
  kNextCache = 164,
  kEndOfChain = 168,
};

int32_t get_le32(const uint8_t *p)
{
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

void put_le32(uint8_t *p, int32_t value)
{
  const auto v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// ---- slot flags -------------------------------------------------------------

constexpr uint8_t kEmpty = 0;
constexpr uint8_t kLastOfKey = 1;
constexpr uint8_t kFarDuplicate = 255; // the next record of the key lies further; compare keys

// Where a page is: in the file, never written, or in a cache slot (>= 0).
constexpr int32_t kPageStored = -1;
constexpr int32_t kPageNeverWritten = -2;

struct CacheSlot {
  int32_t page = -1;
  bool changed = false;
  std::vector<uint8_t> bytes; // records of the page, then one flag byte per slot
};

} // namespace

struct HashTable {
  std::string path;
  int fd = -1;
  int32_t flags = 0;
  int32_t cursor = 0;
  int32_t cache_pages = 0;
  int32_t matched = 0;
  int32_t key_length = 0;
  int32_t record_length = 0;
  int32_t records_per_page = 0;
  int32_t pages = 0;
  int32_t slots = 0;
  int32_t next_cache = 0;
  int32_t end_of_chain = 0;
  std::vector<int32_t> page_place; // per page: kPageStored, kPageNeverWritten or a cache slot
  std::vector<CacheSlot> cache;

  int64_t page_bytes() const
  {
    return static_cast<int64_t>(records_per_page) * (static_cast<int64_t>(record_length) + 1);
  }
  off_t page_offset(int32_t page) const
  {
    return static_cast<off_t>(HT_HEADER_SIZE + page * page_bytes());
  }
};

namespace
{

void write_fully(int fd, const uint8_t *data, size_t size, off_t offset)
{
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return; // write errors are not reported
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
}

// Reads what the file holds of [offset, offset + size); the rest stays zero,
// so a page the file does not (fully) hold comes back with empty slots.
void read_bounded(int fd, uint8_t *data, size_t size, off_t offset)
{
  std::memset(data, 0, size);
  while (size > 0) {
    const ssize_t n = pread(fd, data, size, offset);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
}

void write_page(HashTable &t, const CacheSlot &slot)
{
  write_fully(t.fd, slot.bytes.data(), slot.bytes.size(), t.page_offset(slot.page));
}

// Brings the page of a slot into the cache and answers its cache slot.
CacheSlot &cached_page(HashTable &t, int32_t slot)
{
  const int32_t page = slot / t.records_per_page;
  if (t.page_place[page] >= 0) {
    return t.cache[t.page_place[page]];
  }
  const int32_t index = t.next_cache;
  CacheSlot &c = t.cache[index];
  if (c.page >= 0) {
    if (c.changed) {
      write_page(t, c);
    }
    t.page_place[c.page] = kPageStored;
  }
  if (t.page_place[page] == kPageStored) {
    read_bounded(t.fd, c.bytes.data(), c.bytes.size(), t.page_offset(page));
    c.changed = false;
  } else {
    // A page never written counts as changed, so that it reaches the file
    // before it is ever read back from there.
    std::fill(c.bytes.begin(), c.bytes.end(), 0);
    c.changed = true;
  }
  c.page = page;
  t.page_place[page] = index;
  t.next_cache = (index + 1) % t.cache_pages;
  return c;
}

uint8_t *record_at(HashTable &t, int32_t slot)
{
  CacheSlot &c = cached_page(t, slot);
  return c.bytes.data() + static_cast<size_t>(slot % t.records_per_page) * t.record_length;
}

uint8_t flag_at(HashTable &t, int32_t slot)
{
  CacheSlot &c = cached_page(t, slot);
  return c
      .bytes[static_cast<size_t>(t.records_per_page) * t.record_length + slot % t.records_per_page];
}

void set_slot(HashTable &t, int32_t slot, const uint8_t *record, uint8_t flag)
{
  CacheSlot &c = cached_page(t, slot);
  const size_t position = static_cast<size_t>(slot % t.records_per_page);
  if (record != nullptr) {
    std::memcpy(c.bytes.data() + position * t.record_length, record, t.record_length);
  }
  c.bytes[static_cast<size_t>(t.records_per_page) * t.record_length + position] = flag;
  c.changed = true;
}

int32_t hash_key(const HashTable &t, const uint8_t *key)
{
  int64_t h = 0;
  for (int32_t i = 0; i < t.key_length; ++i) {
    h = (h * 256 + key[i]) % t.slots;
  }
  return static_cast<int32_t>(h);
}

// After a match in a duplicate scan: where the next record of the key lies.
// Answers that slot + 1, or 0 when the match was the last of its chain.
int32_t advance_chain(HashTable &t, int32_t slot, uint8_t flag)
{
  if (flag == kLastOfKey) {
    t.end_of_chain = 1;
    return 0;
  }
  if (flag == kFarDuplicate) {
    t.cursor = (slot + 1) % t.slots;
    t.matched = 0;
  } else {
    t.cursor = static_cast<int32_t>((static_cast<int64_t>(slot) + flag - 1) % t.slots);
    t.matched = t.key_length;
  }
  return t.cursor + 1;
}

// Stores the record in an empty slot and links the previous record of the
// same key to it.
int32_t store(HashTable &t, int32_t slot, const uint8_t *record, int32_t previous)
{
  set_slot(t, slot, record, kLastOfKey);
  if (previous >= 0) {
    const int64_t distance = (static_cast<int64_t>(slot) - previous + t.slots) % t.slots;
    const auto flag =
        static_cast<uint8_t>(distance + 1 < kFarDuplicate ? distance + 1 : kFarDuplicate);
    set_slot(t, previous, nullptr, flag);
  }
  return slot + 1;
}

bool settings_usable(int32_t key_length, int32_t record_length)
{
  return key_length >= 1 && record_length >= key_length;
}

// Takes the table description from a kept file's header; false when the
// header does not describe a table of this path, with the caller's key and
// record lengths, that fits in the file. Records are copied whole into the
// caller's buffers, so lengths from the file are never taken on trust.
bool load_header(HashTable &t, int32_t caller_key_length, int32_t caller_record_length)
{
  uint8_t header[HT_HEADER_SIZE];
  struct stat st {
  };
  if (fstat(t.fd, &st) != 0 || st.st_size < HT_HEADER_SIZE) {
    return false;
  }
  read_bounded(t.fd, header, sizeof header, 0);
  const void *end = std::memchr(header, 0, kNameSize);
  if (end == nullptr ||
      std::string(reinterpret_cast<const char *>(header),
                  static_cast<size_t>(static_cast<const uint8_t *>(end) - header)) != t.path) {
    return false;
  }
  const int32_t key_length = get_le32(header + kKeyLength);
  const int32_t record_length = get_le32(header + kRecordLength);
  const int32_t records_per_page = get_le32(header + kRecordsPerPage);
  const int32_t pages = get_le32(header + kPages);
  const int32_t slots = get_le32(header + kSlots);
  const int32_t cache_pages = get_le32(header + kCachePages);
  if (key_length != caller_key_length || record_length != caller_record_length ||
      !settings_usable(key_length, record_length) || records_per_page < 1 || slots < 1 ||
      pages != (slots - 1) / records_per_page + 1 || cache_pages < 1 || cache_pages > pages) {
    return false;
  }
  const int64_t page_bytes =
      static_cast<int64_t>(records_per_page) * (static_cast<int64_t>(record_length) + 1);
  if (page_bytes > st.st_size || pages > (st.st_size - HT_HEADER_SIZE) / page_bytes) {
    return false;
  }
  t.key_length = key_length;
  t.record_length = record_length;
  t.records_per_page = records_per_page;
  t.pages = pages;
  t.slots = slots;
  t.cache_pages = cache_pages;
  t.page_place.assign(static_cast<size_t>(pages), kPageStored);
  return true;
}

// Sizes a new table; false when it would be too large.
bool size_new_table(HashTable &t, int32_t key_length, int32_t record_length,
                    int32_t expected_records)
{
  apply_default_settings();
  const int64_t slots = prime(expected_records);
  if (slots > INT32_MAX) {
    return false;
  }
  if (g_page_size.load() < record_length) {
    g_page_size.store(record_length);
  }
  const int64_t page_size = g_page_size.load();
  t.key_length = key_length;
  t.record_length = record_length;
  t.slots = static_cast<int32_t>(slots);
  t.records_per_page = static_cast<int32_t>(page_size / record_length);
  t.pages = (t.slots - 1) / t.records_per_page + 1;
  const int64_t wanted_cache = (slots * record_length - 1) / page_size + 1;
  t.cache_pages = static_cast<int32_t>(std::min<int64_t>(wanted_cache, g_max_cached_pages.load()));
  if (t.cache_pages < 1 || page_size * t.cache_pages * 4 > 2147483646) {
    return false;
  }
  t.page_place.assign(static_cast<size_t>(t.pages), kPageNeverWritten);
  return true;
}

void write_header(const HashTable &t)
{
  uint8_t header[HT_HEADER_SIZE] = {};
  std::memcpy(header, t.path.data(), t.path.size());
  put_le32(header + kFlags, t.flags);
  put_le32(header + kCursor, t.cursor);
  put_le32(header + kCachePages, t.cache_pages);
  put_le32(header + kMatched, t.matched);
  put_le32(header + kKeyLength, t.key_length);
  put_le32(header + kRecordLength, t.record_length);
  put_le32(header + kRecordsPerPage, t.records_per_page);
  put_le32(header + kPages, t.pages);
  put_le32(header + kSlots, t.slots);
  put_le32(header + kNextCache, t.next_cache);
  put_le32(header + kEndOfChain, t.end_of_chain);
  write_fully(t.fd, header, sizeof header, 0);
}

HashTable *open_table(const char *path, int32_t flags, int32_t key_length, int32_t record_length,
                      int32_t expected_records)
{
  if (path == nullptr || std::strlen(path) >= kNameSize ||
      !settings_usable(key_length, record_length)) {
    return nullptr;
  }
  auto t = std::make_unique<HashTable>();
  t->path = path;
  t->flags = flags;
  bool loaded = false;
  if (flags & HT_OPEN_EXISTING) {
    t->fd = open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (t->fd < 0) {
      return nullptr;
    }
    loaded = load_header(*t, key_length, record_length);
    if (!loaded) {
      close(t->fd);
      t->fd = -1;
      t->flags &= ~HT_OPEN_EXISTING;
    }
  }
  if (!loaded) {
    if (!size_new_table(*t, key_length, record_length, expected_records)) {
      return nullptr;
    }
    t->fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (t->fd < 0) {
      return nullptr;
    }
  }
  t->cache.resize(static_cast<size_t>(t->cache_pages));
  for (CacheSlot &c : t->cache) {
    c.bytes.resize(static_cast<size_t>(t->page_bytes()));
  }
  return t.release();
}

} // namespace

int64_t prime(int64_t n)
{
  for (int64_t p : kPrimes) {
    if (p >= n) {
      return p;
    }
  }
  for (int64_t p : kPrimes) {
    if (p * p >= n) {
      return p * p;
    }
  }
  return kPrimes.back() * kPrimes.back();
}

int64_t htlimit(int32_t max_cached_pages, int32_t page_size)
{
  apply_default_settings();
  const int64_t previous = static_cast<int64_t>(g_max_cached_pages.load()) * g_page_size.load();
  if (max_cached_pages >= 1) {
    g_max_cached_pages.store(max_cached_pages);
  }
  if (page_size >= 1) {
    g_page_size.store(page_size);
  }
  return previous;
}

HashTable *htopen(const char *path, int32_t flags, int32_t key_length, int32_t record_length,
                  int32_t expected_records)
{
  try {
    return open_table(path, flags, key_length, record_length, expected_records);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

int32_t htsearch(HashTable *table, void *record, int32_t action)
{
  if (table == nullptr || record == nullptr || action < HT_ENTER || action > HT_FIND_OR_ENTER) {
    return -1;
  }
  HashTable &t = *table;
  auto *buffer = static_cast<uint8_t *>(record);

  int32_t start = 0;
  if (action == HT_READ_SLOT) {
    int32_t slot = 0;
    std::memcpy(&slot, buffer, sizeof slot);
    if (slot < 0 || slot >= t.slots) {
      return -1;
    }
    t.cursor = slot;
    if (flag_at(t, slot) == kEmpty) {
      return 0;
    }
    std::memcpy(buffer, record_at(t, slot), t.record_length);
    return slot + 1;
  }
  if (action == HT_NEXT_DUPLICATE) {
    if (t.end_of_chain) {
      return -2;
    }
    start = t.cursor;
  } else {
    start = hash_key(t, buffer);
    t.matched = 0;
    t.end_of_chain = 0;
  }

  int32_t previous = -1; // last record of the key passed while entering a duplicate
  int32_t slot = start;
  for (;;) {
    t.cursor = slot;
    const uint8_t flag = flag_at(t, slot);
    if (flag == kEmpty) {
      if (action == HT_ENTER || action == HT_FIND_OR_ENTER) {
        return store(t, slot, buffer, previous);
      }
      return 0;
    }
    const int32_t from = t.matched;
    const uint8_t *stored = record_at(t, slot);
    if (std::memcmp(stored + from, buffer + from, t.key_length - from) == 0) {
      switch (action) {
      case HT_TEST:
        return slot + 1;
      case HT_FIND:
        std::memcpy(buffer, stored, t.record_length);
        advance_chain(t, slot, flag);
        return slot + 1;
      case HT_NEXT_DUPLICATE:
        std::memcpy(buffer, stored, t.record_length);
        return advance_chain(t, slot, flag);
      case HT_FIND_OR_ENTER:
        std::memcpy(buffer, stored, t.record_length);
        return 0;
      default: // HT_ENTER
        if (t.flags & HT_DUPLICATES) {
          previous = slot;
          break;
        }
        if (t.flags & HT_REPLACE) {
          set_slot(t, slot, buffer, flag);
          return slot + 1;
        }
        return 0;
      }
    }
    slot = (slot + 1) % t.slots;
    if (slot == start) {
      return -1;
    }
  }
}

int32_t htclose(HashTable *table)
{
  if (table == nullptr) {
    return 0;
  }
  std::unique_ptr<HashTable> t(table);
  if (!(t->flags & HT_KEEP)) {
    close(t->fd);
    unlink(t->path.c_str());
    return 0;
  }
  int32_t result = 0;
  for (const CacheSlot &c : t->cache) {
    if (c.page >= 0 && c.changed) {
      write_page(*t, c);
    }
  }
  const bool any_never_written = std::find(t->page_place.begin(), t->page_place.end(),
                                           kPageNeverWritten) != t->page_place.end();
  if (any_never_written) {
    std::unique_ptr<uint8_t[]> empty(new (std::nothrow) uint8_t[t->page_bytes()]());
    if (empty == nullptr) {
      result = -1;
    } else {
      for (int32_t page = 0; page < t->pages; ++page) {
        if (t->page_place[page] == kPageNeverWritten) {
          write_fully(t->fd, empty.get(), static_cast<size_t>(t->page_bytes()),
                      t->page_offset(page));
        }
      }
    }
  }
  write_header(*t);
  close(t->fd);
  return result;
}
