#include "core/tests/sample_objects.h"
#include "kpproj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

const char *kProjcsText = "PROJCS[\"P\",GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298."
                          "257223563]],PRIMEM[\"M\",0.0],"
                          "UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"]"
                          ",PARAMETER[\"False_Easting\","
                          "500000.0],UNIT[\"U\",1.0]]";

const char *kGeogcsText =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

std::vector<std::string> tokens_of(const char *text, const char *keyword)
{
  char buffer[4096];
  char *tokens[200];
  int32_t count = -1;
  if (!kp_objstring_tokens(text, keyword, buffer, sizeof buffer, tokens, 200, &count))
    return {};
  EXPECT_EQ(tokens[count], nullptr);
  return std::vector<std::string>(tokens, tokens + count);
}

std::string text_of(KP_COORDSYS cs)
{
  char buffer[KP_OBJSTRING_SIZE];
  kp_coordsys_to_string(cs, buffer, sizeof buffer);
  return buffer;
}

TEST(Tokenizer, SplitsTheProjectedSystemIntoItsTokens)
{
  const std::vector<std::string> expected = {"PROJCS",     "P",
                                             "GEOGCS",     "G",
                                             "DATUM",      "D",
                                             "SPHEROID",   "S",
                                             "6378137.0",  "298.257223563",
                                             "PRIMEM",     "M",
                                             "0.0",        "UNIT",
                                             "Degree",     "0.0174532925199433",
                                             "PROJECTION", "Transverse_Mercator",
                                             "PARAMETER",  "False_Easting",
                                             "500000.0",   "UNIT",
                                             "U",          "1.0"};
  EXPECT_EQ(tokens_of(kProjcsText, "PROJCS"), expected);
}

TEST(Tokenizer, ProtectsQuotedNamesAndDropsBlankTokens)
{
  const std::vector<std::string> expected = {"unit", "Foot\x7FUS", "0.3",   "PRIMEM",
                                             "_",    "1",          "DATUM", "_"};
  EXPECT_EQ(tokens_of("xx unit  [ \"Foot,US\" , 0.3 ] PRIMEM[\"\",1] DATUM[\"   \"]", "UNIT"),
            expected);
}

TEST(Tokenizer, KeywordMustBeFollowedByABracket)
{
  EXPECT_EQ(tokens_of("GEOGCS_NAME GEOGCS (\"A\")", "GEOGCS"),
            (std::vector<std::string>{"GEOGCS", "A"}));
  EXPECT_TRUE(tokens_of("UNITS only", "UNIT").empty());
  EXPECT_TRUE(tokens_of(nullptr, "UNIT").empty());
}

