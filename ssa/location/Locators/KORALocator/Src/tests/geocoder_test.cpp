#include "korageo_fixture.h"
#include "scripted_acg_control.h"

#include "le_locate.h"
#include "le_locator.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"
#include "vlm_connection.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace geocoder_test
{

using scripted::segment;
using Properties = std::vector<std::pair<std::string, std::string>>;

std::string guid_text(const GUID &guid)
{
  char text[64];
  CO_convert_guid_to_string(text, &guid);
  return text;
}

class Geocoding : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    std::ofstream(home_.file("etc/" VLS_LIBRARY_ALLOW_LIST)) << "libkorageo.so\nlibscriptedacg.so\n";
    std::filesystem::create_symlink(SCRIPTED_ACG_FILE, home_.file("lib/libscriptedacg.so"));
    // Client shapes need a connection record, not a database.
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    void *module = dlopen(home_.file("lib/libscriptedacg.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    auto *state_of = reinterpret_cast<ScriptedACGState *(*)()>(dlsym(module, "scripted_acg_state"));
    ASSERT_NE(state_of, nullptr);
    state_ = state_of();
    *state_ = ScriptedACGState{};
    module_ = module;
  }
  void TearDown() override
  {
    if (locator_ != nullptr)
      LE_free_locator(locator_);
    for (LE_SHAPE *shape : shapes_)
      LE_shape_free(shape);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    EngineTest::TearDown();
    if (module_ != nullptr)
      dlclose(module_);
  }

  // The street-address locator over the scripted generator; `extra`
  // replaces or adds properties (an empty value removes one).
  Properties properties(const Properties &extra = {})
  {
    std::map<std::string, std::string> chosen = {
        {"Locator.Library", "korageo"},
        {"Locator.CLSID", guid_text(CLSID_KORAGeocoder)},
        {"Query.Library", "scriptedacg"},
        {"Query.CLSID", guid_text(CLSID_TableACG)},
        {"GeocodePath", shipped_geocode_folder()},
        {"FileMAT", "us_addr.mat"},
        {"FileSTN", "us_addr.stn"},
        {"IntFileMAT", "us_intsec.mat"},
        {"IntFileSTN", "us_intsec.stn"},
        {"Fields", "Address"},
        {"FieldsRequired", "TRUE"},
        {"FieldSizes", "60"},
        {"MKeyField", "XX"},
    };
    for (const auto &[name, value] : extra)
      chosen[name] = value;
    Properties list;
    for (const auto &[name, value] : chosen)
      if (!value.empty())
        list.emplace_back(name, value);
    return list;
  }

  int32_t open(const Properties &list)
  {
    std::vector<LE_PROPERTY *> made;
    for (const auto &[name, value] : list) {
      LE_PROPERTY *property = nullptr;
      EXPECT_EQ(LE_property_create(instance_, &property), 0);
      LE_property_set_property(property, name.c_str());
      LE_property_set_value(property, value.c_str());
      made.push_back(property);
    }
    const int32_t status = LE_return_locator_no_caching(
        instance_, static_cast<int32_t>(made.size()), made.data(), &locator_);
    for (LE_PROPERTY *property : made)
      LE_property_free(property);
    return status;
  }

  LE_SHAPE *new_shape()
  {
    LE_SHAPE *shape = nullptr;
    EXPECT_EQ(LE_shape_create(instance_, nullptr, &shape), 0);
    shapes_.push_back(shape);
    return shape;
  }

  int32_t locate(const char *address)
  {
    LE_INPUT_DESC input{5, 60};
    void *values[] = {const_cast<char *>(address)};
    return LE_locate(locator_, 1, &input, values);
  }

  std::vector<std::string> output_names()
  {
    int32_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    EXPECT_EQ(LE_locator_describe_output(locator_, &count, &columns), 0);
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i)
      names.emplace_back(columns[i].column_name);
    LE_locator_free_output_descriptions(locator_, columns);
    return names;
  }

  // One result row: values by column name, real columns at their type.
  struct Row {
    std::map<std::string, std::string> texts;
    std::map<std::string, double> reals;
    std::map<std::string, int32_t> integers;
    std::map<std::string, int16_t> indicators;
    LE_SHAPE *shape = nullptr;
  };
  int32_t next_row(Row &row)
  {
    int32_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    EXPECT_EQ(LE_locator_describe_output(locator_, &count, &columns), 0);
    std::vector<std::vector<char>> buffers(static_cast<size_t>(count));
    std::vector<void *> values(static_cast<size_t>(count));
    std::vector<int16_t> indicators(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
      if (columns[i].vlm_type == 8) {
        row.shape = new_shape();
        values[i] = row.shape;
      } else {
        buffers[i].assign(static_cast<size_t>(columns[i].size) + 16, '\0');
        values[i] = buffers[i].data();
      }
    }
    const int32_t status = LE_locate_get_next_result(locator_, values.data(), indicators.data());
    for (int32_t i = 0; status == 0 && i < count; ++i) {
      const std::string name = columns[i].column_name;
      row.indicators[name] = indicators[i];
      switch (columns[i].vlm_type) {
      case 1:
        row.integers[name] = *reinterpret_cast<int16_t *>(buffers[i].data());
        break;
      case 2:
        row.integers[name] = *reinterpret_cast<int32_t *>(buffers[i].data());
        break;
      case 4:
        row.reals[name] = *reinterpret_cast<double *>(buffers[i].data());
        break;
      case 5:
        row.texts[name] = buffers[i].data();
        break;
      default:
        break;
      }
    }
    LE_locator_free_output_descriptions(locator_, columns);
    return status;
  }

  // Main St from (0, 0) to (100, 0): even numbers on the left.
  scripted::Scripted main_street()
  {
    return {segment("100", "198", "101", "199", "MAIN", "ST"), {{0, 0}, {100, 0}}, 0};
  }

  VL_CONNECTION *connection_ = nullptr;
  ScriptedACGState *state_ = nullptr;
  void *module_ = nullptr;
  LE_LOCATOR *locator_ = nullptr;
  std::vector<LE_SHAPE *> shapes_;
};

