#include "korageo_fixture.h"

#include "QranACG/qran_acg.h"
#include "QranACG/qran_paths.h"
#include "korageo_interfaces.h"
#include "korageo_mkey.h"
#include "korageo_routines.h"
#include "le_locate.h"
#include "le_locator.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"
#include "le_text.h"
#include "sample_database.h"
#include "vlm_connection.h"

#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace street_generator_test
{

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The match keys' fields the generator reads, in rule files of the test;
// the roles only matter to the standardiser, which the tests do not use.
const char *const kAddressKey = "FIELD HN 10 HOUSE\nFIELD PD 2 PREDIR\nFIELD SN 30 NAME\n"
                                "FIELD ST 4 TYPE\nFIELD SD 2 SUFDIR\nFIELD CT 20 UNITTYPE\n"
                                "FIELD ZP 10 UNITNUM\nFIELD SA 20 ZONE\n";
const char *const kIntersectionKey = "FIELD P1 2 PREDIR\nFIELD S1 30 NAME\nFIELD T1 4 TYPE\n"
                                     "FIELD D1 2 SUFDIR\nFIELD P2 2 PREDIR2\nFIELD S2 30 NAME2\n"
                                     "FIELD T2 4 TYPE2\nFIELD D2 2 SUFDIR2\nFIELD CT 20 UNITTYPE\n"
                                     "FIELD ZP 10 UNITNUM\nFIELD SA 20 ZONE\n";

std::string geocode_folder_of(const VlmTempFolder &home)
{
  return home.file("geocode");
}

void *open_in(KORA_LIB *, const char *name, const char *mode);
std::string g_rule_folder;
void *open_in(KORA_LIB *, const char *name, const char *mode)
{
  return fopen_with_search_path(name, mode, g_rule_folder.c_str());
}

// The file of the street library this program links.
std::string street_library_file()
{
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&QRANVersion), &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  return info.dli_fname;
}

