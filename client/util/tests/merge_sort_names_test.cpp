#include "vlm_merge_sort.h"
#include "vlm_names.h"

#include <gtest/gtest.h>

#include "vlm_temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int32_t record_size = 8; // a key and a sequence number

struct Source {
  std::vector<int32_t> keys;
  size_t next = 0;
  int32_t chunk = 0; // at most this many records a call; 0 = as many as asked
};

struct Sink {
  std::vector<std::pair<int32_t, int32_t>> records;
  fs::path folder; // checked for owner-only files while the sort runs
  bool files_owner_only = true;
  int32_t fail_after = -1; // negative: never fail
  int32_t calls = 0;
  int32_t first_count = 0; // records in the first call
};

int32_t read_records(void *context, void *buffer, int32_t max_records)
{
  auto &source = *static_cast<Source *>(context);
  int32_t n =
      std::min<int32_t>(max_records, static_cast<int32_t>(source.keys.size() - source.next));
  if (source.chunk > 0)
    n = std::min(n, source.chunk);
  auto *out = static_cast<int32_t *>(buffer);
  for (int32_t i = 0; i < n; ++i, ++source.next) {
    out[2 * i] = source.keys[source.next];
    out[2 * i + 1] = static_cast<int32_t>(source.next);
  }
  return n;
}

int32_t write_records(void *context, const void *buffer, int32_t count)
{
  auto &sink = *static_cast<Sink *>(context);
  if (!sink.folder.empty())
    for (const auto &entry : fs::directory_iterator(sink.folder))
      if ((entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all)) !=
          fs::perms::none)
        sink.files_owner_only = false;
  if (sink.fail_after >= 0 && sink.calls++ >= sink.fail_after)
    return -7;
  if (sink.records.empty())
    sink.first_count = count;
  const auto *in = static_cast<const int32_t *>(buffer);
  for (int32_t i = 0; i < count; ++i)
    sink.records.emplace_back(in[2 * i], in[2 * i + 1]);
  return 0;
}

int compare_keys(const void *first, const void *second)
{
  const int32_t a = *static_cast<const int32_t *>(first);
  const int32_t b = *static_cast<const int32_t *>(second);
  return (a > b) - (a < b);
}

class MergeSort : public testing::Test
{
protected:
  void SetUp() override
  {
    folder_ = temp_.path();
    srand(12345);
    for (int i = 0; i < 1000; ++i)
      source_.keys.push_back(rand() % 300); // many equal keys
  }

  int32_t sort(int32_t run_records, int32_t width, int32_t merge_records = 40)
  {
    const mode_t old_mask = umask(0); // files must stay owner-only regardless
    const int32_t result =
        VLS_MergeSort(compare_keys, folder_.c_str(), &source_, read_records, &sink_, write_records,
                      record_size, static_cast<int32_t>(source_.keys.size()),
                      run_records * record_size, merge_records * record_size, width);
    umask(old_mask);
    return result;
  }

  // Sorted by key and holding every input record once.
  void expect_sorted() const
  {
    ASSERT_EQ(sink_.records.size(), source_.keys.size());
    std::vector<bool> seen(source_.keys.size());
    for (size_t i = 0; i < sink_.records.size(); ++i) {
      const auto &[key, seq] = sink_.records[i];
      ASSERT_EQ(key, source_.keys.at(static_cast<size_t>(seq))) << i;
      ASSERT_FALSE(seen[static_cast<size_t>(seq)]) << i;
      seen[static_cast<size_t>(seq)] = true;
      if (i > 0) {
        ASSERT_LE(sink_.records[i - 1].first, key) << i;
      }
    }
  }

  bool folder_empty() const
  {
    return fs::is_empty(folder_);
  }

  VlmTempFolder temp_;
  fs::path folder_;
  Source source_;
  Sink sink_;
};

TEST_F(MergeSort, MergesRunsForEveryWidth)
{
  for (int32_t width : {10, 3, 2, 25}) {
    SCOPED_TRACE(width);
    source_.next = 0;
    sink_ = Sink{};
    sink_.folder = folder_;
    ASSERT_EQ(sort(100, width), 0);
    expect_sorted();
    EXPECT_TRUE(sink_.files_owner_only);
    EXPECT_TRUE(folder_empty());
  }
}