TEST_F(Geocoding, SetUpFailuresRecordTheirStatusAndInfo)
{
  const struct {
    const char *name;
    Properties extra;
    int32_t status;
    const char *info;
  } cases[] = {
      {"mode outside 0 to 2", {{"Mode", "3"}}, LE_INVALID_PROPERTY_VALUE, "Mode"},
      {"intersections without connectors",
       {{"SupportIntersections", "TRUE"}},
       LE_PROPERTY_NOT_FOUND,
       "IntersectionConnectors"},
      {"geocode path over 255 characters",
       {{"GeocodePath", "$KORAGEO_LONG_FOLDER/geocode"}},
       LE_INVALID_PROPERTY_VALUE,
       "GeocodePath"},
      {"no generator library", {{"Query.Library", ""}}, -1, nullptr},
      {"a missing match rule file", {{"FileMAT", "none.mat"}}, LE_MT_LOAD_FAILED, "none.mat"},
  };
  // Expanded, the path would be cut into another folder.
  setenv("KORAGEO_LONG_FOLDER", ("/" + std::string(260, 'p')).c_str(), 1);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    LE_instance_clean_errors(instance_);
    EXPECT_NE(open(properties(c.extra)), 0);
    EXPECT_EQ(locator_, nullptr);
    bool recorded = false;
    for (int32_t i = 0;; ++i) {
      int32_t code = 0;
      char info[LE_ERROR_INFO_SIZE] = "";
      if (LE_instance_get_error(instance_, i, &code, info) != 0 || code == 0)
        break;
      recorded |= code == c.status && (c.info == nullptr || std::string(info) == c.info);
    }
    EXPECT_TRUE(recorded);
  }
  unsetenv("KORAGEO_LONG_FOLDER");
}

TEST_F(Geocoding, ASecondInitFailsAndChangesNothing)
{
  state_->candidates = {main_street()};
  ASSERT_EQ(open(properties()), 0);
  // Without an alias table or optional properties nothing is recorded.
  int32_t code = 0;
  char info[LE_ERROR_INFO_SIZE] = "";
  EXPECT_EQ(LE_instance_get_error(instance_, 0, &code, info), -1);
  ILocate *locate_object = locator_->locator;
  EXPECT_EQ(locate_object->vtbl->init(locate_object, instance_, 0, nullptr), -1);
  EXPECT_EQ(state_->inits, 1);
  EXPECT_EQ(locate("123 MAIN ST"), 0);
  Row row;
  ASSERT_EQ(next_row(row), 0);
  EXPECT_EQ(row.texts["Status"], "M");
}