// The sample street database in the home's geocode folder, the street
// library on the allow-list, and a match key whose fields are set
// directly.
class StreetGenerator : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    // Client shapes need a connection record, not a database.
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    namespace fs = std::filesystem;
    folder_ = geocode_folder_of(home_);
    fs::create_directory(folder_);
    std::ofstream(home_.file("etc/" VLS_LIBRARY_ALLOW_LIST), std::ios::app) << "libqranfind.so\n";
    fs::create_symlink(street_library_file(), home_.file("lib/libqranfind.so"));
    ASSERT_TRUE(
        qran_test::DatabaseContainer(qran_test::SampleDatabase()).Write(folder_ + "/sample.qran"));
    std::ofstream(folder_ + "/addr.stn") << kAddressKey;
    std::ofstream(folder_ + "/int.stn") << kIntersectionKey;
    g_rule_folder = folder_;
    ASSERT_NE(KORA_LibInit(&library_), 0);
    KORA_cbSet(library_, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_in));
    LE_get_master_lock();
    const int32_t status = MKey_init(library_, &key_, "addr.stn");
    const int32_t int_status = MKey_init(library_, &int_key_, "int.stn");
    // The standardisers define the keys' fields.
    const int32_t stan_status = Stan_init(library_, &stan_, &key_, "addr.stn");
    const int32_t int_stan_status = Stan_init(library_, &int_stan_, &int_key_, "int.stn");
    LE_release_master_lock();
    ASSERT_EQ(stan_status, 0);
    ASSERT_EQ(int_stan_status, 0);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(int_status, 0);
    unsetenv(KORAGEO_GEOCODE_FOLDERS_VARIABLE);
  }
  void TearDown() override
  {
    for (LE_SHAPE *shape : shapes_)
      LE_shape_free(shape);
    if (generator_ != nullptr)
      generator_->vtbl->release(generator_);
    for (auto &[count, list] : properties_)
      LE_free_property(count, list);
    Stan_close(&stan_);
    Stan_close(&int_stan_);
    MKey_close(&key_, 1);
    MKey_close(&int_key_, 1);
    KORA_LibFree(library_);
    unsetenv(KORAGEO_GEOCODE_FOLDERS_VARIABLE);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    EngineTest::TearDown();
  }
  LE_PROPERTY **properties(const Pairs &pairs, int32_t &count)
  {
    auto **list = static_cast<LE_PROPERTY **>(calloc(pairs.size() + 1, sizeof(LE_PROPERTY *)));
    count = 0;
    for (const auto &[name, value] : pairs) {
      EXPECT_EQ(LE_property_create(instance_, &list[count]), 0);
      LE_property_set_property(list[count], name.c_str());
      LE_property_set_value(list[count++], value.c_str());
    }
    properties_.emplace_back(count, list);
    return list;
  }
  int32_t make(const Pairs &pairs)
  {
    if (generator_ != nullptr)
      generator_->vtbl->release(generator_);
    generator_ = nullptr;
    EXPECT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_QranACG, &IID_IACG,
                                          reinterpret_cast<void **>(&generator_)),
              0);
    int32_t count = 0;
    LE_PROPERTY **list = properties(pairs, count);
    return generator_->vtbl->init(generator_, instance_, count, list);
  }
  Pairs sample()
  {
    return {{"Ref.File", "sample.qran"}, {"DefaultPath", folder_}};
  }
  void set_key(const Pairs &fields, MKey *key = nullptr)
  {
    key = key != nullptr ? key : &key_;
    MKey_reset(key);
    for (const auto &[field, value] : fields)
      ASSERT_EQ(MKey_set_field_value(key, field.c_str(), value.c_str()), 0) << field;
  }
  // A shape in the generator's coordinate reference, freed at the end.
  LE_SHAPE *reference_shape()
  {
    LE_COORDREF *coordref = nullptr;
    EXPECT_EQ(LE_coordref_create(instance_, &coordref), 0);
    int32_t type = 0, z = 0, m = 0;
    EXPECT_EQ(generator_->vtbl->get_shape_parameters(generator_, &type, coordref, &z, &m), 0);
    LE_SHAPE *shape = nullptr;
    EXPECT_EQ(LE_shape_create(instance_, coordref, &shape), 0);
    LE_coordref_free(coordref);
    shapes_.push_back(shape);
    return shape;
  }
  std::vector<std::string> candidates()
  {
    std::vector<std::string> texts;
    char *text = nullptr;
    while (generator_->vtbl->get_next_candidate(generator_, &text) == 0)
      texts.emplace_back(text);
    return texts;
  }

  VL_CONNECTION *connection_ = nullptr;
  std::string folder_;
  KORA_LIB *library_ = nullptr;
  MKey key_{};
  MKey int_key_{};
  KORA_STAN *stan_ = nullptr;
  KORA_STAN *int_stan_ = nullptr;
  IACG *generator_ = nullptr;
  std::vector<LE_SHAPE *> shapes_;
  std::vector<std::pair<int32_t, LE_PROPERTY **>> properties_;
};

TEST(StreetDatabasePaths, RelativeNamesGoUnderTheDefaultFolder)
{
  setenv("KG_STREETS", "/srv/streets", 1);
  struct Case {
    const char *file, *folder, *path;
    int32_t status;
  };
  const std::string long_name(250, 'x');
  for (const Case &c : {Case{"city.qran", "/data/geo", "/data/geo/city.qran", 0},
                        Case{"city.qran", "/data/geo/", "/data/geo/city.qran", 0},
                        Case{"/abs/city.qran", "/data/geo", "/abs/city.qran", 0},
                        Case{"city.qran", "", "city.qran", 0},
                        Case{"${KG_STREETS}/city.qran", "", "/srv/streets/city.qran", 0},
                        Case{long_name.c_str(), "/data/geo", "", -1}}) {
    SCOPED_TRACE(c.file);
    char path[256] = "";
    EXPECT_EQ(korageo::get_full_path(c.file, c.folder, path, sizeof path), c.status);
    if (c.status == 0)
      EXPECT_STREQ(path, c.path);
  }
  unsetenv("KG_STREETS");
}

