// Memory pools, element arrays and the text buffer.
#include "le_buffer.h"
#include "le_mempool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(MemoryPool, AlignsToFourAndGivesLargeRequestsAPageOfTheirOwn)
{
  MemoryPool *pool = nullptr;
  ASSERT_EQ(MemoryPool_create(&pool, 64), 0);
  void *first = nullptr;
  void *second = nullptr;
  ASSERT_EQ(MemoryPool_new(pool, 5, &first), 0);
  ASSERT_EQ(MemoryPool_new(pool, 4, &second), 0);
  EXPECT_EQ(static_cast<char *>(second) - static_cast<char *>(first), 8);
  void *unaligned = nullptr;
  ASSERT_EQ(MemoryPool_new_no_align(pool, 1, &unaligned), 0);
  EXPECT_EQ(static_cast<char *>(unaligned) - static_cast<char *>(second), 4);
  EXPECT_EQ(MemoryPool_get_memory_used(pool), 64);
  void *large = nullptr;
  ASSERT_EQ(MemoryPool_new(pool, 200, &large), 0);
  memset(large, 1, 200);
  EXPECT_EQ(MemoryPool_get_memory_used(pool), 128);
  EXPECT_EQ(MemoryPool_get_memory_allocated(pool), 5 + 4 + 1 + 200);
  char *copy = nullptr;
  ASSERT_EQ(MemoryPool_strdup(pool, "text", &copy), 0);
  EXPECT_STREQ(copy, "text");
  ASSERT_EQ(MemoryPool_strdup(pool, nullptr, &copy), 0);
  EXPECT_STREQ(copy, "");
  MemoryPool_empty(pool);
  EXPECT_EQ(MemoryPool_get_memory_used(pool), 0);
  EXPECT_EQ(MemoryPool_get_memory_allocated(pool), 0);
  EXPECT_EQ(MemoryPool_new(pool, -1, &first), -66);
  MemoryPool_free(pool);
  EXPECT_EQ(MemoryPool_create(nullptr, 64), -65);
}

TEST(MemoryArray, ElementsFillWholePages)
{
  MemoryPool *array = nullptr;
  ASSERT_EQ(MemoryArray_create(&array, 12, 100), 0);
  char *elements[10];
  for (int32_t i = 0; i < 10; ++i) {
    int32_t index = -1;
    ASSERT_EQ(MemoryArray_new_elt(array, reinterpret_cast<void **>(&elements[i]), &index), 0);
    EXPECT_EQ(index, i);
    EXPECT_EQ(MemoryArray_elt(array, i), elements[i]);
  }
  EXPECT_EQ(MemoryPool_get_memory_used(array), 2 * 96); // pages of 8 elements
  EXPECT_EQ(elements[7] - elements[0], 7 * 12);
  EXPECT_EQ(elements[9] - elements[8], 12); // element 9 is 12 bytes into the second page
  EXPECT_EQ(MemoryArray_get_size(array), 10);
  EXPECT_EQ(MemoryArray_elt(array, 10), nullptr);
  EXPECT_EQ(MemoryArray_elt(array, -1), nullptr);
  MemoryPool_free(array);

  MemoryPool *plain = nullptr;
  ASSERT_EQ(MemoryPool_create(&plain, 64), 0);
  EXPECT_EQ(MemoryArray_new_elt(plain, nullptr, nullptr), -1);
  MemoryPool_free(plain);
}

TEST(MemoryArray, OddElementSizesNeverStraddlePages)
{
  MemoryPool *array = nullptr;
  ASSERT_EQ(MemoryArray_create(&array, 5, 20), 0); // slots of 8: two per page
  for (int32_t i = 0; i < 7; ++i) {
    void *element = nullptr;
    ASSERT_EQ(MemoryArray_new_elt(array, &element, nullptr), 0);
    ASSERT_EQ(MemoryArray_elt(array, i), element) << i;
    memset(element, 0x5a, 5);
  }
  MemoryPool_free(array);
}

TEST(Buffer, GrowsKeepingRoomForTheNul)
{
  Buffer *buffer = nullptr;
  ASSERT_EQ(Buffer_create(&buffer), 0);
  EXPECT_STREQ(Buffer_get(buffer), "");
  const std::string run(256, 'q');
  ASSERT_EQ(Buffer_add(buffer, run.c_str()), 0);
  EXPECT_EQ(Buffer_get(buffer), run);
  EXPECT_GT(buffer->capacity, 256);
  const char *span = "abcdef";
  ASSERT_EQ(Buffer_add_span(buffer, span + 1, span + 3), 0);
  EXPECT_EQ(Buffer_get(buffer), run + "bc");
  const int32_t capacity = buffer->capacity;
  Buffer_reset(buffer);
  EXPECT_STREQ(Buffer_get(buffer), "");
  EXPECT_EQ(buffer->capacity, capacity);
  EXPECT_EQ(Buffer_add(buffer, nullptr), -65);
  Buffer_free(buffer);
}

} // namespace
