#include "container/metafile.h"
#include "dictionaries/dict_reference.h"
#include "dictionaries/plain_dict.h"
#include "dictionaries/zone_dict.h"
#include "status/qran_status.h"
#include "street_writer.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace qran_test;

int32_t RaisedExtended(const std::function<void()> &operation)
{
  try {
    operation();
  } catch (const CQranX &raised) {
    return raised.extended;
  }
  return 0;
}

class QranDictionaries : public ::testing::Test
{
protected:
  std::unique_ptr<CQRANGenericFile> FileOf(const char *name, int8_t type, const Bytes &bytes)
  {
    const std::string path = folder_.file(std::string(name) + std::to_string(++files_) + ".qran");
    EXPECT_TRUE(ContainerWriter().AddInternal(type, name, bytes).Write(path));
    containers_.push_back(std::make_unique<CQRANGenMetafile>(nullptr, path));
    return containers_.back()->GetFile(name, type, kPlainStyle, true);
  }

  CQRANDict ZoneDict(const std::vector<std::string> &names, size_t block_limit = 4096)
  {
    std::vector<std::vector<ZoneKeyEntry>> letters(95);
    for (const std::string &name : names) {
      std::vector<std::string> one{name};
      auto entries = ZoneEntriesOf(one);
      auto &letter = letters[static_cast<size_t>(name[0] - 0x20)];
      auto found = std::find_if(letter.begin(), letter.end(),
                                [&](const ZoneKeyEntry &e) { return e.head == entries[0].head; });
      if (found == letter.end())
        letter.push_back(entries[0]);
      else
        found->names.push_back(name);
    }
    return CQRANDict(FileOf("ZoneDict", 8, ZoneDictFile(letters, block_limit)));
  }

  VlmTempFolder folder_{"qran-dictionaries"};
  std::vector<std::unique_ptr<CQRANGenMetafile>> containers_;
  int files_ = 0;
};

TEST(QranDictReference, VersionOneRoundTrip)
{
  const int32_t reference = MakeDictReference(45, 1234, 300);
  const int32_t v1 = ConvertRefToRefV1(reference);
  EXPECT_EQ(v1 & 0x7F, 45);
  EXPECT_EQ(v1 >> 8 & 0x1FFF, 1234);
  EXPECT_EQ(ConvertRefV1ToRef(v1), reference);
  EXPECT_EQ(ReferenceNameIndex(ConvertRefV1ToRef(v1)), 300u);
  EXPECT_EQ(ConvertRefToRefV1(-1), -1);
  EXPECT_EQ(ConvertRefV1ToRef(-1), -1);
}

TEST_F(QranDictionaries, ZoneLookups)
{
  CQRANDict dict = ZoneDict({"MAIN", "MAINE", "MADISON", "SALEM", "SPRINGFIELD"});
  struct Case {
    const char *name;
    bool found;
  } cases[] = {{"MAIN", true}, {"maine", true}, {"Madison", true}, {"MAYNE", false},
               {"SALEM", true}, {"SALEMS", false}};
  for (const Case &c : cases) {
    const int32_t reference = dict.Find(c.name);
    if (!c.found) {
      EXPECT_EQ(reference, -1) << c.name;
      continue;
    }
    ASSERT_NE(reference, -1) << c.name;
    EXPECT_EQ(ReferenceLetter(reference), static_cast<uint32_t>(std::toupper(c.name[0]) - 0x20));
    std::string upper = c.name;
    for (char &ch : upper)
      ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_STREQ(dict.GetNameByRef(reference), upper.c_str());
    EXPECT_STREQ(dict.GetNameByRefV1(dict.FindV1(c.name)), upper.c_str());
  }
  EXPECT_EQ(dict.Find(" x"), 0);
  EXPECT_EQ(dict.Find(""), 0);
  EXPECT_EQ(dict.Find("\x7F" "a"), 0);
  EXPECT_EQ(dict.Find("~x"), -1);
  EXPECT_EQ(dict.Find("`x"), -1);
  // The same name in another case answers from the last lookup.
  const int32_t first = dict.Find("Salem");
  EXPECT_EQ(dict.Find("sALEM"), first);
  EXPECT_STREQ(dict.GetNameByRef(0), "");
  EXPECT_STREQ(dict.GetNameByRef(MakeDictReference(first & 0x3F, 40, 0)), "");
  EXPECT_STREQ(dict.GetNameByRef(MakeDictReference(first & 0x3F, 0, 40)), "");
}