TEST(ReverseCandidates, FieldsWithoutTerminatorsKeepTheirWidths)
{
  _QRANStreetChain chain;
  std::memset(&chain, 'X', sizeof chain);
  chain.left_from = 101;
  chain.left_to = 199;
  chain.right_from = 100;
  chain.right_to = 198;
  chain.left_zip = 12345;
  chain.right_zip = 678;
  chain.chain_id = 42;
  char text[korageo::kAddressCandidateLength];
  korageo::format_reverse_candidate(chain, text);
  const std::string candidate = text;
  ASSERT_EQ(candidate.size(), 200u);
  EXPECT_EQ(candidate.substr(0, 48), "         101         199         100         198");
  EXPECT_EQ(candidate.substr(60, 32), std::string(32, 'X'));
  EXPECT_EQ(candidate.substr(160, 24), "12345       00678       ");
  EXPECT_EQ(candidate.substr(184, 4), "XXXX");
  EXPECT_EQ(candidate.substr(188), "42          ");
}

TEST_F(StreetGenerator, InitReadsTheDatabaseAndDescribesItsCandidates)
{
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  if (files.rlim_cur > 64 && files.rlim_max > files.rlim_cur) {
    rlimit lowered = files;
    lowered.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  }
  ASSERT_EQ(make(sample()), 0) << last_error().first << " " << last_error().second;
  // Loading the street library raised the open-file limit to its ceiling.
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  EXPECT_EQ(files.rlim_cur, files.rlim_max);
  int16_t length = 0;
  EXPECT_EQ(generator_->vtbl->return_candidate_len(generator_, 0, &length), 0);
  EXPECT_EQ(length, 213);
  EXPECT_EQ(generator_->vtbl->return_candidate_len(generator_, 1, &length), 0);
  EXPECT_EQ(length, 332);
  EXPECT_EQ(generator_->vtbl->return_candidate_len(generator_, 1, nullptr), 1);
  LE_COORDREF *coordref = nullptr;
  ASSERT_EQ(LE_coordref_create(instance_, &coordref), 0);
  int32_t type = 0, z = 1, m = 1;
  EXPECT_EQ(generator_->vtbl->get_shape_parameters(generator_, &type, coordref, &z, &m), 0);
  int32_t id = 0;
  EXPECT_EQ(LE_coordref_get_id(coordref, &id), 0);
  EXPECT_EQ(id, 4267);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(m, 0);
  LE_coordref_free(coordref);
  EXPECT_EQ(generator_->vtbl->validate(generator_), 0);

  int32_t count = 0;
  LE_PROPERTY **same = properties(sample(), count);
  EXPECT_EQ(generator_->vtbl->reusable(generator_, instance_, count, same), 0);
  LE_PROPERTY **other = properties({{"Ref.File", folder_ + "/other.qran"}}, count);
  EXPECT_EQ(generator_->vtbl->reusable(generator_, instance_, count, other), -1);

  // The spelling threshold from the whole part of the sensitivity (the
  // process-wide one is set too, and put back to the library's first).
  struct Case {
    const char *sensitivity; // NULL: absent
    int32_t threshold;
  };
  for (const Case &c : {Case{"55.9", 450 + 55 * 450 / 100}, Case{"100", 900}, Case{nullptr, 450}}) {
    LE_PROPERTY **list = c.sensitivity != nullptr
                             ? properties({{"SpellingSensitivity", c.sensitivity}}, count)
                             : properties({}, count);
    EXPECT_EQ(generator_->vtbl->update_properties(generator_, instance_, count, list), 0);
    EXPECT_EQ(korageo::Component<korageo::QranACGClass>::from<0>(generator_)->threshold,
              c.threshold);
  }
  PROX_SetMaxCompareWeight(100);
}