TEST_F(Geocoding, TheBestMatchIsOneRowWithEveryAskedColumn)
{
  state_->candidates = {main_street()};
  ASSERT_EQ(open(properties({{"Interpolate", "TRUE"},
                             {"WriteXYCoordFields", "TRUE"},
                             {"WriteStandardizedAddressField", "TRUE"},
                             {"WriteReferenceIDField", "TRUE"},
                             {"WritePercentAlongField", "TRUE"}})),
            0);
  EXPECT_EQ(output_names(), (std::vector<std::string>{"Shape", "Status", "Score", "Side", "X", "Y",
                                                       "Stan_addr", "Ref_ID", "Pct_along"}));
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(LE_locator_describe_output(locator_, &count, &columns), 0);
  // Units 1000 give 5 decimals; the envelope reaches past 10^6.
  EXPECT_EQ(columns[4].size, 14);
  EXPECT_EQ(columns[4].decimal_digits, 5);
  LE_locator_free_output_descriptions(locator_, columns);

  ASSERT_EQ(locate("150 MAIN ST"), 0);
  Row row;
  ASSERT_EQ(next_row(row), 0);
  EXPECT_EQ(row.texts["Status"], "M");
  EXPECT_EQ(row.integers["Score"], 100);
  EXPECT_EQ(row.texts["Side"], "L");
  // Placed at the position rounded to a tenth of a percent: 51.0.
  EXPECT_NEAR(row.reals["X"], 51.0, 1e-9);
  EXPECT_NEAR(row.reals["Y"], 0, 1e-9);
  EXPECT_EQ(row.integers["Ref_ID"], 1);
  EXPECT_NEAR(row.reals["Pct_along"], 51.0, 1e-9);
  EXPECT_NE(row.texts["Stan_addr"].find("MAIN"), std::string::npos);
  EXPECT_EQ(LE_shape_is_point(row.shape), 1);
  Row second;
  EXPECT_EQ(next_row(second), -4);
}

TEST_F(Geocoding, AnUnmatchedAddressStillGivesOneRow)
{
  ASSERT_EQ(open(properties({{"WriteXYCoordFields", "TRUE"},
                             {"WriteStandardizedAddressField", "TRUE"},
                             {"WriteReferenceIDField", "TRUE"},
                             {"WritePercentAlongField", "TRUE"}})),
            0);
  // Without Interpolate there is no side.
  EXPECT_EQ(output_names(), (std::vector<std::string>{"Shape", "Status", "Score", "X", "Y",
                                                       "Stan_addr", "Ref_ID", "Pct_along"}));
  EXPECT_EQ(locate("77 ELM RD"), LE_NO_MATCH);
  Row row;
  ASSERT_EQ(next_row(row), 0);
  EXPECT_EQ(row.texts["Status"], "U");
  EXPECT_EQ(row.integers["Score"], 0);
  EXPECT_EQ(LE_shape_is_nil(row.shape), 1);
  EXPECT_EQ(row.indicators["X"], 1);
  EXPECT_EQ(row.indicators["Y"], 1);
  EXPECT_EQ(row.indicators["Pct_along"], 1);
  EXPECT_EQ(row.integers["Ref_ID"], -1);
  EXPECT_NE(row.texts["Stan_addr"].find("ELM"), std::string::npos);
  EXPECT_EQ(next_row(row), -4);
}

TEST_F(Geocoding, SideOffsetIsTakenInReferenceUnits)
{
  const struct {
    const char *units;
    double offset;
  } cases[] = {
      {"Feet", 3.0480061}, {"Furlongs", 10}, {"", 10}, {"Centimeters", 0.1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.units);
    state_->candidates = {main_street()};
    ASSERT_EQ(open(properties({{"SideOffset", "10"},
                               {"SideOffsetUnits", c.units},
                               {"Interpolate", "TRUE"},
                               {"WriteXYCoordFields", "TRUE"}})),
              0);
    ASSERT_EQ(locate("123 MAIN ST"), 0);
    Row row;
    ASSERT_EQ(next_row(row), 0);
    EXPECT_EQ(row.texts["Side"], "R");
    EXPECT_NEAR(row.reals["Y"], -c.offset, 1e-6);
    LE_free_locator(locator_);
    locator_ = nullptr;
  }
}

