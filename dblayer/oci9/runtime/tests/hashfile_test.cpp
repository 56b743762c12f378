#include "runtime/hashfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class HashFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/vlm_hashfile_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override
  {
    fs::remove_all(folder_);
  }
  std::string path(const char *name) const
  {
    return folder_ + "/" + name;
  }

  std::string folder_;
};

// A 6-byte record: 4-byte key and 2 bytes of payload, as the code-page layer uses.
struct Record {
  char bytes[8] = {};
  Record(const char *key, const char *payload)
  {
    std::memcpy(bytes, key, 4);
    std::memcpy(bytes + 4, payload, 2);
  }
  std::string payload() const
  {
    return std::string(bytes + 4, 2);
  }
};

int32_t get_le32(const std::vector<unsigned char> &file, size_t offset)
{
  return static_cast<int32_t>(file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 |
                              static_cast<uint32_t>(file[offset + 3]) << 24);
}

std::vector<unsigned char> read_file(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST(HashFilePrime, PicksTheFirstTablePrimeOrSquareNotBelow)
{
  const struct {
    int64_t n;
    int64_t expected;
  } cases
      [] =
          {
              {0, 101},           {101, 101},       {102, 1103},      {180, 1103},
              {2000, 2111},       {100103, 100103}, {100104, 155119}, {3210101, 3210101},
              {3210102, 4456321}, // 2111 squared: 101 squared and 1103 squared are too small
          };
  for (const auto &c : cases) {
    EXPECT_EQ(prime(c.n), c.expected) << c.n;
  }
  EXPECT_EQ(prime(int64_t{3210101} * 3210101 + 1), int64_t{3210101} * 3210101);
}

TEST_F(HashFileTest, EntersTestsAndFindsRecords)
{
  HashTable *t = htopen(path("t").c_str(), 0, 4, 6, 180);
  ASSERT_NE(t, nullptr);
  Record a("00e9", "e9");
  Record b("00c0", "c0");
  const int32_t slot_a = htsearch(t, a.bytes, HT_ENTER);
  EXPECT_GT(slot_a, 0);
  EXPECT_GT(htsearch(t, b.bytes, HT_ENTER), 0);

  Record probe("00e9", "??");
  EXPECT_EQ(htsearch(t, probe.bytes, HT_TEST), slot_a);
  EXPECT_EQ(htsearch(t, probe.bytes, HT_FIND), slot_a);
  EXPECT_EQ(probe.payload(), "e9");

  Record absent("0154", "??");
  EXPECT_EQ(htsearch(t, absent.bytes, HT_TEST), 0);
  EXPECT_EQ(htsearch(t, absent.bytes, HT_FIND), 0);

  int32_t slot = slot_a - 1;
  char by_slot[8] = {};
  std::memcpy(by_slot, &slot, sizeof slot);
  EXPECT_EQ(htsearch(t, by_slot, HT_READ_SLOT), slot_a);
  EXPECT_EQ(std::string(by_slot, 6), "00e9e9");
  slot = 1103;
  std::memcpy(by_slot, &slot, sizeof slot);
  EXPECT_EQ(htsearch(t, by_slot, HT_READ_SLOT), -1);

  EXPECT_EQ(htclose(t), 0);
  EXPECT_FALSE(fs::exists(path("t"))) << "a table not kept removes its file";
}

TEST_F(HashFileTest, ExistingKeyIsKeptReplacedOrFoundByFlags)
{
  HashTable *plain = htopen(path("plain").c_str(), 0, 4, 6, 10);
  HashTable *replacing = htopen(path("replacing").c_str(), HT_REPLACE, 4, 6, 10);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(replacing, nullptr);
  for (HashTable *t : {plain, replacing}) {
    Record first("abcd", "11");
    ASSERT_GT(htsearch(t, first.bytes, HT_ENTER), 0);
  }
  Record second("abcd", "22");
  EXPECT_EQ(htsearch(plain, second.bytes, HT_ENTER), 0);
  EXPECT_GT(htsearch(replacing, second.bytes, HT_ENTER), 0);

  Record probe("abcd", "??");
  ASSERT_GT(htsearch(plain, probe.bytes, HT_FIND), 0);
  EXPECT_EQ(probe.payload(), "11");
  ASSERT_GT(htsearch(replacing, probe.bytes, HT_FIND), 0);
  EXPECT_EQ(probe.payload(), "22");

  Record find_or_enter("abcd", "33");
  EXPECT_EQ(htsearch(plain, find_or_enter.bytes, HT_FIND_OR_ENTER), 0);
  EXPECT_EQ(find_or_enter.payload(), "11") << "the stored record is copied out";
  Record fresh("wxyz", "44");
  EXPECT_GT(htsearch(plain, fresh.bytes, HT_FIND_OR_ENTER), 0);
  EXPECT_GT(htsearch(plain, fresh.bytes, HT_TEST), 0);
  htclose(plain);
  htclose(replacing);
}

TEST_F(HashFileTest, DuplicatesComeBackInSlotOrder)
{
  HashTable *t = htopen(path("dups").c_str(), HT_DUPLICATES, 4, 6, 10);
  ASSERT_NE(t, nullptr);
  // "kkk\xD0" hashes as "kkkk" does (0xD0 = 'k' + 101 slots), so its record
  // lands between the first and the second record of the chain.
  std::vector<int32_t> slots;
  for (const char *payload : {"p1", "p2", "p3"}) {
    Record r("kkkk", payload);
    slots.push_back(htsearch(t, r.bytes, HT_ENTER));
    ASSERT_GT(slots.back(), 0);
    if (slots.size() == 1) {
      Record other("kkk\xD0", "zz");
      ASSERT_EQ(htsearch(t, other.bytes, HT_ENTER), slots[0] + 1);
    }
  }
  EXPECT_EQ(slots[1], slots[0] + 2);

  Record probe("kkkk", "??");
  EXPECT_EQ(htsearch(t, probe.bytes, HT_FIND), slots[0]);
  EXPECT_EQ(probe.payload(), "p1");
  EXPECT_EQ(htsearch(t, probe.bytes, HT_NEXT_DUPLICATE), slots[2]);
  EXPECT_EQ(probe.payload(), "p2");
  EXPECT_EQ(htsearch(t, probe.bytes, HT_NEXT_DUPLICATE), 0) << "the last of the chain";
  EXPECT_EQ(probe.payload(), "p3");
  EXPECT_EQ(htsearch(t, probe.bytes, HT_NEXT_DUPLICATE), -2);
  htclose(t);
}

TEST_F(HashFileTest, FullTableRefusesFurtherKeys)
{
  HashTable *t = htopen(path("full").c_str(), 0, 4, 6, 0); // 101 slots
  ASSERT_NE(t, nullptr);
  char key[8];
  for (int i = 0; i < 101; ++i) {
    std::snprintf(key, sizeof key, "%04d%02d", i, i % 100);
    ASSERT_GT(htsearch(t, key, HT_ENTER), 0) << i;
  }
  std::snprintf(key, sizeof key, "x%03dzz", 1);
  EXPECT_EQ(htsearch(t, key, HT_ENTER), -1);
  EXPECT_EQ(htsearch(t, key, HT_FIND), -1);
  htclose(t);
}

TEST_F(HashFileTest, KeptFileHasTheHeaderLayoutAndOwnerOnlyAccess)
{
  const std::string file = path("kept");
  HashTable *t = htopen(file.c_str(), HT_KEEP | HT_DUPLICATES, 4, 6, 180);
  ASSERT_NE(t, nullptr);
  Record r("00e9", "e9");
  ASSERT_GT(htsearch(t, r.bytes, HT_ENTER), 0);
  ASSERT_EQ(htclose(t), 0);

  struct stat st {
  };
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::vector<unsigned char> bytes = read_file(file);
  ASSERT_GE(bytes.size(), static_cast<size_t>(HT_HEADER_SIZE));
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data())), file);
  EXPECT_EQ(get_le32(bytes, 128), HT_KEEP | HT_DUPLICATES);
  EXPECT_EQ(get_le32(bytes, 136), 7);    // cached pages
  EXPECT_EQ(get_le32(bytes, 144), 4);    // key length
  EXPECT_EQ(get_le32(bytes, 148), 6);    // record length
  EXPECT_EQ(get_le32(bytes, 152), 170);  // records per 1024-byte page
  EXPECT_EQ(get_le32(bytes, 156), 7);    // pages
  EXPECT_EQ(get_le32(bytes, 160), 1103); // slots
  EXPECT_EQ(bytes.size(), static_cast<size_t>(HT_HEADER_SIZE + 7 * 170 * 7))
      << "every page is written, each with its records and one flag byte per slot";
}