TEST_F(StreetGenerator, FilesOutsideTheGeocodingFoldersAreNeverOpened)
{
  namespace fs = std::filesystem;
  const std::string elsewhere = home_.file("elsewhere");
  fs::create_directory(elsewhere);
  fs::copy_file(folder_ + "/sample.qran", elsewhere + "/sample.qran");
  struct Case {
    Pairs properties;
    std::string info;
  };
  for (const Case &c :
       {Case{{{"Ref.File", elsewhere + "/sample.qran"}}, elsewhere + "/sample.qran"},
        Case{{{"Ref.File", "../elsewhere/sample.qran"}, {"DefaultPath", folder_}},
             "../elsewhere/sample.qran"},
        Case{{{"Ref.File", "sample.qran"}, {"DefaultPath", elsewhere}}, "sample.qran"},
        Case{{{"Ref.File", "missing.qran"}, {"DefaultPath", folder_}}, "missing.qran"}}) {
    SCOPED_TRACE(c.info);
    EXPECT_EQ(make(c.properties), LE_QRANACG_CANNOT_LOAD_QRN_FILE);
    // The client reads the name as given, never the server's full path.
    EXPECT_EQ(last_error(), std::make_pair(LE_QRANACG_CANNOT_LOAD_QRN_FILE, c.info));
  }
  // A folder the setting lists is a geocoding folder.
  setenv(KORAGEO_GEOCODE_FOLDERS_VARIABLE, (folder_ + ":" + elsewhere).c_str(), 1);
  EXPECT_EQ(make({{"Ref.File", "sample.qran"}, {"DefaultPath", elsewhere}}), 0);
}

TEST_F(StreetGenerator, TheStreetLibraryLoadsOnlyFromTheAllowList)
{
  std::ofstream(home_.file("etc/" VLS_LIBRARY_ALLOW_LIST), std::ios::trunc) << "libkorageo.so\n";
  EXPECT_EQ(make(sample()), LE_QRANACG_CANNOT_LOAD_QRAN_LIB);
  EXPECT_EQ(last_error(), std::make_pair(LE_QRANACG_CANNOT_LOAD_QRAN_LIB, std::string("qranfind")));
}

TEST_F(StreetGenerator, AddressSearchesRetryByCityThenWithoutTheState)
{
  ASSERT_EQ(make(sample()), 0);
  struct Case {
    Pairs key;
    int32_t status;
    size_t candidates;
  };
  for (const Case &c : {
           Case{{{"HN", "150"}, {"SN", "MAIN"}, {"ST", "ST"}, {"ZP", "12345"}}, 0, 2},
           Case{{{"HN", "150"}, {"SN", "MAIN"}, {"ST", "ST"}, {"CT", "SPRINGFIELD"}}, 0, 2},
           Case{{{"HN", "150"},
                 {"SN", "MAIN"},
                 {"ST", "ST"},
                 {"ZP", "99999"},
                 {"CT", "SPRINGFIELD"}},
                0,
                2},
           // The database is not of that state: the ZIP alone finds it.
           Case{{{"HN", "150"}, {"SN", "MAIN"}, {"ST", "ST"}, {"ZP", "12345"}, {"SA", "NV"}}, 0, 2},
           Case{{{"HN", "150"}, {"SN", "MAIN"}, {"ST", "ST"}, {"ZP", "99999"}}, LE_NO_MATCH, 0},
           Case{{{"HN", "150"}, {"SN", "MAIN"}, {"ST", "ST"}, {"ZP", "1234"}}, LE_NO_MATCH, 0},
           Case{{{"HN", "150"}, {"SN", "MAIN"}, {"ST", "ST"}}, LE_NO_MATCH, 0},
       }) {
    SCOPED_TRACE(c.key.back().second);
    set_key(c.key);
    EXPECT_EQ(generator_->vtbl->find(generator_, 0, &key_, nullptr), c.status);
    EXPECT_EQ(candidates().size(), c.candidates);
    generator_->vtbl->free_candidates(generator_);
  }
}