TEST_F(QranDictionaries, ZoneLikenessSearches)
{
  CQRANDict dict = ZoneDict({"MAIN", "MAINE", "MADISON"});
  int32_t coefficient = -5;
  const int32_t like = dict.FindThroughAll("MADISEN", coefficient);
  EXPECT_STREQ(dict.GetNameByRef(like), "MADISON");
  EXPECT_GT(coefficient, 0);
  EXPECT_EQ(dict.FindThroughAll("QQQQ", coefficient), 8191);
  EXPECT_EQ(coefficient, 0);
  EXPECT_EQ(dict.FindThroughAllV1("QQQQ", coefficient), 8191);
  EXPECT_EQ(dict.FindThroughAll(" x", coefficient), 0);

  const int32_t same_key = dict.FindSoundexComp("MAINE", coefficient);
  EXPECT_STREQ(dict.GetNameByRef(same_key), "MAINE");
  EXPECT_EQ(coefficient, 85);
  EXPECT_EQ(dict.FindSoundexComp("SALEM", coefficient), -1);
}

TEST_F(QranDictionaries, ZoneDictionaryLargerThanOneBuffer)
{
  // About 90000 bytes in many blocks: the last names are found too.
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i)
    names.push_back("TOWN" + std::to_string(i) + "VILLE-OF-THE-LONG-NAMES");
  CQRANDict dict = ZoneDict(names, 60000);
  for (const char *name : {"TOWN0VILLE-OF-THE-LONG-NAMES", "TOWN2999VILLE-OF-THE-LONG-NAMES"})
    EXPECT_STREQ(dict.GetNameByRef(dict.Find(name)), name);
}