TEST_F(HashFileTest, ReopensAKeptTableOnlyWhenItsHeaderNamesThePath)
{
  const std::string file = path("kept");
  HashTable *t = htopen(file.c_str(), HT_KEEP, 4, 6, 180);
  ASSERT_NE(t, nullptr);
  Record r("00e9", "e9");
  ASSERT_GT(htsearch(t, r.bytes, HT_ENTER), 0);
  htclose(t);

  t = htopen(file.c_str(), HT_OPEN_EXISTING | HT_KEEP, 4, 6, 180);
  ASSERT_NE(t, nullptr);
  Record probe("00e9", "??");
  EXPECT_GT(htsearch(t, probe.bytes, HT_FIND), 0);
  EXPECT_EQ(probe.payload(), "e9");
  htclose(t);

  const std::string moved = path("moved");
  fs::rename(file, moved);
  t = htopen(moved.c_str(), HT_OPEN_EXISTING | HT_KEEP, 4, 6, 180);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(htsearch(t, probe.bytes, HT_TEST), 0) << "a header naming another path starts anew";
  htclose(t);
}

TEST_F(HashFileTest, DamagedHeaderOrShortFileStartsAnew)
{
  const std::string file = path("damaged");
  HashTable *t = htopen(file.c_str(), HT_KEEP, 4, 6, 180);
  ASSERT_NE(t, nullptr);
  Record r("00e9", "e9");
  ASSERT_GT(htsearch(t, r.bytes, HT_ENTER), 0);
  htclose(t);
  const std::vector<unsigned char> good = read_file(file);

  const auto with_word = [&](size_t offset, int32_t value) {
    std::vector<unsigned char> bytes = good;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  const std::vector<std::vector<unsigned char>> damaged = {
      with_word(160, 0x7fffffff),                                    // slots beyond the file
      with_word(148, 0x7fffffff),                                    // record length
      with_word(152, 0),                                             // records per page
      with_word(136, 1000),                                          // cached pages
      with_word(144, 9),                                             // key longer than record
      std::vector<unsigned char>(good.begin(), good.begin() + 2000), // pages cut off
      std::vector<unsigned char>(good.begin(), good.begin() + 100),  // header cut off
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char *>(damaged[i].data()),
                static_cast<std::streamsize>(damaged[i].size()));
    }
    t = htopen(file.c_str(), HT_OPEN_EXISTING, 4, 6, 180);
    ASSERT_NE(t, nullptr) << i;
    Record probe("00e9", "??");
    EXPECT_EQ(htsearch(t, probe.bytes, HT_FIND), 0) << i;
    EXPECT_GT(htsearch(t, probe.bytes, HT_ENTER), 0) << i;
    htclose(t); // not kept: removes the file
  }
}