TEST_F(StreetGenerator, CandidatesGiveTheirSegmentAndShape)
{
  ASSERT_EQ(make(sample()), 0);
  set_key({{"HN", "150"}, {"SN", "MAIN"}, {"ST", "ST"}, {"ZP", "12345"}});
  ASSERT_EQ(generator_->vtbl->find(generator_, 0, &key_, nullptr), 0);
  char *text = nullptr;
  ASSERT_EQ(generator_->vtbl->get_next_candidate(generator_, &text), 0);
  const std::string first = text;
  EXPECT_EQ(first.substr(60, 4), "MAIN");
  LE_SHAPE *shape = reference_shape();
  int32_t id = -1, at_end = -1;
  ASSERT_EQ(
      generator_->vtbl->get_candidate_parameters(generator_, first.c_str(), shape, &id, &at_end),
      0);
  EXPECT_EQ(id, std::stoi(first.substr(188, 12)));
  EXPECT_EQ(at_end, 0);
  EXPECT_EQ(LE_shape_is_line(shape), 1);
  int32_t points = 0;
  EXPECT_EQ(LE_shape_get_num_points(shape, 0, 0, &points), 0);
  EXPECT_EQ(points, 2);
  // A text cut short is refused, not read past.
  EXPECT_EQ(generator_->vtbl->get_candidate_parameters(generator_, first.substr(0, 190).c_str(),
                                                       shape, &id, &at_end),
            -1);
  generator_->vtbl->free_candidates(generator_);

  // Intersections: the crossing point, at the far end of MAIN's first chain.
  set_key({{"S1", "MAIN"}, {"S2", "OAK"}, {"ZP", "12345"}}, &int_key_);
  ASSERT_EQ(generator_->vtbl->find(generator_, 1, &int_key_, nullptr), 0);
  ASSERT_EQ(generator_->vtbl->get_next_candidate(generator_, &text), 0);
  const std::string crossing = text;
  ASSERT_EQ(
      generator_->vtbl->get_candidate_parameters(generator_, crossing.c_str(), shape, &id, &at_end),
      0);
  EXPECT_EQ(id, std::stoi(crossing.substr(140, 12)));
  EXPECT_EQ(at_end, 1);
  EXPECT_EQ(LE_shape_is_point(shape), 1);
  VL_ENVELOPE extent{};
  EXPECT_EQ(LE_shape_get_extent(shape, 0, &extent), 0);
  EXPECT_NEAR(extent.minx, qran_test::SampleDatabasePlaces().crossing.x / 1e6, 1e-6);
  generator_->vtbl->free_candidates(generator_);
}

TEST_F(StreetGenerator, ADatabaseThatCannotBeOpenedFailsEverySearch)
{
  ASSERT_EQ(make(sample()), 0);
  // The file goes bad after the generator has read its coordinate system.
  std::ofstream(folder_ + "/sample.qran", std::ios::trunc) << "not a street database";
  set_key({{"HN", "150"}, {"SN", "MAIN"}, {"ZP", "12345"}});
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(generator_->vtbl->find(generator_, 0, &key_, nullptr),
              LE_QRANACG_CANNOT_LOAD_QRN_FILE);
  // Nothing to search by: no match, without asking the library.
  set_key({{"HN", "150"}, {"SN", "MAIN"}});
  EXPECT_EQ(generator_->vtbl->find(generator_, 0, &key_, nullptr), LE_NO_MATCH);
  EXPECT_EQ(generator_->vtbl->validate(generator_), LE_QRANACG_CANNOT_LOAD_QRN_FILE);
}

