// The listener of the geocoding end-to-end tests: its home holds the
// plug-in, and the engine's home (VLMHOME of the listener and its workers)
// the fake geocoder and the address locator library with its sample rule
// files, each on its home's allow-list. One for the program.
#ifndef GEOCODE_HUB_TEST_H
#define GEOCODE_HUB_TEST_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hub_fixture.h"
#include "vlm_build_paths.h"
#include "vlm_connection_api.h"
#include "vlm_home_libraries.h"

namespace vlm_build
{
// Defined with the build's other paths.
extern const char *const geocodeext;
extern const char *const fake_geocoder;
extern const char *const korageo;
} // namespace vlm_build

namespace geocode_hub_test
{

namespace fs = std::filesystem;
using hub_test::Hub;

inline const char *const GEOCODER_CLASS = "{6B1D2C3E-4F50-4A61-9B72-8C93A4B5C001}";
inline const char *const FACTORY_CLASS = "{6B1D2C3E-4F50-4A61-9B72-8C93A4B5C002}";

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline std::string property_string(const Pairs &pairs)
{
  std::string text;
  for (const auto &[name, value] : pairs) {
    char length[3];
    std::snprintf(length, sizeof length, "%02X", static_cast<unsigned>(value.size()));
    text += name + "=" + length + "\"" + value + "\";";
  }
  return text;
}

inline Pairs geocoder(const Pairs &extra)
{
  Pairs pairs = {{"Locator.Library", "fakegeocoder"},
                 {"Locator.CLSID", GEOCODER_CLASS},
                 {"Fields", "Street"},
                 {"FieldsRequired", "TRUE"},
                 {"FieldSizes", "60"}};
  pairs.insert(pairs.end(), extra.begin(), extra.end());
  return pairs;
}

// The engine's home (VLMHOME of the listener and its workers) with the
// fake geocoder, and the listener whose home holds the plug-in.
struct GeocodeHub {
  VlmTempFolder engine_home{"geocode-home"};
  std::unique_ptr<Hub> hub;

  GeocodeHub()
  {
    fs::create_directory(engine_home.file("etc"));
    fs::create_directory(engine_home.file("lib"));
    fs::create_directory(engine_home.file("geocode"));
    std::ofstream(engine_home.file("etc/" VLS_LIBRARY_ALLOW_LIST))
        << "libfakegeocoder.so\nlibkorageo.so\nlibgeocodecore.so\n";
    fs::create_symlink(vlm_build::fake_geocoder, engine_home.file("lib/libfakegeocoder.so"));
    fs::create_symlink(vlm_build::korageo, engine_home.file("lib/libkorageo.so"));
    fs::create_symlink(vlm_build::geocodecore, engine_home.file("lib/libgeocodecore.so"));
    for (const char *rules : {"us_addr.stn", "us_addr.mat"})
      fs::copy_file(std::string(vlm_build::source_dir) +
                        "/ssa/location/Locators/KORALocator/geocode/" + rules,
                    engine_home.file(std::string("geocode/") + rules));
    hub = std::make_unique<Hub>("", std::vector<std::string>{"VLMHOME=" + engine_home.path()});
    fs::create_directory(hub->home.file("lib"));
    std::ofstream(hub->home.file("etc/" VLS_LIBRARY_ALLOW_LIST)) << "libgeocodeext.so\n";
    fs::create_symlink(vlm_build::geocodeext, hub->home.file("lib/libgeocodeext.so"));
  }
};

inline GeocodeHub &geocode_hub()
{
  static GeocodeHub made;
  return made;
}

// A client connection of the test login through the listener.
inline void connect_through_geocode_hub(VL_CONNECTION **connection)
{
  const Hub &hub = *geocode_hub().hub;
  ASSERT_GT(hub.pid, 0) << hub.start_errors();
  VL_ERROR refused{};
  ASSERT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", DB_TEST_USER,
                                 worker_test::login_password().c_str(), &refused, connection),
            0)
      << refused.err_msg1;
}

} // namespace geocode_hub_test

#endif
