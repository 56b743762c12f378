#include "kora_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace match_key_test
{

class MatchKey : public KoraTest
{
protected:
  void SetUp() override
  {
    KoraTest::SetUp();
    ASSERT_EQ(compile(write("k.stn", "FIELD HN 5 HOUSE\nFIELD SN 8 NAME\nFIELD ZN 3 ZONE\n")),
              KORA_OK);
  }
};

TEST_F(MatchKey, ValuesAreCutToTheirFieldAndCopiedAsOneText)
{
  ASSERT_EQ(KORA_mkSet(mk_, "K", "hn", "1234567"), KORA_OK);
  ASSERT_EQ(KORA_mkSet(mk_, "k", "SN", "OAK"), KORA_OK);
  EXPECT_EQ(get("k", "HN"), "12345");
  char copy[17];
  ASSERT_EQ(KORA_mkCopy(mk_, "k", copy), KORA_OK);
  EXPECT_STREQ(copy, "12345OAK        ");
  ASSERT_EQ(KORA_mkClear(mk_, "k"), KORA_OK);
  EXPECT_EQ(get("k", "SN"), "");
  ASSERT_EQ(KORA_mkCopyFromString(mk_, "k", copy), KORA_OK);
  EXPECT_EQ(get("k", "HN"), "12345");
  EXPECT_EQ(get("k", "SN"), "OAK");
  // A short text leaves the later fields empty.
  ASSERT_EQ(KORA_mkCopyFromString(mk_, "k", "9"), KORA_OK);
  EXPECT_EQ(get("k", "HN"), "9");
  EXPECT_EQ(get("k", "SN"), "");
  char small[3];
  ASSERT_EQ(KORA_mkSet(mk_, "k", "SN", "MAPLE"), KORA_OK);
  ASSERT_EQ(KORA_mkGetBuf(mk_, "k", "SN", small, sizeof small), KORA_OK);
  EXPECT_STREQ(small, "MA");
}

TEST_F(MatchKey, FieldDefinitionsInOrder)
{
  int16_t count = 0;
  ASSERT_EQ(KORA_mkGetNumFields(mk_, "k", &count), KORA_OK);
  ASSERT_EQ(count, 3);
  char name[KORA_MAX_NAME + 1];
  int16_t role = 0;
  int16_t offset = 0;
  int16_t length = 0;
  ASSERT_EQ(KORA_mkGetFieldDef(mk_, "k", 3, name, &role, &offset, &length), KORA_OK);
  EXPECT_STREQ(name, "ZN");
  EXPECT_EQ(offset, 13);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(KORA_mkGetFieldDef(mk_, "k", 0, name, &role, &offset, &length), KORA_ERR_ARGUMENT);
  EXPECT_EQ(KORA_mkGetFieldDef(mk_, "k", 4, name, &role, &offset, &length), KORA_ERR_ARGUMENT);
}

TEST_F(MatchKey, UnknownKeysAndFieldsAreRefused)
{
  char buffer[16];
  EXPECT_EQ(KORA_mkSet(mk_, "k", "XX", "1"), KORA_ERR_UNKNOWN_FIELD);
  EXPECT_EQ(KORA_mkGet(mk_, "other", "HN", buffer), KORA_ERR_UNKNOWN_KEY);
  EXPECT_EQ(KORA_mkSet(mk_, "k", "HN", nullptr), KORA_ERR_ARGUMENT);
  ASSERT_EQ(KORA_mkFree(mk_, "k"), KORA_OK);
  EXPECT_EQ(KORA_mkGet(mk_, "k", "HN", buffer), KORA_ERR_UNKNOWN_KEY);
  // The standardiser of a forgotten key fails rather than reach it.
  char tokens[256];
  char classes[256];
  int16_t flag = 1;
  EXPECT_EQ(KORA_asProcStan(stan_, "1 OAK", tokens, classes, &flag, ""), KORA_ERR_UNKNOWN_KEY);
}

TEST_F(MatchKey, RuleFilesAndBlocksGoThroughTheCallersCallbacks)
{
  struct Calls {
    int allocations = 0;
    int frees = 0;
    int opens = 0;
    int closes = 0;
  } calls;
  KORA_LibSetClientData(lib_, &calls);
  KORA_cbSet(lib_, KORA_CB_ALLOC,
             reinterpret_cast<KORA_CALLBACK>(+[](KORA_LIB *lib, uint32_t size) {
               ++static_cast<Calls *>(KORA_LibGetClientData(lib))->allocations;
               return std::calloc(1, size);
             }));
  KORA_cbSet(lib_, KORA_CB_FREE, reinterpret_cast<KORA_CALLBACK>(+[](KORA_LIB *lib, void *block) {
               ++static_cast<Calls *>(KORA_LibGetClientData(lib))->frees;
               std::free(block);
             }));
  // The open callback serves its own text: names are the caller's to resolve.
  KORA_cbSet(lib_, KORA_CB_OPEN,
             reinterpret_cast<KORA_CALLBACK>(+[](KORA_LIB *lib, const char *name, const char *) {
               ++static_cast<Calls *>(KORA_LibGetClientData(lib))->opens;
               return std::strcmp(name, "cb.stn") == 0
                          ? static_cast<void *>(
                                fmemopen(const_cast<char *>("FIELD SN 8 NAME\n"), 16, "r"))
                          : nullptr;
             }));
  KORA_cbSet(lib_, KORA_CB_CLOSE, reinterpret_cast<KORA_CALLBACK>(+[](KORA_LIB *lib, void *file) {
               ++static_cast<Calls *>(KORA_LibGetClientData(lib))->closes;
               return static_cast<int32_t>(std::fclose(static_cast<FILE *>(file)));
             }));
  KORA_MK *keys = nullptr;
  ASSERT_EQ(KORA_mkInit(lib_, &keys), KORA_OK);
  KORA_STAN *stan = nullptr;
  EXPECT_EQ(KORA_asStanComp("none.stn", &stan, keys, nullptr), KORA_ERR_OPEN);
  ASSERT_EQ(KORA_asStanComp("cb.stn", &stan, keys, nullptr), KORA_OK);
  ASSERT_EQ(KORA_mkSet(keys, "cb", "SN", "ELM"), KORA_OK);
  KORA_asCloseStan(stan);
  KORA_mkClose(keys);
  EXPECT_EQ(calls.opens, 2);
  EXPECT_EQ(calls.closes, 1);
  EXPECT_GE(calls.allocations, 2);
  EXPECT_EQ(calls.allocations, calls.frees);
  // The fixture's own handles were made without the callbacks.
  KORA_cbSet(lib_, KORA_CB_ALLOC, nullptr);
  KORA_cbSet(lib_, KORA_CB_FREE, nullptr);
  KORA_LibSetClientData(lib_, nullptr);
}

} // namespace match_key_test