TEST_F(QranDictionaries, ZoneDictionaryItemsOutsideTheirBlocks)
{
  Bytes bytes = ZoneDictFile({{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                              {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                              ZoneEntriesOf({"BERLIN"})});
  Bytes cut = bytes;
  cut.resize(cut.size() - 3);
  CQRANDict short_file(FileOf("ZoneDict", 8, cut));
  EXPECT_EQ(RaisedExtended([&] { short_file.Find("BERLIN"); }), 24);
  Bytes small_block = bytes;
  small_block[190] = 5; // the block ends inside the key head
  CQRANDict spanning(FileOf("ZoneDict", 8, small_block));
  EXPECT_EQ(RaisedExtended([&] { spanning.Find("BERLIN"); }), 24);
  CQRANDict whole(FileOf("ZoneDict", 8, bytes));
  EXPECT_STREQ(whole.GetNameByRef(whole.Find("berlin")), "BERLIN");
}

class QranStreetDict : public QranDictionaries
{
protected:
  std::unique_ptr<CQRANPlainDict> Dict(const std::vector<std::string> &names)
  {
    references_.clear();
    auto dict = std::make_unique<CQRANPlainDict>(
        FileOf("StreetDict", 7, StreetDictFile(names, &references_)));
    dict->Init();
    return dict;
  }
  std::vector<uint32_t> references_;
};

TEST_F(QranStreetDict, FindByPhoneticKey)
{
  // MAIN, MAYN and MEIN share their long key; MAINE's differs but lies in
  // the same bucket, behind them.
  auto dict = Dict({"MAIN", "MAYN", "MEIN", "MAINE", "MILL", "OAK", "ELM"});
  CNameMatches matches("MAIN");
  EXPECT_EQ(dict->Find("MAIN", matches), 3);
  ASSERT_EQ(matches.Entries().size(), 3u);
  ASSERT_NE(matches.Best(), CNameMatches::kNoBest);
  EXPECT_EQ(matches.Entries()[matches.Best()].name, "MAIN");
  EXPECT_EQ(matches.Entries()[matches.Best()].reference, references_[0]);
  // Found again, nothing is added twice.
  EXPECT_EQ(dict->Find("MAIN", matches), 0);

  CNameMatches none("ZED");
  EXPECT_EQ(dict->Find("ZED", none), 0); // a letter without entries
  EXPECT_EQ(dict->Find("", none), 0);
  // E's entries end where the next letter with entries (O) begins.
  CNameMatches elm("ELM");
  EXPECT_EQ(dict->Find("ELM", elm), 1);
}

TEST_F(QranStreetDict, CallbackDecidesMatches)
{
  auto dict = Dict({"MAIN", "MAINE", "MAYNE"});
  dict->SetComparisonFunc([](const char *name, const char *, void *data) {
    ++*static_cast<int *>(data);
    return std::string(name) == "MAYNE" ? 0 : 1;
  }, &files_);
  CNameMatches matches("MAIN");
  const int before = files_;
  EXPECT_EQ(dict->Find("MAIN", matches), 1);
  EXPECT_EQ(files_ - before, 3);
  EXPECT_EQ(matches.Entries()[0].name, "MAYNE");
}

TEST_F(QranStreetDict, FindExactAndNamesByReference)
{
  // Enough names of one key for the bisection.
  std::vector<std::string> names;
  for (const char *name : {"MAIN", "MAINE", "MAINES", "MANE", "MAYNE", "MAYN", "MAIN ST",
                           "MAINA", "MAINO", "MAINU", "MAINI", "MAINY", "MANN", "MANNE",
                           "MAINLAND", "MAINVIEW", "MAINSTREAM", "MANNING", "MANOR",
                           "MANHATTAN"})
    names.push_back(name);
  auto dict = Dict(names);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(dict->FindExact(names[i].c_str()), static_cast<int32_t>(references_[i]))
        << names[i];
    char buffer[80];
    dict->GetNameByRef(references_[i], buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), names[i]);
  }
  EXPECT_EQ(dict->FindExact("aMAIN"), -1);
  EXPECT_EQ(dict->FindExact("MAINEX"), -1);
  EXPECT_EQ(dict->FindExact("MAINEX"), -1);

  char buffer[8] = "x";
  dict->GetNameFromFile(16777215, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  dict->GetNameFromFile(references_[2], buffer, 4);
  EXPECT_STREQ(buffer, "MAI");
  EXPECT_EQ(RaisedExtended([&] { dict->GetNameFromFile(100000, buffer, 8); }), 24);

  // Through the cache while it is locked.
  ASSERT_TRUE(dict->LockCache());
  uint8_t three[3] = {static_cast<uint8_t>(references_[1]),
                      static_cast<uint8_t>(references_[1] >> 8), 0};
  char cached[80];
  dict->GetNameByRef(three, cached, sizeof cached);
  EXPECT_STREQ(cached, "MAINE");
  dict->GetNameByRef(three, cached, sizeof cached);
  EXPECT_STREQ(cached, "MAINE");
  dict->UnlockCache();
}

TEST_F(QranStreetDict, NamesAboveTheLongestAreRefused)
{
  auto dict = Dict({std::string("M") + std::string(90, 'A')});
  CNameMatches matches("MA");
  EXPECT_EQ(RaisedExtended([&] { dict->Find("MAAAA", matches); }), 24);
}

TEST_F(QranStreetDict, LastNameWithoutItsTerminator)
{
  // The file ends inside its last name (OAK's bucket comes last): the name
  // is read up to the end and nothing past it.
  Bytes bytes = StreetDictFile({"MAIN", "OAK"}, &references_);
  ASSERT_EQ(bytes.back(), 0);
  bytes.pop_back();
  CQRANPlainDict dict(FileOf("StreetDict", 7, bytes));
  dict.Init();
  CNameMatches matches("OAK");
  EXPECT_EQ(dict.Find("OAK", matches), 1);
  EXPECT_EQ(dict.FindExact("OAK"), static_cast<int32_t>(references_[1]));
}

TEST_F(QranStreetDict, HeadersThatDoNotFitTheFile)
{
  Bytes header(122, 0xFF);
  header[120] = 0x40; // an index of 0x40 bytes that the file lacks
  header[121] = 0;
  CQRANPlainDict dict(FileOf("StreetDict", 7, header));
  EXPECT_EQ(RaisedExtended([&] { dict.Init(); }), 24);
  CQRANPlainDict too_short(FileOf("StreetDict", 7, Bytes(50, 0)));
  EXPECT_EQ(RaisedExtended([&] { too_short.Init(); }), 24);
}

} // namespace