TEST(Tokenizer, RefusesATableThatIsTooSmall)
{
  char buffer[4096];
  char *tokens[10];
  int32_t count = -1;
  EXPECT_EQ(kp_objstring_tokens(kProjcsText, "PROJCS", buffer, sizeof buffer, tokens, 10, &count),
            0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(kp_objstring_tokens(kProjcsText, "PROJCS", buffer, 20, tokens, 10, &count), 0);
}

TEST(Readers, GeographicTextInAnyCaseAndWithParentheses)
{
  KP_GEOGCS reference = kp_geogcs_from_string(kGeogcsText);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(kp_geogcs_status(reference), KP_STATUS_FROM_TEXT);
  for (const char *text : {
           "geogcs[\"GCS_WGS_1984\",datum[\"D_WGS_1984\",spheroid[\"WGS_1984\",6378137,298."
           "257223563]],"
           "primem[\"Greenwich\",0],unit[\"Degree\",0.017453292519943295]]",
           "GEOGCS(\"GCS_WGS_1984\",DATUM(\"D_WGS_1984\",SPHEROID(\"WGS_1984\",6378137,298."
           "257223563)),"
           "PRIMEM(\"Greenwich\",0),UNIT(\"Degree\",0.0174532925199433))",
           " GEOGCS [ \"GCS_WGS_1984\" ,\n UNIT[\"Degree\",0.0174532925199433], "
           "PRIMEM[\"Greenwich\",0.0],"
           "DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]]]",
       }) {
    KP_GEOGCS gcs = kp_geogcs_from_string(text);
    EXPECT_TRUE(kp_geogcs_eq(gcs, reference)) << text;
    kp_geogcs_del(gcs);
  }
  kp_geogcs_del(reference);
}

TEST(Readers, NamesKeepCommasAndBlanksAndEmptyNamesReadEmpty)
{
  KP_UNIT unit = kp_unit_from_string("UNIT[\"Foot, US survey\",0.3048006096012192]");
  char name[KP_NAME_SIZE];
  kp_unit_name(unit, name);
  EXPECT_STREQ(name, "Foot, US survey");
  kp_unit_del(unit);
  for (const char *text : {"PRIMEM[\"\",0.0]", "PRIMEM[\"   \",0.0]"}) {
    KP_PRIMEM primem = kp_primem_from_string(text);
    ASSERT_NE(primem, nullptr) << text;
    kp_primem_name(primem, name);
    EXPECT_STREQ(name, "") << text;
    kp_primem_del(primem);
  }
}

TEST(Readers, DatumAliasAndProjectionBlanks)
{
  char name[KP_NAME_SIZE];
  KP_DATUM datum = kp_datum_from_string(
      "DATUM[\"d_deutsche_hauptdreiecksnetz\",SPHEROID[\"B\",6377397.155,299.1528128]]");
  kp_datum_name(datum, name);
  EXPECT_STREQ(name, "D_Deutsches_Hauptdreiecksnetz");
  kp_datum_del(datum);
  datum = kp_datum_from_string(
      "DATUM[\"d_deutsches_hauptdreiecksnetz\",SPHEROID[\"B\",6377397.155,299.1528128]]");
  kp_datum_name(datum, name);
  EXPECT_STREQ(name, "d_deutsches_hauptdreiecksnetz");
  kp_datum_del(datum);

  KP_PROJECTION projection = kp_projection_from_string("PROJECTION[\"Transverse Mercator\"]");
  KP_PROJECTION tm = kp_factory_projection(43006);
  EXPECT_TRUE(kp_projection_eq(projection, tm));
  kp_projection_del(projection);
  kp_projection_del(tm);
  EXPECT_EQ(kp_projection_from_string("PROJECTION[\"No_Such_Projection\"]"), nullptr);
}

TEST(Readers, SpheroidInverseFlattening)
{
  KP_SPHEROID sphere = kp_spheroid_from_string("SPHEROID[\"Sphere\",6371000.0,0.0]");
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(kp_spheroid_flattening(sphere), 0.0);
  char text[KP_OBJSTRING_SIZE];
  kp_spheroid_to_string(sphere, text, sizeof text);
  EXPECT_STREQ(text, "SPHEROID[\"Sphere\",6371000.0,0.0]");
  kp_spheroid_del(sphere);
  EXPECT_EQ(kp_spheroid_from_string("SPHEROID[\"S\",6378137.0,-298.0]"), nullptr);
}

TEST(Readers, FirstUnitOfAProjectedTextIsTheGeographicUnit)
{
  KP_UNIT unit = kp_unit_from_string(kProjcsText);
  EXPECT_DOUBLE_EQ(kp_unit_factor(unit), 0.0174532925199433);
  kp_unit_del(unit);
}

TEST(Readers, ProjectedElementsInAnyOrder)
{
  KP_PROJCS reference = kp_projcs_from_string(kProjcsText);
  ASSERT_NE(reference, nullptr);
  const std::string gcs =
      "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298.257223563]],PRIMEM[\"M\",0.0],"
      "UNIT[\"Degree\",0.0174532925199433]]";
  const std::string projection = "PROJECTION[\"Transverse_Mercator\"]";
  const std::string parameter = "PARAMETER[\"False_Easting\",500000.0]";
  const std::string unit = "UNIT[\"U\",1.0]";
  for (const std::string &text : {
           "PROJCS[\"P\"," + projection + ',' + parameter + ',' + gcs + ',' + unit + ']',
           "PROJCS[\"P\"," + unit + ',' + gcs + ',' + projection + ',' + parameter + ']',
           "PROJCS[\"P\"," + gcs + ',' + projection + ',' + unit + ',' + parameter + ']',
           "PROJCS[\"P\"," + gcs + ',' + parameter + ',' + projection + ',' + unit + ']',
       }) {
    KP_PROJCS pcs = kp_projcs_from_string(text.c_str());
    EXPECT_TRUE(kp_projcs_eq(pcs, reference)) << text;
    kp_projcs_del(pcs);
  }
  kp_projcs_del(reference);
}

TEST(Readers, ParametersWithoutSlotAreDroppedAndRepeatsReplace)
{
  const std::string text = std::string(kProjcsText)
                               .insert(std::string(kProjcsText).find(",UNIT[\"U\""),
                                       ",PARAMETER[\"Unknown\",3.0],PARAMETER[\"false "
                                       "easting\",1.0]");
  KP_PROJCS pcs = kp_projcs_from_string(text.c_str());
  ASSERT_NE(pcs, nullptr);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  EXPECT_EQ(kp_parameter_value(slots[0]), 1.0);
  int32_t filled = 0;
  for (KP_PARAMETER parameter : slots)
    filled += parameter != nullptr;
  EXPECT_EQ(filled, 1);
  kp_projcs_del(pcs);
}

TEST(Readers, FailuresGiveNull)
{
  const char *texts[] = {
      "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298.257223563]],PRIMEM[\"M\",0.0]]",
      "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298.257223563]],PRIMEM[\"M\",181.0],UNIT["
      "\"Degree\",1]]",
      "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298.257223563]],PRIMEM[\"M\",0.0],UNIT["
      "\"Degree\",0]]",
      "PROJCS[\"P\",GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298.257223563]],PRIMEM[\"M\","
      "0.0],"
      "UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Nowhere\"],PARAMETER[\"False_Easting\",1."
      "0],UNIT[\"U\",1.0]]",
      "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298.257223563]],PRIMEM[\"M\",0.0],UNIT["
      "\"Degree\",1e400]]",
      "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",1e400,298.257223563]],PRIMEM[\"M\",0.0],UNIT["
      "\"Degree\",1]]",
      "",
  };
  for (const char *text : texts)
    EXPECT_EQ(kp_coordsys_from_string(text), nullptr) << text;
  EXPECT_EQ(kp_coordsys_from_string(nullptr), nullptr);
}