TEST_F(StreetGenerator, ReverseSearchesKeepTheNearestWithinTheTolerance)
{
  ASSERT_EQ(make(sample()), 0);
  IReverseACG *reverse = nullptr;
  ASSERT_EQ(generator_->vtbl->query_interface(generator_, &IID_IReverseACG,
                                              reinterpret_cast<void **>(&reverse)),
            0);
  const qran_test::SamplePlaces places = qran_test::SampleDatabasePlaces();
  // Points south of MAIN's first chain: 0.0005 degrees lies within the
  // tolerance of 0.001, 0.0015 outside it.
  const double x = (places.main_west.x + 4000) / 1e6;
  const double y = places.main_west.y / 1e6;
  LE_SHAPE *shape = reference_shape();
  struct Case {
    double offset;
    int32_t intersection;
    const char *name; // NULL: nothing found
  };
  for (const Case &c :
       {Case{-0.0005, 0, "MAIN"}, Case{-0.0015, 0, nullptr}, Case{-0.0015, 1, nullptr}}) {
    SCOPED_TRACE(c.offset);
    const double point[2] = {x, y + c.offset};
    ASSERT_EQ(reverse->vtbl->reverse_query(reverse, point, 0.001, c.intersection, nullptr), 0);
    char *text = nullptr;
    int32_t id = -1;
    if (c.name == nullptr) {
      EXPECT_EQ(reverse->vtbl->reverse_next(reverse, &text, shape, &id), -4);
      continue;
    }
    ASSERT_EQ(reverse->vtbl->reverse_next(reverse, &text, shape, &id), 0);
    const std::string candidate = text;
    ASSERT_EQ(candidate.size(), 200u);
    EXPECT_EQ(candidate.substr(0, 48), "         101         199         100         198");
    EXPECT_EQ(candidate.substr(60, 4), c.name);
    EXPECT_EQ(candidate.substr(160, 5), "12345");
    EXPECT_EQ(std::stoi(candidate.substr(188)), id);
    EXPECT_EQ(LE_shape_is_line(shape), 1);
    EXPECT_EQ(reverse->vtbl->reverse_next(reverse, &text, shape, &id), -4);
  }
  // A search that found nothing leaves no error for the reverse search.
  set_key({{"HN", "150"}, {"SN", "NOWHERE"}, {"ZP", "12345"}});
  EXPECT_EQ(generator_->vtbl->find(generator_, 0, &key_, nullptr), LE_NO_MATCH);
  const double near_main[2] = {x, y - 0.0005};
  EXPECT_EQ(reverse->vtbl->reverse_query(reverse, near_main, 0.001, 0, nullptr), 0);
  char *found = nullptr;
  int32_t found_id = -1;
  EXPECT_EQ(reverse->vtbl->reverse_next(reverse, &found, shape, &found_id), 0);
  // Near the crossing an intersection search finds the node.
  const double crossing[2] = {places.crossing.x / 1e6 + 0.0002, places.crossing.y / 1e6};
  ASSERT_EQ(reverse->vtbl->reverse_query(reverse, crossing, 0.001, 1, nullptr), 0);
  char *text = nullptr;
  int32_t id = -1;
  ASSERT_EQ(reverse->vtbl->reverse_next(reverse, &text, shape, &id), 0);
  EXPECT_EQ(LE_shape_is_point(shape), 1);
  EXPECT_EQ(reverse->vtbl->reverse_next(reverse, &text, shape, &id), -4);
  reverse->vtbl->release(reverse);
}

TEST_F(StreetGenerator, TheFactoryChecksTheStreetDatabase)
{
  ILocatorFactory *factory = nullptr;
  ASSERT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_KORALocatorFactory,
                                        &IID_ILocatorFactory, reinterpret_cast<void **>(&factory)),
            0);
  char clsid[64];
  CO_convert_guid_to_string(clsid, &CLSID_QranACG);
  std::ofstream(folder_ + "/broken.qran") << "not a street database";
  struct Case {
    const char *file;
    int32_t status;
  };
  for (const Case &c :
       {Case{"sample.qran", 0}, Case{"broken.qran", LE_QRANACG_CANNOT_LOAD_QRN_FILE},
        Case{"missing.qran", LE_QRANACG_CANNOT_LOAD_QRN_FILE}}) {
    SCOPED_TRACE(c.file);
    int32_t count = 0;
    LE_PROPERTY **list =
        properties({{"Query.CLSID", clsid}, {"Ref.File", c.file}, {"DefaultPath", folder_}}, count);
    EXPECT_EQ(factory->vtbl->define_locator(factory, instance_, count, list, ""), c.status);
    EXPECT_EQ(factory->vtbl->refresh_locator(factory, instance_, count, list, ""), c.status);
    EXPECT_EQ(factory->vtbl->delete_locator(factory, instance_, count, list, ""), 0);
  }
  factory->vtbl->release(factory);
}

std::string guid_text(const GUID &guid)
{
  char text[64];
  CO_convert_guid_to_string(text, &guid);
  return text;
}