TEST_F(Geocoding, OverDegreesTheOffsetIsTakenAsAnArc)
{
  state_->coordsys = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\","
                     "6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\","
                     "0.0174532925199433]]";
  state_->false_x = -180;
  state_->false_y = -90;
  state_->xy_units = 1e6;
  state_->candidates = {main_street()};
  ASSERT_EQ(open(properties({{"SideOffset", "10"},
                             {"SideOffsetUnits", "Kilometers"},
                             {"Interpolate", "TRUE"},
                             {"WriteXYCoordFields", "TRUE"}})),
            0);
  ASSERT_EQ(locate("123 MAIN ST"), 0);
  Row row;
  ASSERT_EQ(next_row(row), 0);
  EXPECT_NEAR(row.reals["Y"], -10000 * 8.993220293e-6, 1e-6);
}

TEST_F(Geocoding, CandidateModeListsEachCandidateWithItsFields)
{
  state_->candidates = {main_street(),
                        {segment("200", "298", "201", "299", "MAIN", "AVE"), {{0, 0}, {0, 100}}, 0}};
  ASSERT_EQ(open(properties({{"CandidateMode", "TRUE"}})), 0);
  const std::vector<std::string> names = output_names();
  ASSERT_EQ(names.size(), 10u); // Shape, Score and the eight fields of the rule file
  EXPECT_EQ(names[0], "Shape");
  EXPECT_EQ(names[1], "Score");
  EXPECT_EQ(names[2], "FL");
  EXPECT_EQ(names[7], "STNAME");
  ASSERT_EQ(locate("150 MAIN ST"), 0);
  Row first;
  ASSERT_EQ(next_row(first), 0);
  EXPECT_EQ(first.texts["STTYPE"], "ST");
  EXPECT_EQ(first.texts["FL"], "100");
  Row second;
  ASSERT_EQ(next_row(second), 0);
  EXPECT_EQ(second.texts["STTYPE"], "AVE");
  EXPECT_LT(second.integers["Score"], first.integers["Score"]);
  Row end;
  EXPECT_EQ(next_row(end), -4);
  // No candidate reaches the minimum: there is no first row.
  LE_free_locator(locator_);
  locator_ = nullptr;
  ASSERT_EQ(open(properties({{"CandidateMode", "TRUE"}, {"MinimumCandidateScore", "101"}})), 0);
  locate("150 MAIN ST");
  EXPECT_EQ(next_row(end), -4);
}

TEST_F(Geocoding, ConnectorsMakeIntersectionsOnlyBetweenTwoNames)
{
  const struct {
    const char *connectors;
    const char *address;
    const char *type;
    const char *second_street; // of an intersection
  } cases[] = {
      {"AND", "MAIN ST AND OAK AVE", "I", "OAK"},
      {"AND", "ANDERSON ST", "A", ""},
      {"AND", "AND MAIN ST", "A", ""},
      {"AND &", "MAIN&OAK", "I", "OAK"},
      {"AND", "MAIN ST AND", "A", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_EQ(open(properties({{"SupportIntersections", "TRUE"},
                               {"IntersectionConnectors", c.connectors},
                               {"Mode", "1"}})),
              0);
    const std::vector<std::string> names = output_names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "Addr_type");
    EXPECT_EQ(names.front().substr(0, 1), "A");
    ASSERT_EQ(locate(c.address), 0);
    Row row;
    ASSERT_EQ(next_row(row), 0);
    EXPECT_EQ(row.texts["Addr_type"], c.type);
    EXPECT_EQ(row.texts["ISN2"], c.second_street);
    if (std::string(c.type) == "I")
      EXPECT_EQ(row.texts["ISN"], "MAIN");
    LE_free_locator(locator_);
    locator_ = nullptr;
  }
}