// Numbers that are not numbers, not finite, or out of the range of what
// they stand for give null; what is accepted writes back and reads back
// equal.
TEST(Readers, NonsenseNumbersAreRefused)
{
  const std::string gcs = "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137.0,298.257223563]],"
                          "PRIMEM[\"M\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
  const std::string projcs = "PROJCS[\"P\"," + gcs +
                             ",PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\","
                             "500000.0],PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_"
                             "Origin\",45.0],UNIT[\"U\",1.0]]";
  struct Case {
    const std::string *text;
    const char *from, *to;
  };
  const Case cases[] = {
      {&gcs, "298.257223563", "abc"},
      {&gcs, "298.257223563", "298.2x"},
      {&gcs, "6378137.0", "nan"},
      {&gcs, "6378137.0", "inf"},
      {&gcs, "298.257223563", "1e999"},
      {&gcs, "0.0174532925199433", "-0.0174532925199433"},
      {&gcs, "0.0174532925199433", ""},
      {&projcs, "0.9996", "0"},
      {&projcs, "0.9996", "-1"},
      {&projcs, "45.0", "95.0"},
      {&projcs, "45.0", "-90.5"},
      {&projcs, "500000.0", "nan"},
      {&projcs, "UNIT[\"U\",1.0]", "UNIT[\"U\",inf]"},
      {&projcs, "UNIT[\"U\",1.0]", "UNIT[\"U\",0.0]"},
  };
  for (const Case &c : cases) {
    std::string text = *c.text;
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    EXPECT_EQ(kp_coordsys_from_string(text.c_str()), nullptr) << text;
  }
  for (const std::string *text : {&gcs, &projcs}) {
    KP_COORDSYS cs = kp_coordsys_from_string(text->c_str());
    ASSERT_NE(cs, nullptr) << *text;
    KP_COORDSYS back = kp_coordsys_from_string(text_of(cs).c_str());
    EXPECT_TRUE(kp_coordsys_eq(back, cs)) << *text;
    kp_coordsys_del(back);
    kp_coordsys_del(cs);
  }
  // A latitude of exactly 90 degrees stays a latitude.
  std::string pole = projcs;
  pole.replace(pole.find("45.0"), 4, "90.0");
  KP_COORDSYS cs = kp_coordsys_from_string(pole.c_str());
  EXPECT_NE(cs, nullptr);
  kp_coordsys_del(cs);
}