// A kept table of other lengths at the path (a stale table, or one another
// user planted): its header is consistent, but its records would not fit
// the caller's buffers.
TEST_F(HashFileTest, KeptTableOfOtherLengthsStartsAnew)
{
  const std::string file = path("other_lengths");
  const struct {
    int32_t key_length, record_length;
  } kept[] = {{4, 64}, {6, 6}, {2, 6}};
  for (const auto &k : kept) {
    HashTable *t = htopen(file.c_str(), HT_KEEP, k.key_length, k.record_length, 180);
    ASSERT_NE(t, nullptr);
    std::vector<char> wide(static_cast<size_t>(k.record_length), 'w');
    std::memcpy(wide.data(), "00e9", 4);
    ASSERT_GT(htsearch(t, wide.data(), HT_ENTER), 0);
    htclose(t);

    t = htopen(file.c_str(), HT_OPEN_EXISTING | HT_KEEP, 4, 6, 180);
    ASSERT_NE(t, nullptr);
    std::vector<char> probe(6, '?'); // exactly the caller's record on the heap
    std::memcpy(probe.data(), "00e9", 4);
    EXPECT_EQ(htsearch(t, probe.data(), HT_FIND), 0) << k.key_length << "/" << k.record_length;
    EXPECT_GT(htsearch(t, probe.data(), HT_ENTER), 0);
    htclose(t);
    const std::vector<unsigned char> bytes = read_file(file);
    ASSERT_GE(bytes.size(), static_cast<size_t>(HT_HEADER_SIZE));
    EXPECT_EQ(get_le32(bytes, 144), 4);
    EXPECT_EQ(get_le32(bytes, 148), 6) << "the table was written anew with the caller's lengths";
  }
}

