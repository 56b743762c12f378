#include "korageo_database.h"

#include "korageo_matchpref.h"
#include "korageo_mkey.h"
#include "korageo_routines.h"
#include "le_status.h"
#include "le_text.h"
#include "vlm_build_paths.h"

#include <algorithm>

namespace table_generator_test
{

using korageo_database::column;

std::string geocode_folder()
{
  return std::string(vlm_build::source_dir) + "/ssa/location/Locators/KORALocator/geocode";
}

void *open_in_geocode_folder(KORA_LIB *, const char *name, const char *mode)
{
  return fopen_with_search_path(name, mode, geocode_folder().c_str());
}

// Street segments in a table made through the worker, and the table
// generator configured over them.
class TableGenerator : public korageo_database::LocatorDatabase
{
protected:
  void SetUp() override
  {
    LocatorDatabase::SetUp();
    env_ = environment();
    ASSERT_NE(env_, nullptr);
    env_->vtbl->table_delete(env_, "KG_SEGMENTS");
    VL_COLUMN_DEF columns[] = {
        column("OBJECTID", VL_INT32_TYPE),    column("FL", VL_INT32_TYPE),
        column("TL", VL_INT32_TYPE),          column("FR", VL_INT32_TYPE),
        column("TR", VL_INT32_TYPE),          column("PREDIR", VL_STRING_TYPE, 2),
        column("STNAME", VL_STRING_TYPE, 40), column("STTYPE", VL_STRING_TYPE, 4)};
    ASSERT_EQ(env_->vtbl->table_create(env_, "KG_SEGMENTS", 8, columns), 0);
    IQueryEngine *loader = nullptr;
    ASSERT_EQ(env_->vtbl->return_query_engine(env_, 0, nullptr, &loader), 0);
    std::vector<std::string> names = {"OBJECTID", "FL",     "TL",     "FR",
                                      "TR",       "PREDIR", "STNAME", "STTYPE"};
    std::vector<char *> name_list;
    for (std::string &name : names)
      name_list.push_back(name.data());
    char table[] = "KG_SEGMENTS";
    char *tables[] = {table};
    ASSERT_EQ(loader->vtbl->init(loader, instance_, 1, tables, 8, name_list.data(), 0, nullptr), 0);
    ASSERT_EQ(loader->vtbl->insert(loader), 0);
    struct Row {
      int32_t id, fl, tl, fr, tr;
      const char *predir, *name, *type;
    } rows[] = {{1, 101, 199, 100, 198, "N", "MAIN", "ST"},
                {2, 201, 299, 200, 298, "", "  oak", "AVE"},
                {3, 1, 99, 2, 98, "", "MAIN", "RD"}};
    for (const Row &row : rows) {
      const int32_t numbers[] = {row.id, row.fl, row.tl, row.fr, row.tr};
      for (int16_t i = 0; i < 5; ++i)
        ASSERT_EQ(loader->vtbl->set_value(loader, i, &numbers[i]), 0);
      ASSERT_EQ(loader->vtbl->set_value(loader, 5, row.predir), 0);
      ASSERT_EQ(loader->vtbl->set_value(loader, 6, row.name), 0);
      ASSERT_EQ(loader->vtbl->set_value(loader, 7, row.type), 0);
      ASSERT_EQ(loader->vtbl->execute(loader), 0);
    }
    ASSERT_EQ(loader->vtbl->close(loader), 0);
    loader->vtbl->release(loader);

    ASSERT_NE(KORA_LibInit(&library_), 0);
    KORA_cbSet(library_, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_in_geocode_folder));
    LE_get_master_lock();
    const int32_t key_status = MKey_init(library_, &key_, "us_addr.stn");
    const int32_t stan_status = Stan_init(library_, &stan_, &key_, "us_addr.stn");
    LE_release_master_lock();
    ASSERT_EQ(key_status, 0);
    ASSERT_EQ(stan_status, 0);
  }
  void TearDown() override
  {
    if (generator_ != nullptr)
      generator_->vtbl->release(generator_);
    Stan_close(&stan_);
    MKey_close(&key_, 1);
    KORA_LibFree(library_);
    if (env_ != nullptr)
      env_->vtbl->table_delete(env_, "KG_SEGMENTS");
    LocatorDatabase::TearDown();
  }
  int32_t make_generator(const char *where)
  {
    char clsid[64];
    CO_convert_guid_to_string(clsid, &CLSID_VlmDBEnv);
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"DBEnv.CLSID", clsid},
        {"DBEnv.Library", KORAGEO_LIBRARY_NAME},
        {"GeocodePath", geocode_folder()},
        {"FileMAT", "us_addr.mat"},
        {"RD.Table", "S,\"Street segments\""},
        {"RD.VAL.S", "KG_SEGMENTS"},
        {"RD.Query", "Q"},
        {"RD.Q.Where", where},
    };
    for (const char *name : {"OBJECTID", "FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE"}) {
      pairs.emplace_back("RD.S.Column", std::string(name) + ",text,,TRUE");
      pairs.emplace_back(std::string("RD.VAL.S.") + name, name);
    }
    for (const char *field : {"FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE"})
      pairs.emplace_back("RD.Q.MF", std::string(field) + ",S." + field);
    pairs.emplace_back("RD.Q.MF", "ID,S.OBJECTID");
    EXPECT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_TableACG, &IID_IACG,
                                          reinterpret_cast<void **>(&generator_)),
              0);
    int32_t count = 0;
    LE_PROPERTY **list = properties(pairs, count);
    return generator_->vtbl->init(generator_, instance_, count, list);
  }
  std::vector<std::string> find(const char *address)
  {
    EXPECT_EQ(Stan_standardize(stan_, &key_, address), 0);
    MatchPref preferences{};
    std::vector<std::string> texts;
    EXPECT_EQ(generator_->vtbl->find(generator_, 0, &key_, &preferences), 0);
    char *text = nullptr;
    while (generator_->vtbl->get_next_candidate(generator_, &text) == 0)
      texts.emplace_back(text);
    EXPECT_EQ(generator_->vtbl->get_next_candidate(generator_, &text), -4);
    return texts;
  }

  IDBEnv *env_ = nullptr;
  IACG *generator_ = nullptr;
  KORA_LIB *library_ = nullptr;
  MKey key_{};
  KORA_STAN *stan_ = nullptr;
};

