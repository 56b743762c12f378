// Sorted lists of predefined objects.
#include "kp_catalogue.h"

#include <algorithm>
#include <cstring>

extern "C" KP_TABLE_ENTRY *kp_table_create(KP_SEQ sequence, int32_t *count)
{
  const int32_t length = kp_seq_length(sequence);
  if (count != nullptr)
    *count = 0;
  if (count == nullptr || length < 1 ||
      kp_seq_elemsize(sequence) != static_cast<int32_t>(sizeof(KP_TABLE_ENTRY))) {
    kp_destroy_seq(sequence);
    return nullptr;
  }
  auto *table = static_cast<KP_TABLE_ENTRY *>(
      kp_allocate(length * static_cast<int32_t>(sizeof(KP_TABLE_ENTRY))));
  if (table == nullptr) {
    kp_destroy_seq(sequence);
    return nullptr;
  }
  for (int32_t index = 0; index < length; ++index) {
    if (!kp_seq_get(sequence, index, &table[index])) {
      kp_destroy_seq(sequence);
      kp_table_del(table);
      return nullptr;
    }
  }
  kp_destroy_seq(sequence);
  // Names equal but for letter case fall back to their bytes, then to the
  // code, so the order is always the same.
  std::sort(table, table + length, [](const KP_TABLE_ENTRY &a, const KP_TABLE_ENTRY &b) {
    if (const int order = kp_strcmp_ci(a.name, b.name))
      return order < 0;
    if (const int order = std::strcmp(a.name, b.name))
      return order < 0;
    return a.code < b.code;
  });
  *count = length;
  return table;
}