TEST_F(HashFileTest, PagesLeavingASmallCacheComeBackIntact)
{
  const int64_t previous = htlimit(2, 64); // 2 cached pages of 64 bytes
  EXPECT_EQ(previous, 31 * 1024);
  HashTable *t = htopen(path("small").c_str(), HT_DUPLICATES, 4, 6, 500);
  htlimit(31, 1024);
  ASSERT_NE(t, nullptr);

  char record[8];
  for (int i = 0; i < 400; ++i) {
    std::snprintf(record, sizeof record, "%04d%02d", i, i % 100);
    ASSERT_GT(htsearch(t, record, HT_ENTER), 0) << i;
  }
  Record dup("0007", "xx");
  ASSERT_GT(htsearch(t, dup.bytes, HT_ENTER), 0);
  for (int i = 0; i < 400; ++i) {
    std::snprintf(record, sizeof record, "%04d??", i);
    ASSERT_GT(htsearch(t, record, HT_FIND), 0) << i;
    const std::string expected = std::to_string(100 + i % 100).substr(1);
    EXPECT_EQ(std::string(record + 4, 2), expected) << i;
  }
  Record probe("0007", "??");
  ASSERT_GT(htsearch(t, probe.bytes, HT_FIND), 0);
  htsearch(t, probe.bytes, HT_NEXT_DUPLICATE);
  EXPECT_EQ(probe.payload(), "xx");
  Record absent("9999", "??");
  EXPECT_EQ(htsearch(t, absent.bytes, HT_FIND), 0) << "slots of untouched pages read back empty";
  htclose(t);
}

TEST_F(HashFileTest, RefusesUnusableArguments)
{
  EXPECT_EQ(htopen(nullptr, 0, 4, 6, 10), nullptr);
  EXPECT_EQ(htopen(path("a").c_str(), 0, 0, 6, 10), nullptr);
  EXPECT_EQ(htopen(path("b").c_str(), 0, 7, 6, 10), nullptr);
  EXPECT_EQ(htopen((folder_ + "/" + std::string(130, 'x')).c_str(), 0, 4, 6, 10), nullptr);
  EXPECT_EQ(htopen(path("missing").c_str(), HT_OPEN_EXISTING, 4, 6, 10), nullptr);
  EXPECT_EQ(htopen((folder_ + "/no/such/folder").c_str(), 0, 4, 6, 10), nullptr);
}

} // namespace
