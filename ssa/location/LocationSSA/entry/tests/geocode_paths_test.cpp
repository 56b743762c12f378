// Paths named by a request's locator properties stay inside the geocoding
// folders; a refused one stops the request before any locator is made.
#include "plugin_fixture.h"

#include "le_status.h"
#include "properties/geocode_paths.h"

namespace geocode_paths_test
{
namespace
{

using namespace plugin_tests;

class GeocodePaths : public Plugin
{
protected:
  void SetUp() override
  {
    Plugin::SetUp();
    fs::create_directory(home.file("geocode/rules"));
    fs::create_directory(home.file("elsewhere"));
    std::ofstream(home.file("geocode/us.mat")) << "rules";
    std::ofstream(home.file("elsewhere/secret.mat")) << "secret";
    fs::create_symlink(home.file("elsewhere"), home.file("geocode/escape"));
  }
  int32_t parse(const Pairs &pairs)
  {
    int32_t count = 0;
    LE_PROPERTY **properties = nullptr;
    const int32_t status = SSA_parse_locator_properties(instance(), property_string(pairs).c_str(),
                                                        &count, &properties);
    LE_free_property(count, properties);
    return status;
  }
  // The plug-in's engine instance, started by a request that loads nothing.
  LE_INSTANCE *instance()
  {
    if (started == nullptr) {
      manager = Request{}.code(SSA_SUBFUNCTION_LOCATOR_MANAGER).text("");
      EXPECT_EQ(init(manager, &started), 0);
    }
    LE_INSTANCE *active = nullptr;
    LE_find_active_instance(&active);
    return active;
  }
  Request manager;
  void *started = nullptr;
};

struct PathCase {
  const char *what;
  Pairs pairs;
  int32_t status;
};

TEST_F(GeocodePaths, PathsResolveInsideTheGeocodingFolders)
{
  const std::string home_path = home.path();
  const std::vector<PathCase> cases = {
      {"no path", {{"FileMAT", "us.mat"}}, 0},
      {"the search path itself", {{"GeocodePath", home_path + "/geocode"}}, 0},
      {"a folder below it", {{"GeocodePath", "$VLMHOME/geocode/rules"}}, 0},
      {"a search path outside",
       {{"GeocodePath", home_path + "/elsewhere"}},
       LE_INVALID_PROPERTY_VALUE},
      {"one of two folders outside",
       {{"GeocodePath", home_path + "/geocode;/etc"}},
       LE_INVALID_PROPERTY_VALUE},
      {"an empty search path", {{"GeocodePath", " "}}, LE_INVALID_PROPERTY_VALUE},
      {"a relative search path", {{"GeocodePath", "geocode"}}, LE_INVALID_PROPERTY_VALUE},
      {"a rule file climbing out",
       {{"FileMAT", "../elsewhere/secret.mat"}},
       LE_INVALID_PROPERTY_VALUE},
      {"a rule file through a link out",
       {{"FileSTN", "escape/secret.mat"}},
       LE_INVALID_PROPERTY_VALUE},
      {"an absolute rule file inside", {{"IntFileMAT", home_path + "/geocode/us.mat"}}, 0},
      {"an absolute rule file outside", {{"IntFileSTN", "/etc/passwd"}}, LE_INVALID_PROPERTY_VALUE},
      {"a street file under its default folder",
       {{"Ref.File", "streets.qrn"}, {"DefaultPath", home_path + "/geocode"}},
       0},
      {"a street file with no folder", {{"Ref.File", "streets.qrn"}}, LE_INVALID_PROPERTY_VALUE},
      {"a street file outside", {{"Ref.File", "/srv/elsewhere/streets.qrn"}}, LE_INVALID_PROPERTY_VALUE},
      {"a default folder outside",
       {{"Ref.File", "s.qrn"}, {"DefaultPath", "/tmp"}},
       LE_INVALID_PROPERTY_VALUE},
  };
  for (const PathCase &c : cases)
    EXPECT_EQ(parse(c.pairs), c.status) << c.what;
}

TEST_F(GeocodePaths, TheSettingListsTheFolders)
{
  setenv(SSA_GEOCODE_FOLDERS_VARIABLE, (home.path() + "/elsewhere:/nonexistent").c_str(), 1);
  EXPECT_EQ(parse({{"GeocodePath", home.path() + "/elsewhere"}}), 0);
  EXPECT_EQ(parse({{"GeocodePath", home.path() + "/geocode"}}), LE_INVALID_PROPERTY_VALUE);
  unsetenv(SSA_GEOCODE_FOLDERS_VARIABLE);
}

TEST_F(GeocodePaths, ARefusedPathStopsTheRequestBeforeAnyLocatorIsMade)
{
  const Calls before = calls();
  Request request;
  request.code(SSA_SUBFUNCTION_SINGLE_LOCATE)
      .text(property_string(geocoder({{"GeocodePath", "/etc"}})))
      .text("Elm St");
  void *handle = nullptr;
  EXPECT_EQ(init(request, &handle), LE_INVALID_PROPERTY_VALUE);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(calls().inits, before.inits);
  EXPECT_NE(last_error().find("GeocodePath"), std::string::npos) << last_error();
}

TEST_F(GeocodePaths, LibrariesLoadOnlyFromTheAllowList)
{
  fs::create_symlink(vlm_build::fake_geocoder, home.file("lib/libunlisted.so"));
  for (const char *library : {"unlisted", "../lib/fakegeocoder", "/srv/elsewhere/fakegeocoder"}) {
    void *handle = nullptr;
    Pairs pairs = geocoder();
    pairs[0].second = library;
    Request single;
    single.code(SSA_SUBFUNCTION_SINGLE_LOCATE).text(property_string(pairs)).text("Elm St");
    EXPECT_EQ(init(single, &handle), LE_LIBRARY_LOAD_FAILED) << library;
    EXPECT_EQ(handle, nullptr) << library;
  }
}

} // namespace
} // namespace geocode_paths_test