TEST_F(Geocoding, StandardizedInputTakesOnlyAddressTypesAAndI)
{
  state_->candidates = {main_street()};
  ASSERT_EQ(open(properties({{"SupportIntersections", "TRUE"},
                             {"IntersectionConnectors", "AND"},
                             {"MKeyAlias.SN", "Street name"},
                             {"Mode", "2"}})),
            0);
  int32_t count = 0;
  char **names = nullptr;
  char **aliases = nullptr;
  int32_t *required = nullptr;
  int32_t *sizes = nullptr;
  ASSERT_EQ(LE_locator_describe_input(locator_, &count, &names, &aliases, &required, &sizes), 0);
  ASSERT_GT(count, 1);
  EXPECT_STREQ(names[count - 1], "Addr_type");
  EXPECT_EQ(sizes[count - 1], 2);
  // Address fields first, each with its alias.
  EXPECT_STREQ(names[0], "AHN");
  EXPECT_STREQ(names[2], "ASN");
  EXPECT_STREQ(aliases[2], "Street name");
  EXPECT_STREQ(aliases[0], "");
  std::vector<LE_INPUT_DESC> desc;
  std::vector<std::string> texts(static_cast<size_t>(count));
  std::vector<void *> values;
  for (int32_t i = 0; i < count; ++i) {
    if (std::string(names[i]) == "AHN")
      texts[i] = "150";
    if (std::string(names[i]) == "ASN")
      texts[i] = "MAIN";
    if (std::string(names[i]) == "AST")
      texts[i] = "ST";
    desc.push_back({5, sizes[i]});
  }
  LE_locator_free_input_descriptions(locator_, count, names, aliases, required, sizes);
  for (const char *type : {"A", "X"}) {
    SCOPED_TRACE(type);
    texts.back() = type;
    values.clear();
    for (std::string &text : texts)
      values.push_back(text.data());
    const int32_t status = LE_locate(locator_, count, desc.data(), values.data());
    if (std::string(type) == "A") {
      EXPECT_EQ(status, 0);
    } else {
      EXPECT_EQ(status, LE_INVALID_OVRA_INPUT_ADDR_TYPE);
      EXPECT_EQ(last_error(), std::make_pair(LE_INVALID_OVRA_INPUT_ADDR_TYPE, std::string("X")));
    }
  }
}

TEST_F(Geocoding, ACachedGeocoderIsReusedForFileNamesDifferingInCase)
{
  ASSERT_EQ(open(properties()), 0);
  ILocate *object = locator_->locator;
  const struct {
    Properties extra;
    int32_t reusable;
  } cases[] = {
      {{{"FileMAT", "US_ADDR.MAT"}}, 0},
      {{{"FileSTN", "us_intsec.stn"}}, -1},
      {{{"SupportIntersections", "TRUE"}, {"IntersectionConnectors", "AND"}}, -1},
      {{{"Query.CLSID", guid_text(CLSID_DummyACG)}}, -1},
      {{{"GeocodePath", "/elsewhere"}}, -1},
  };
  for (const auto &c : cases) {
    std::vector<LE_PROPERTY *> made;
    for (const auto &[name, value] : properties(c.extra)) {
      LE_PROPERTY *property = nullptr;
      ASSERT_EQ(LE_property_create(instance_, &property), 0);
      LE_property_set_property(property, name.c_str());
      LE_property_set_value(property, value.c_str());
      made.push_back(property);
    }
    EXPECT_EQ(object->vtbl->reusable(object, instance_, static_cast<int32_t>(made.size()),
                                     made.data()),
              c.reusable);
    for (LE_PROPERTY *property : made)
      LE_property_free(property);
  }
}

