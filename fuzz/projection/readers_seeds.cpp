// Seeds of the projection text readers: hand texts that reach particular
// rules, and what the writers make of them and of catalogue objects.
#include "common/seed_corpus.h"

#include "kp_prjfile.h"
#include "kpproj.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

const char kWgs84[] = "GEOGCS[\"G\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
                      "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\","
                      "0.0174532925199433]]";

// Selector bytes of fuzz_kpproj_objstring.
enum : uint8_t {
  kUnit,
  kSpheroid,
  kPrimem,
  kDatum,
  kGeogcs,
  kGeoxyzcs,
  kProjection,
  kParameter,
  kProjcs,
  kMethod,
  kGeogtran,
  kCoordsys
};

struct Text {
  const char *name;
  uint8_t kind;
  std::string text;
};

std::vector<Text> hand_texts()
{
  const std::string wgs84 = kWgs84;
  const std::string shift = "METHOD[\"Geocentric_Translation\"],PARAMETER[\"X_Axis_Translation\","
                            "1.0],PARAMETER[\"Y_Axis_Translation\",2.0],PARAMETER["
                            "\"Z_Axis_Translation\",3.0]";
  return {
      {"unit", kUnit, "UNIT[\"Meter\",1.0]"},
      {"spheroid", kSpheroid, "SPHEROID[\"GRS_1980\",6378137.0,298.257222101]"},
      {"spheroid-not-a-number", kSpheroid, "SPHEROID[\"S\",6378137.0,abc]"},
      {"primem", kPrimem, "PRIMEM[\"Paris\",2.33722917]"},
      {"datum", kDatum, "DATUM(\"D\",SPHEROID(\"S\",6378137.0,298.25))"},
      {"geogcs", kGeogcs, wgs84},
      {"geoxyzcs", kGeoxyzcs,
       "GEOXYZCS[\"X\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
       "PRIMEM[\"Greenwich\",0.0],UNIT[\"Meter\",1.0]]"},
      {"projection", kProjection, "PROJECTION[\"Transverse_Mercator\"]"},
      {"parameter", kParameter, "PARAMETER[\"False_Easting\",500000.0]"},
      {"projcs", kProjcs,
       "PROJCS[\"UTM\"," + wgs84 +
           ",PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000.0],"
           "PARAMETER[\"False_Northing\",0.0],PARAMETER[\"Central_Meridian\",-75.0],"
           "PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0.0],"
           "UNIT[\"Meter\",1.0]]"},
      {"method", kMethod, "METHOD[\"Geocentric_Translation\"]"},
      {"geogtran", kGeogtran, "GEOGTRAN[\"T\"," + wgs84 + "," + wgs84 + "," + shift + "]"},
      {"geogtran-collapsing-scale", kGeogtran,
       "GEOGTRAN[\"T\"," + wgs84 + "," + wgs84 + "," + shift +
           ",PARAMETER[\"Scale_Difference\",-1000000]]"},
      {"coordsys-geogcs", kCoordsys, wgs84},
      {"coordsys-projcs", kCoordsys,
       "PROJCS[\"L\"," + wgs84 +
           ",PROJECTION[\"Lambert_Conformal_Conic\"],PARAMETER[\"Standard_Parallel_1\",33.0],"
           "PARAMETER[\"Standard_Parallel_2\",45.0],PARAMETER[\"Central_Meridian\",-96.0],"
           "UNIT[\"Foot_US\",0.3048006096012192]]"},
      {"projcs-grads-paris", kProjcs,
       "PROJCS[\"NTF_Paris_France_II\",GEOGCS[\"GCS_NTF_Paris\",DATUM[\"D_NTF\","
       "SPHEROID[\"Clarke_1880_IGN\",6378249.2,293.466021293627]],PRIMEM[\"Paris\",2.33722917],"
       "UNIT[\"Grad\",0.0157079632679489]],PROJECTION[\"Lambert_Conformal_Conic\"],"
       "PARAMETER[\"False_Easting\",600000.0],PARAMETER[\"False_Northing\",2200000.0],"
       "PARAMETER[\"Central_Meridian\",0.0],PARAMETER[\"Standard_Parallel_1\",52.0],"
       "PARAMETER[\"Scale_Factor\",0.99987742],PARAMETER[\"Latitude_Of_Origin\",52.0],"
       "UNIT[\"Meter\",1.0]]"},
      {"projcs-hotine-east-west", kProjcs,
       "PROJCS[\"EOV\",GEOGCS[\"GCS_Hungarian_1972\",DATUM[\"D_Hungarian_1972\","
       "SPHEROID[\"GRS_1967\",6378160.0,298.247167427]],PRIMEM[\"Greenwich\",0.0],"
       "UNIT[\"Degree\",0.0174532925199433]],"
       "PROJECTION[\"Hotine_Oblique_Mercator_Azimuth_Center\"],"
       "PARAMETER[\"False_Easting\",650000.0],PARAMETER[\"False_Northing\",200000.0],"
       "PARAMETER[\"Scale_Factor\",0.99993],PARAMETER[\"Azimuth\",90.0],"
       "PARAMETER[\"Longitude_Of_Center\",19.0485717777778],"
       "PARAMETER[\"Latitude_Of_Center\",47.1443937222222],UNIT[\"Meter\",1.0]]"},
  };
}