// Texts as an independent tool writes them (a grads system on the Paris
// meridian, an oblique Mercator line) read whole. The reader works on the
// flat token table, so a text with one bracket taken out reads as the whole
// text or not at all, and only cuts within the last unit's factor read; every
// text cut before it is refused.
TEST(Readers, CutAndUnbalancedTextsAreRefused)
{
  const std::string texts[] = {
      "PROJCS[\"NTF_Paris_France_II\",GEOGCS[\"GCS_NTF_Paris\",DATUM[\"D_NTF\",SPHEROID["
      "\"Clarke_1880_IGN\",6378249.2,293.466021293627]],PRIMEM[\"Paris\",2.33722917],UNIT["
      "\"Grad\",0.0157079632679489]],PROJECTION[\"Lambert_Conformal_Conic\"],PARAMETER["
      "\"False_Easting\",600000.0],PARAMETER[\"False_Northing\",2200000.0],PARAMETER["
      "\"Central_Meridian\",0.0],PARAMETER[\"Standard_Parallel_1\",52.0],PARAMETER["
      "\"Scale_Factor\",0.99987742],PARAMETER[\"Latitude_Of_Origin\",52.0],UNIT[\"Meter\",1.0]]",
      "PROJCS[\"EOV\",GEOGCS[\"GCS_Hungarian_1972\",DATUM[\"D_Hungarian_1972\",SPHEROID["
      "\"GRS_1967\",6378160.0,298.247167427]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\","
      "0.0174532925199433]],PROJECTION[\"Hotine_Oblique_Mercator_Azimuth_Center\"],PARAMETER["
      "\"False_Easting\",650000.0],PARAMETER[\"False_Northing\",200000.0],PARAMETER["
      "\"Scale_Factor\",0.99993],PARAMETER[\"Azimuth\",90.0],PARAMETER[\"Longitude_Of_Center\","
      "19.0485717777778],PARAMETER[\"Latitude_Of_Center\",47.1443937222222],UNIT[\"Meter\",1.0]]",
  };
  for (const std::string &text : texts) {
    KP_COORDSYS whole = kp_coordsys_from_string(text.c_str());
    ASSERT_NE(whole, nullptr) << text;
    const size_t last_factor = text.rfind(',') + 1;
    for (size_t cut = 0; cut < last_factor + 1; ++cut) {
      const std::string prefix = text.substr(0, cut);
      EXPECT_EQ(kp_coordsys_from_string(prefix.c_str()), nullptr) << prefix;
    }
    for (size_t at = 0; at < text.size(); ++at) {
      if (text[at] != '[' && text[at] != ']')
        continue;
      std::string unbalanced = text;
      unbalanced.erase(at, 1);
      KP_COORDSYS read = kp_coordsys_from_string(unbalanced.c_str());
      if (read != nullptr)
        EXPECT_TRUE(kp_coordsys_eq(read, whole)) << unbalanced;
      kp_coordsys_del(read);
    }
    kp_coordsys_del(whole);
  }
}

TEST(Readers, ProjcsAnywhereInTheTextSelectsTheProjectedReader)
{
  std::string text = kGeogcsText;
  text.replace(text.find("GCS_WGS_1984"), 12, "GCS_PROJCS_X");
  EXPECT_EQ(kp_coordsys_from_string(text.c_str()), nullptr);
  KP_COORDSYS gcs = kp_coordsys_from_string(kGeogcsText);
  EXPECT_TRUE(kp_geogcs_p(gcs));
  kp_coordsys_del(gcs);
}