TEST_F(MergeSort, FinalPassMergesWhatTheWidthLeaves)
{
  // The final pass shares the merge budget between its runs and the
  // output: 10 runs at width 10 (11 buffers); 10 -> 4 -> 2 runs at width 3
  // (3 buffers).
  for (const auto &[width, chunk] : {std::pair{10, 30}, {3, 110}}) {
    source_.next = 0;
    sink_ = Sink{};
    ASSERT_EQ(sort(100, width, 330), 0);
    expect_sorted();
    EXPECT_EQ(sink_.first_count, chunk) << width;
  }
}

TEST_F(MergeSort, RunsOfUnevenLengthAndTinyMergeBuffers)
{
  ASSERT_EQ(sort(7, 3, 1), 0);
  expect_sorted();
}

TEST_F(MergeSort, OneRunSortsAcrossReadChunks)
{
  source_.chunk = 64; // the reader delivers a little at a time
  ASSERT_EQ(sort(1000, 10), 0);
  expect_sorted();
  EXPECT_TRUE(folder_empty());
}

TEST_F(MergeSort, FailingWriterInAMergePassRemovesTemporaryFiles)
{
  sink_.fail_after = 1;
  EXPECT_EQ(sort(100, 3, 10), -1);
  EXPECT_TRUE(folder_empty());
}

TEST_F(MergeSort, FailingWriterOfOneRunGivesItsResult)
{
  sink_.fail_after = 0;
  EXPECT_EQ(sort(1000, 10), -7);
}

TEST_F(MergeSort, ShortInput)
{
  const int32_t count = static_cast<int32_t>(source_.keys.size());
  source_.keys.resize(500);
  for (int32_t run_records : {1000, 100}) {
    source_.next = 0;
    EXPECT_EQ(VLS_MergeSort(compare_keys, folder_.c_str(), &source_, read_records, &sink_,
                            write_records, record_size, count, run_records * record_size, 320, 10),
              -3)
        << run_records;
    EXPECT_TRUE(folder_empty());
  }
}

TEST_F(MergeSort, MissingFolderFails)
{
  EXPECT_EQ(VLS_MergeSort(compare_keys, (folder_ / "absent").c_str(), &source_, read_records,
                          &sink_, write_records, record_size, 1000, 800, 320, 10),
            -1);
}

TEST(Names, Check)
{
  const struct {
    const char *name;
    int32_t mode;
    int32_t result;
  } cases[] = {
      {"road_2024", 0, 0},
      {"my name", 0, -1},
      {"abcdefghijklmno", 0, -1},
      {"abcdefghijklmno", 1, 0},
      {"Stra\xc3\x9f"
       "e",
       1, 0},
      {"Stra\xc3\x9f"
       "e",
       0, -1},
      {"", 1, -1},
      {"a-b", 0, 0},
      {"a.b", 1, -1},
      {"abcdefghijklmn", 0, 0},
      {"x23456789012345678901234567890123", 1, -1},
      {"x2345678901234567890123456789012", 1, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(VLS_name_check(c.name, c.mode), c.result) << c.name << " mode " << c.mode;
  EXPECT_EQ(VLS_name_check(nullptr, 1), -1);
}

TEST(Names, RemoveSpaces)
{
  const std::pair<const char *, const char *> cases[] = {
      {" \tabc \n", "abc"}, {"   ", ""}, {"abc\r", "abc\r"}, {"a b", "a b"}, {"", ""},
  };
  for (const auto &[text, trimmed] : cases) {
    std::string buffer = text;
    VLS_RemoveSpaces(buffer.data());
    EXPECT_STREQ(buffer.c_str(), trimmed) << '"' << text << '"';
  }
  VLS_RemoveSpaces(nullptr);
}

TEST(Names, Case)
{
  char text[] = "Road_2b";
  EXPECT_STREQ(VLS_UpperCase(text), "ROAD_2B");
  EXPECT_STREQ(VLS_LowerCase(text), "road_2b");
}

} // namespace