TEST_F(TableGenerator, FindsTheSegmentsOfAStreetAsCandidateTexts)
{
  // The key's name is compared through a bound parameter.
  ASSERT_EQ(make_generator("$S.STNAME = '%SN%'"), 0) << last_error().second;
  int16_t length = 0;
  ASSERT_EQ(generator_->vtbl->return_candidate_len(generator_, 0, &length), 0);
  EXPECT_EQ(length, 88 + 10 + 12 + 1);
  std::vector<std::string> texts = find("123 N MAIN ST");
  std::sort(texts.begin(), texts.end());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].substr(0, 42), "101       199       100       198       N ");
  EXPECT_EQ(texts[1].substr(42, 4), "MAIN");
  EXPECT_EQ(texts[0].substr(82, 4), "RD  ");
  int32_t id = 0;
  int32_t at_end = 0;
  // Without a mapped shape the candidate names none.
  EXPECT_EQ(generator_->vtbl->get_candidate_parameters(generator_, texts[0].c_str(), nullptr, &id,
                                                       &at_end),
            -1);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(generator_->vtbl->free_candidates(generator_), 0);
  EXPECT_TRUE(find("5 MAPLE AVE").empty());
}

TEST_F(TableGenerator, StoredTextEntersTrimmedInCapitals)
{
  ASSERT_EQ(make_generator("$S.STTYPE = '%ST%'"), 0) << last_error().second;
  const std::vector<std::string> texts = find("250 OAK AVE");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].substr(42, 4), "OAK ");
}

TEST_F(TableGenerator, SpellingSensitivitySetsTheProximityThreshold)
{
  ASSERT_EQ(make_generator("$S.STTYPE = '%ST%'"), 0) << last_error().second;
  // ABCDEF and XBCDEF score 800: apart below a threshold of 900, alike at 450.
  for (const auto &[sensitivity, apart] :
       std::vector<std::pair<const char *, int32_t>>{{"100", 1}, {"0", 0}, {"", 0}}) {
    SCOPED_TRACE(sensitivity);
    int32_t count = 0;
    LE_PROPERTY **list = properties({{"SpellingSensitivity", sensitivity}}, count);
    ASSERT_EQ(generator_->vtbl->update_properties(generator_, instance_, count, list), 0);
    EXPECT_EQ(strprox("ABCDEF", "XBCDEF"), apart);
  }
  // Nothing searched yet: the reverse list is at its end.
  IReverseACG *reverse = nullptr;
  ASSERT_EQ(generator_->vtbl->query_interface(generator_, &IID_IReverseACG,
                                              reinterpret_cast<void **>(&reverse)),
            0);
  char *text = nullptr;
  int32_t id = 0;
  LE_SHAPE *shape = reinterpret_cast<LE_SHAPE *>(&id);
  EXPECT_EQ(reverse->vtbl->reverse_next(reverse, &text, shape, &id), -4);
  EXPECT_EQ(reverse->vtbl->reverse_next(reverse, nullptr, shape, &id), -65);
  reverse->vtbl->release(reverse);
}

} // namespace table_generator_test