// A geographic system with 63-character names everywhere.
KP_GEOGCS long_geogcs(char letter)
{
  const std::string n(63, letter);
  return kp_geogcs_new(
      n.c_str(), kp_datum_new(n.c_str(), kp_spheroid_new(n.c_str(), 6378137.0, 1 / 298.257223563)),
      kp_primem_new(n.c_str(), -9.131906111111112), kp_unit_new(n.c_str(), 0.017453292519943295));
}

// 16 parameters with long values, one per slot.
void fill_slots(KP_PARAMETER *slots, const char *const *names)
{
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    slots[i] = kp_parameter_new(names[i], -1.2345678901234567e-100);
}

TEST(Readers, LongestTextsReadWhole)
{
  // Well beyond 1023 characters, with the last element at the very end.
  const char *projection_names[] = {"False_Easting",
                                    "False_Northing",
                                    "Central_Meridian",
                                    "Standard_Parallel_1",
                                    "Standard_Parallel_2",
                                    "Scale_Factor",
                                    "Latitude_Of_Origin",
                                    "Azimuth",
                                    "Longitude_Of_1st_Point",
                                    "Longitude_Of_2nd_Point",
                                    "Longitude_Of_Center",
                                    "Latitude_Of_Center",
                                    "X_Scale",
                                    "Y_Scale",
                                    "XY_Plane_Rotation",
                                    "Height"};
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  fill_slots(slots, projection_names);
  kp_parameter_value_set(slots[5], 1.2345678901234567e-100); // a scale factor is above 0
  const std::string name(63, 'p');
  KP_PROJCS pcs = kp_projcs_new(name.c_str(), long_geogcs('g'), kp_factory_projection(43039), slots,
                                kp_unit_new(name.c_str(), 0.30480060960121924));
  const std::string text = text_of(pcs);
  EXPECT_GT(text.size(), 1400u);
  KP_COORDSYS back = kp_coordsys_from_string(text.c_str());
  EXPECT_TRUE(kp_coordsys_eq(back, pcs));
  kp_coordsys_del(back);
  kp_projcs_del(pcs);

  const std::string dataset = "Dataset_" + std::string(55, 'd');
  const char *method_names[] = {"X_Axis_Translation",
                                "Y_Axis_Translation",
                                "Z_Axis_Translation",
                                "X_Axis_Rotation",
                                "Y_Axis_Rotation",
                                "Z_Axis_Rotation",
                                "Scale_Difference",
                                "X_Coordinate_of_Rotation_Origin",
                                "Y_Coordinate_of_Rotation_Origin",
                                "Z_Coordinate_of_Rotation_Origin",
                                "Longitude_Of_Center",
                                "Latitude_Of_Center",
                                "X_Scale",
                                "Y_Scale",
                                "XY_Plane_Rotation",
                                dataset.c_str()};
  fill_slots(slots, method_names);
  KP_GEOGTRAN gt = kp_geogtran_new(name.c_str(), long_geogcs('s'), long_geogcs('t'),
                                   kp_factory_method(9636), slots);
  char buffer[KP_OBJSTRING_SIZE];
  ASSERT_NE(kp_geogtran_to_string(gt, buffer, sizeof buffer), nullptr);
  EXPECT_GT(std::strlen(buffer), 1800u);
  KP_GEOGTRAN read = kp_geogtran_from_string(buffer);
  EXPECT_TRUE(kp_geogtran_eq(read, gt));
  kp_geogtran_del(read);
  kp_geogtran_del(gt);
}

TEST(Writers, TextThatDoesNotFitLeavesTheBufferEmpty)
{
  KP_PROJCS pcs = sample_projcs();
  char small[64];
  small[0] = 'x';
  EXPECT_EQ(kp_projcs_to_string(pcs, small, sizeof small), nullptr);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(kp_coordsys_to_string(pcs, small, sizeof small), 0);
  char exact[32];
  EXPECT_EQ(kp_unit_to_string(kp_projcs_unit(pcs), exact, 16), 0);
  EXPECT_EQ(kp_unit_to_string(kp_projcs_unit(pcs), exact, 18), 17);
  EXPECT_STREQ(exact, "UNIT[\"Meter\",1.0]");
  kp_projcs_del(pcs);
}