TEST_F(Geocoding, ABatchRunsTheEnginesLoopBetweenTheGeneratorsStartAndFinish)
{
  state_->candidates = {main_street()};
  ASSERT_EQ(open(properties({{"MinimumMatchScore", "90"}})), 0);
  struct Batch {
    std::vector<std::string> addresses;
    char *target;
    size_t next = 0;
    std::vector<std::pair<std::string, int32_t>> results;
    const char *status_text;
  };
  char address[61] = "";
  char status_text[8] = "";
  Batch batch{{"150 MAIN ST", "77 ELM RD"}, address, 0, {}, status_text};
  LE_INPUT_DESC input{5, 60};
  void *inputs[] = {address};
  int16_t score = 0;
  void *outputs[] = {new_shape(), status_text, &score};
  LE_INPUT_DESC output_desc[] = {{8, 0}, {5, 1}, {1, 4}};
  int16_t indicators[3] = {0, 0, 0};
  ILocate *object = locator_->locator;
  const int32_t status = object->vtbl->batch_locate(
      object, instance_, &batch, 1, &input, inputs,
      [](void *handle, void **) -> int32_t {
        auto *b = static_cast<Batch *>(handle);
        if (b->next >= b->addresses.size())
          return -4;
        std::strcpy(b->target, b->addresses[b->next].c_str());
        return 0;
      },
      3, output_desc, outputs, indicators,
      [](void *handle, void *, int32_t result_status) -> int32_t {
        auto *b = static_cast<Batch *>(handle);
        b->results.emplace_back(result_status == 0 ? b->status_text : "", result_status);
        if (result_status == -4)
          ++b->next;
        return 0;
      });
  EXPECT_EQ(status, 0);
  using Result = std::pair<std::string, int32_t>;
  EXPECT_EQ(batch.results, (std::vector<Result>{{"M", 0}, {"", -4}, {"U", 0}, {"", -4}}));
  EXPECT_EQ(state_->batch_starts, 1);
  EXPECT_EQ(state_->batch_finishes, 1);
}

class ReverseGeocoding : public Geocoding
{
protected:
  LE_SHAPE *point(double x, double y)
  {
    LE_SHAPE *shape = new_shape();
    const VL_POINT p{x, y};
    EXPECT_EQ(LE_shape_generate_point(1, &p, nullptr, nullptr, shape), 0);
    return shape;
  }
  // The first result's texts and location.
  int32_t first(double x, double y, std::vector<std::string> *texts, VL_POINT *placed)
  {
    int32_t status = LE_reverse_locate(locator_, point(x, y), 0);
    if (status != 0)
      return status;
    LE_SHAPE *result = new_shape();
    char **out = nullptr;
    status = LE_reverse_locate_get_next_result(locator_, result, &out);
    if (status != 0)
      return status;
    for (char **text = out; *text != nullptr; ++text)
      texts->emplace_back(*text);
    int32_t offsets[2] = {0, 0};
    int32_t subparts[2] = {0, 0};
    if (LE_shape_is_point(result))
      LE_shape_get_all_points(result, VL_DEFAULT_ROTATION, offsets, subparts, placed, nullptr,
                              nullptr);
    return 0;
  }
  // Odd numbers 101 to 199 on the left of (0, 0) to (100, 0).
  scripted::Scripted odd_left()
  {
    return {segment("101", "199", "100", "198", "MAIN", "ST"), {{0, 0}, {100, 0}}, 0};
  }
};

TEST_F(ReverseGeocoding, APointLeftOfTheLineGetsItsInterpolatedNumber)
{
  const struct {
    const char *name;
    Properties extra;
    double x;
    const char *text;
    double placed_x;
  } cases[] = {
      {"default form", {}, 30, "131 MAIN ST", 100.0 * 30 / 98},
      {"left template",
       {{"RD.ReverseFMT.Left", "{FL} %STNAME%"}, {"RD.ReverseFMT", "general"}},
       30,
       "131 MAIN",
       100.0 * 30 / 98},
      // Without a left template the general one is not taken.
      {"general template only", {{"RD.ReverseFMT", "general"}}, 30, "131 MAIN ST",
       100.0 * 30 / 98},
      // Trimmed to 10..90, the middle is number 151 at 50 / 98 of it.
      {"ends trimmed", {{"EndOffset", "10"}}, 50, "151 MAIN ST", 10 + 80.0 * 50 / 98},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    state_->features = {odd_left()};
    Properties extra = c.extra;
    extra.push_back({"SideOffset", "5"});
    extra.push_back({"ReverseDistance", "10"});
    extra.push_back({"ReverseDistanceUnits", "Feet"});
    ASSERT_EQ(open(properties(extra)), 0);
    std::vector<std::string> texts;
    VL_POINT placed{};
    ASSERT_EQ(first(c.x, 7, &texts, &placed), 0);
    EXPECT_EQ(texts, std::vector<std::string>{c.text});
    // Coordinates are kept to the reference's 1/1000.
    EXPECT_NEAR(placed.x, c.placed_x, 1e-3);
    EXPECT_NEAR(placed.y, 5, 1e-3);
    EXPECT_NEAR(state_->query_tolerance, 3.0480061, 1e-6);
    EXPECT_NEAR(state_->query_point[0], c.x, 1e-9);
    LE_free_locator(locator_);
    locator_ = nullptr;
  }
}