TEST_F(StreetGenerator, TheGeocoderLocatesAddressesOverTheStreetDatabase)
{
  // The shipped standardisation with the ZIP as the key's zone, and match
  // rules over the street candidates' layout.
  std::ifstream shipped(shipped_geocode_folder() + "/us_addr.stn");
  std::stringstream rules;
  rules << shipped.rdbuf();
  std::string stn = rules.str();
  const std::string zone = "FIELD ZN 10 ZONE";
  stn.replace(stn.find(zone), zone.size(), "FIELD ZP 10 ZONE");
  std::ofstream(folder_ + "/streets.stn") << stn;
  std::ofstream(folder_ + "/streets.mat")
      << "VAR FL 1 12 N\nVAR TL 13 12 N\nVAR FR 25 12 N\nVAR TR 37 12 N\n"
         "VAR PREDIR 49 4 s\nVAR STNAME 61 32 s\nVAR STTYPE 93 8 s\nVAR SUFDIR 101 4 s\n"
         "MATCH D_INT HN FL TL FR TR 0.9 0.01\nMATCH CHAR PD PREDIR 0.8 0.1\n"
         "MATCH UNCERT SN STNAME 0.9 0.01\nMATCH CHAR ST STTYPE 0.85 0.1\n"
         "MATCH CHAR SD SUFDIR 0.8 0.1\n";
  int32_t count = 0;
  LE_PROPERTY **list = properties({{"Locator.Library", "korageo"},
                                   {"Locator.CLSID", guid_text(CLSID_KORAGeocoder)},
                                   {"Query.Library", "korageo"},
                                   {"Query.CLSID", guid_text(CLSID_QranACG)},
                                   {"Ref.File", "sample.qran"},
                                   {"DefaultPath", folder_},
                                   {"GeocodePath", folder_},
                                   {"FileMAT", "streets.mat"},
                                   {"FileSTN", "streets.stn"},
                                   {"Fields", "Address"},
                                   {"Fields", "Zip"},
                                   {"FieldsRequired", "TRUE"},
                                   {"FieldsRequired", "FALSE"},
                                   {"FieldSizes", "60"},
                                   {"FieldSizes", "10"},
                                   {"MKeyField", "XX"},
                                   {"MKeyField", "ZP"},
                                   {"WriteReferenceIDField", "TRUE"}},
                                  count);
  LE_LOCATOR *locator = nullptr;
  ASSERT_EQ(LE_return_locator_no_caching(instance_, count, list, &locator), 0)
      << last_error().first << " " << last_error().second;
  struct Case {
    const char *address, *zip;
    int32_t status;
    const char *match;
    int32_t score; // -1: below 100
  };
  for (const Case &c :
       {Case{"150 MAIN ST", "12345", 0, "M", 100}, Case{"250 MAIN ST", "12345", 0, "M", 100},
        Case{"250 MAIN ST", "99999", LE_NO_MATCH, "U", 0},
        Case{"150 MAIN AVE", "12345", 0, "M", -1},
        Case{"150 PINE ST", "12345", LE_NO_MATCH, "U", 0}}) {
    SCOPED_TRACE(c.address);
    LE_INPUT_DESC inputs[] = {{5, 60}, {5, 10}};
    void *values[] = {const_cast<char *>(c.address), const_cast<char *>(c.zip)};
    EXPECT_EQ(LE_locate(locator, 2, inputs, values), c.status);
    int32_t columns_count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    ASSERT_EQ(LE_locator_describe_output(locator, &columns_count, &columns), 0);
    std::vector<std::vector<char>> buffers(static_cast<size_t>(columns_count));
    std::vector<void *> outputs(static_cast<size_t>(columns_count));
    std::vector<int16_t> indicators(static_cast<size_t>(columns_count), 0);
    for (int32_t i = 0; i < columns_count; ++i) {
      if (columns[i].vlm_type == 8) {
        LE_SHAPE *shape = nullptr;
        EXPECT_EQ(LE_shape_create(instance_, nullptr, &shape), 0);
        shapes_.push_back(shape);
        outputs[i] = shape;
      } else {
        buffers[i].assign(static_cast<size_t>(columns[i].size) + 16, '\0');
        outputs[i] = buffers[i].data();
      }
    }
    ASSERT_EQ(LE_locate_get_next_result(locator, outputs.data(), indicators.data()), 0);
    for (int32_t i = 0; i < columns_count; ++i) {
      const std::string name = columns[i].column_name;
      if (name == "Status")
        EXPECT_STREQ(buffers[i].data(), c.match);
      if (name == "Score") {
        const int16_t score = *reinterpret_cast<int16_t *>(buffers[i].data());
        if (c.score >= 0)
          EXPECT_EQ(score, c.score);
        else
          EXPECT_LT(score, 100);
      }
    }
    LE_locator_free_output_descriptions(locator, columns);
  }
  LE_free_locator(locator);
}

} // namespace street_generator_test