TEST(Writers, EmptyElementsForNullOrOtherKinds)
{
  char text[KP_OBJSTRING_SIZE];
  kp_geogcs_to_string(nullptr, text, sizeof text);
  EXPECT_STREQ(text,
               "GEOGCS[\"\",DATUM[\"\",SPHEROID[\"\",1.0,0.0]],PRIMEM[\"\",0.0],UNIT[\"\",1.0]]");
  KP_UNIT unit = kp_unit_new("Meter", 1.0);
  kp_parameter_to_string(reinterpret_cast<KP_PARAMETER>(unit), text, sizeof text);
  EXPECT_STREQ(text, "PARAMETER[\"\",0.0]");
  EXPECT_EQ(kp_coordsys_to_string(unit, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  kp_unit_del(unit);
}

TEST(Writers, ProjectedSystemText)
{
  KP_PROJCS pcs = sample_projcs();
  EXPECT_EQ(
      text_of(pcs),
      "PROJCS[\"WGS_1984_UTM_Zone_32N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID["
      "\"WGS_1984\","
      "6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
      "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_"
      "Northing\","
      "0.0],PARAMETER[\"Central_Meridian\",9.0],PARAMETER[\"Scale_Factor\",0.9996],"
      "PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]");
  kp_projcs_del(pcs);
}

// Writes the object, reads the text back and compares.
template <typename Object>
void expect_round_trip(Object object, int32_t (*write)(Object, char *, int32_t),
                       Object (*read)(const char *), int (*eq)(Object, Object), void (*del)(Object))
{
  ASSERT_NE(object, nullptr);
  char text[KP_OBJSTRING_SIZE];
  ASSERT_GT(write(object, text, sizeof text), 0);
  Object back = read(text);
  EXPECT_TRUE(eq(object, back)) << text;
  del(back);
  del(object);
}

TEST(RoundTrip, EveryKindReadsBackEqual)
{
  expect_round_trip(kp_unit_new("Foot_US", 0.30480060960121924), kp_unit_to_string,
                    kp_unit_from_string, kp_unit_eq, kp_unit_del);
  expect_round_trip(kp_spheroid_new("GRS_1980", 6378137.0, 1 / 298.257222101),
                    kp_spheroid_to_string, kp_spheroid_from_string, kp_spheroid_eq,
                    kp_spheroid_del);
  expect_round_trip(kp_primem_new("Paris", 2.337229166666667), kp_primem_to_string,
                    kp_primem_from_string, kp_primem_eq, kp_primem_del);
  expect_round_trip(kp_datum_new("D_X", kp_spheroid_new("Clarke_1866", 6378206.4, 1 / 294.9786982)),
                    kp_datum_to_string, kp_datum_from_string, kp_datum_eq, kp_datum_del);
  expect_round_trip(sample_geogcs(), kp_geogcs_to_string, kp_geogcs_from_string, kp_geogcs_eq,
                    kp_geogcs_del);
  expect_round_trip(kp_geoxyzcs_new("XYZ", sample_geogcs(), kp_unit_new("Meter", 1.0)),
                    kp_geoxyzcs_to_string, kp_geoxyzcs_from_string, kp_geoxyzcs_eq,
                    kp_geoxyzcs_del);
  expect_round_trip(kp_factory_projection(43020), kp_projection_to_string,
                    kp_projection_from_string, kp_projection_eq, kp_projection_del);
  expect_round_trip(kp_parameter_new("Azimuth", -12.75), kp_parameter_to_string,
                    kp_parameter_from_string, kp_parameter_eq, kp_parameter_del);
  expect_round_trip(kp_factory_method(9607), kp_method_to_string, kp_method_from_string,
                    kp_method_eq, kp_method_del);
  expect_round_trip(static_cast<KP_COORDSYS>(sample_projcs()), kp_coordsys_to_string,
                    kp_coordsys_from_string, kp_coordsys_eq, kp_coordsys_del);
}

} // namespace