const std::pair<const char *, const char *> kPrjTexts[] = {
    {"dms-fractions", "PROJECTION LAMBERT\nDATUM NAD83\nPARAMETERS\n33.5 0 0\n45 30 1e-5\n"
                      "-96 30 0\n23 -30 0\n0\n0\n"},
    {"geographic", "PROJECTION GEOGRAPHIC\nDATUM NAS-C /* comment\nUNITS DM\nZUNITS 0.3048\n"},
    {"lambert", "PROJECTION LAMBERT\nDATUM NAD83\nUNITS FEET\nPARAMETERS\n33 0 0\n45 0 0\n"
                "-96 0 0\n23 0 0\n0\n0\n"},
    {"named", "PROJECTION NEWZEALAND\nDATUM GEO\nUNITS METERS\nXSHIFT 100\n"},
    {"no-final-feed", "PROJECTION UTM\nZONE 18\nDATUM WGS84\nUNITS FEET"},
    {"oblique", "PROJECTION OBLIQUE\nDATUM WGS84\nPARAMETERS\n2\n0.9996\n-133 40 0\n57 0 0\n"
                "-5 23 0\n0\n0\n"},
    {"stateplane", "PROJECTION STATEPLANE\nFIPSZONE 3301\nDATUM NAD27\nUNITS FEET\n"},
    {"user-spheroid", "PROJECTION GEOGRAPHIC\nPARAMETERS 6378137 6356752.314245\nUNITS SEC\n"},
    {"utm-not-a-number", "PROJECTION UTM\nDATUM WGS84\nPARAMETERS\n0 0 nan\n0 0 0\n"},
    {"utm-params", "PROJECTION UTM\nDATUM WGS84\nUNITS FEET\nPARAMETERS\n-75 0 0\n-30 0 0\n"},
    {"utm-zone", "PROJECTION UTM\nZONE 032\nDATUM NAD83\nXSHIFT 10\nYSHIFT -5\nZUNITS METERS\n"},
};

template <typename Object>
std::string written(Object object, int32_t (*write)(Object, char *, int32_t))
{
  std::string text(16384, '\0');
  if (object == nullptr || write(object, text.data(), static_cast<int32_t>(text.size())) <= 0)
    return {};
  return text.c_str();
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_kpproj_objstring)
{
  for (const Text &t : hand_texts())
    seeds.add(t.name, {t.kind}, vlm_fuzz::Bytes(t.text.begin(), t.text.end()));

  // Catalogue objects as the writers put them.
  auto add = [&](const std::string &name, uint8_t kind, const std::string &text) {
    if (!text.empty())
      seeds.add(name, {kind}, vlm_fuzz::Bytes(text.begin(), text.end()));
  };
  for (int32_t code : {9001, 9002, 9101, 9102, 109031}) {
    KP_UNIT unit = kp_factory_unit(code);
    add("unit-" + std::to_string(code), kUnit, written(unit, kp_unit_to_string));
    kp_unit_del(unit);
  }
  for (int32_t code : {7019, 7030, 7008}) {
    KP_SPHEROID spheroid = kp_factory_spheroid(code);
    add("spheroid-" + std::to_string(code), kSpheroid, written(spheroid, kp_spheroid_to_string));
    kp_spheroid_del(spheroid);
  }
  for (int32_t code : {6326, 6269, 6267}) {
    KP_DATUM datum = kp_factory_datum(code);
    add("datum-" + std::to_string(code), kDatum, written(datum, kp_datum_to_string));
    kp_datum_del(datum);
  }
  KP_PRIMEM greenwich = kp_factory_primem(8901);
  add("primem-8901", kPrimem, written(greenwich, kp_primem_to_string));
  kp_primem_del(greenwich);
  for (int32_t code : {43001, 43004, 43020}) {
    KP_PROJECTION projection = kp_factory_projection(code);
    add("projection-" + std::to_string(code), kProjection,
        written(projection, kp_projection_to_string));
    kp_projection_del(projection);
  }
  for (int32_t code : {100001, 100010}) {
    KP_PARAMETER parameter = kp_factory_parameter(code);
    add("parameter-" + std::to_string(code), kParameter,
        written(parameter, kp_parameter_to_string));
    kp_parameter_del(parameter);
  }
  for (int32_t code : {9603, 9606}) {
    KP_METHOD method = kp_factory_method(code);
    add("method-" + std::to_string(code), kMethod, written(method, kp_method_to_string));
    kp_method_del(method);
  }
}

VLM_FUZZ_SEEDS(fuzz_kpproj_prj)
{
  for (const auto &[name, text] : kPrjTexts) {
    seeds.add(name, std::string_view(text));
    // The same system as the writer puts it.
    int32_t status = 0;
    KP_COORDSYS cs = kp_coordsys_from_prjstring(text, &status);
    if (cs == nullptr)
      continue;
    KP_UNIT zunit = kp_zunit_from_prjstring(text, &status);
    std::string out(8192, '\0');
    kp_coordsys_to_prjstring(cs, zunit, out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == KP_PRJ_OK && out[0] != '\0')
      seeds.add(std::string(name) + "-written", std::string_view(out.c_str()));
    kp_unit_del(zunit);
    kp_coordsys_del(cs);
  }
}