TEST_F(ReverseGeocoding, APointFeatureTakesTheGeneralTemplate)
{
  state_->features = {{segment("101", "199", "100", "198", "MAIN", "ST"), {{40, 40}}, 0}};
  ASSERT_EQ(open(properties({{"RD.ReverseFMT", "%NOPE%[%Pre \\STNAME\\ Post%]%<\\PREDIR\\>%"},
                             {"RD.ReverseFMT.Left", "left"},
                             {"RD.ReverseFMT.Right", "right"}})),
            0);
  std::vector<std::string> texts;
  VL_POINT placed{};
  ASSERT_EQ(first(30, 7, &texts, &placed), 0);
  // A field the rule file lacks and an empty one write nothing.
  EXPECT_EQ(texts, std::vector<std::string>{"[Pre MAIN Post]"});
  EXPECT_EQ(placed.x, 40);
  EXPECT_EQ(placed.y, 40);
  LE_SHAPE *result = new_shape();
  char **out = nullptr;
  EXPECT_EQ(LE_reverse_locate_get_next_result(locator_, result, &out), -4);
}

TEST_F(ReverseGeocoding, AnIntersectionLeavesOutRangesAndSidesAndKeepsTheFeature)
{
  state_->features = {odd_left()};
  ASSERT_EQ(open(properties({{"SideOffset", "5"}})), 0);
  ASSERT_EQ(LE_reverse_locate(locator_, point(30, 7), 1), 0);
  EXPECT_EQ(state_->query_intersection, 1);
  LE_SHAPE *result = new_shape();
  char **texts = nullptr;
  ASSERT_EQ(LE_reverse_locate_get_next_result(locator_, result, &texts), 0);
  ASSERT_NE(texts[0], nullptr);
  EXPECT_STREQ(texts[0], "MAIN ST");
  EXPECT_EQ(texts[1], nullptr);
  EXPECT_EQ(LE_shape_is_line(result), 1);
}

TEST_F(ReverseGeocoding, OnlyAPointIsLocated)
{
  ASSERT_EQ(open(properties()), 0);
  LE_SHAPE *line = new_shape();
  const VL_POINT points[] = {{0, 0}, {1, 1}};
  const int32_t parts[] = {0};
  ASSERT_EQ(LE_shape_generate_line(2, 1, parts, points, nullptr, nullptr, line), 0);
  EXPECT_EQ(LE_reverse_locate(locator_, line, 0), -1);
}

TEST_F(ReverseGeocoding, RangesWithoutSidesServeBothSides)
{
  // A rule file whose single range carries no side.
  const std::string folder = home_.file("geocode");
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(shipped_geocode_folder() + "/us_addr.stn", folder + "/us_addr.stn");
  std::ofstream(folder + "/ranges.mat") << "VAR FROM 1 10 N\nVAR TO 11 10 N\nVAR STNAME 21 40 s\n"
                                           "MATCH INTERVAL_PARITY HN FROM TO 0.9 0.01\n"
                                           "MATCH UNCERT SN STNAME 0.9 0.01\n";
  char text[61];
  std::snprintf(text, sizeof text, "%-10s%-10s%-40s", "101", "199", "MAIN");
  // Left of a line running east, then right of one running west.
  const struct {
    VL_POINT from, to;
    double x;
  } cases[] = {{{0, 0}, {100, 0}, 30}, {{100, 0}, {0, 0}, 70}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    state_->features = {{text, {c.from, c.to}, 0}};
    ASSERT_EQ(open(properties({{"GeocodePath", folder}, {"FileMAT", "ranges.mat"}})), 0);
    std::vector<std::string> texts;
    VL_POINT placed{};
    ASSERT_EQ(first(c.x, 7, &texts, &placed), 0);
    EXPECT_EQ(texts, std::vector<std::string>{"131 MAIN"});
    LE_free_locator(locator_);
    locator_ = nullptr;
  }
}

} // namespace geocoder_test
