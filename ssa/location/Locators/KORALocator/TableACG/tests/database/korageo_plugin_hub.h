// A listener whose workers load the geocoding plug-in, and the engine's
// home (VLMHOME of the listener and its workers) with the locator library,
// the street library and the engine's own library on its allow-list, and
// a geocode folder holding the sample street database with match rules for
// its candidates. One for the program.
#ifndef KORAGEO_PLUGIN_HUB_H
#define KORAGEO_PLUGIN_HUB_H

#include "hub_fixture.h"
#include "sample_database.h"

#include "korageo.h"
#include "qran_interface.h"
#include "vlm_build_paths.h"
#include "vlm_home_libraries.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vlm_build
{
// Defined with the build's other paths.
extern const char *const geocodeext;
} // namespace vlm_build

namespace korageo_plugin_hub
{

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;

inline std::string library_of(void *symbol)
{
  Dl_info info{};
  return dladdr(symbol, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}

// The street candidates' layout: the four address ranges, the directions,
// name and type.
inline const char *const kStreetRules = "VAR FL 1 12 N\nVAR TL 13 12 N\nVAR FR 25 12 N\n"
                                        "VAR TR 37 12 N\nVAR PREDIR 49 4 s\nVAR STNAME 61 32 s\n"
                                        "VAR STTYPE 93 8 s\nVAR SUFDIR 101 4 s\n"
                                        "MATCH D_INT HN FL TL FR TR 0.9 0.01\n"
                                        "MATCH CHAR PD PREDIR 0.8 0.1\n"
                                        "MATCH UNCERT SN STNAME 0.9 0.01\n"
                                        "MATCH CHAR ST STTYPE 0.85 0.1\n"
                                        "MATCH CHAR SD SUFDIR 0.8 0.1\n";

struct PluginHub {
  VlmTempFolder engine_home{"korageo-engine-home"};
  std::unique_ptr<hub_test::Hub> hub;

  PluginHub()
  {
    fs::create_directory(engine_home.file("etc"));
    fs::create_directory(engine_home.file("lib"));
    fs::create_directory(engine_home.file("geocode"));
    std::ofstream(engine_home.file("etc/" VLS_LIBRARY_ALLOW_LIST))
        << "libkorageo.so\nlibqranfind.so\nlibgeocodecore.so\n";
    fs::create_symlink(library_of(reinterpret_cast<void *>(&MatchNormalizeScore)),
                       engine_home.file("lib/libkorageo.so"));
    fs::create_symlink(library_of(reinterpret_cast<void *>(&QRANVersion)),
                       engine_home.file("lib/libqranfind.so"));
    fs::create_symlink(vlm_build::geocodecore, engine_home.file("lib/libgeocodecore.so"));
    qran_test::DatabaseContainer(qran_test::SampleDatabase()).Write(geocode_file("sample.qran"));
    // The shipped standardisation with the ZIP as the key's zone.
    std::ifstream shipped(std::string(vlm_build::source_dir) +
                          "/ssa/location/Locators/KORALocator/geocode/us_addr.stn");
    std::stringstream rules;
    rules << shipped.rdbuf();
    std::string text = rules.str();
    const std::string zone = "FIELD ZN 10 ZONE";
    text.replace(text.find(zone), zone.size(), "FIELD ZP 10 ZONE");
    std::ofstream(geocode_file("streets.stn")) << text;
    std::ofstream(geocode_file("streets.mat")) << kStreetRules;
    fs::copy_file(std::string(vlm_build::source_dir) +
                      "/ssa/location/Locators/KORALocator/geocode/us_addr.mat",
                  geocode_file("us_addr.mat"));
    hub = std::make_unique<hub_test::Hub>(
        "", std::vector<std::string>{"VLMHOME=" + engine_home.path()});
    fs::create_directory(hub->home.file("lib"));
    std::ofstream(hub->home.file("etc/" VLS_LIBRARY_ALLOW_LIST)) << "libgeocodeext.so\n";
    fs::create_symlink(vlm_build::geocodeext, hub->home.file("lib/libgeocodeext.so"));
  }
  std::string geocode_file(const std::string &name) const
  {
    return engine_home.file("geocode/" + name);
  }
};

inline PluginHub &plugin_hub()
{
  static PluginHub made;
  return made;
}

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

// An argument of a plug-in request: a text, or a 32-bit integer.
struct Argument {
  std::string text;
  int32_t number = 0;
  bool is_number = false;
};
inline Argument number(int32_t value)
{
  return {"", value, true};
}
inline Argument text(std::string value)
{
  return {std::move(value), 0, false};
}

// The geocoding plug-in called with a sub-function code and its arguments.
inline VL_ERROR_CODE invoke(VL_STREAM *stream, int32_t code, std::vector<Argument> arguments)
{
  std::vector<VL_INPUT_DESC> desc{{2, 4}};
  std::vector<void *> data{&code};
  for (Argument &argument : arguments) {
    if (argument.is_number) {
      desc.push_back({2, 4});
      data.push_back(&argument.number);
    } else {
      desc.push_back({5, static_cast<int32_t>(argument.text.size())});
      data.push_back(argument.text.data());
    }
  }
  return VL_stream_invoke_ssa(stream, 1, static_cast<int16_t>(desc.size()), desc.data(),
                              data.data(), "geocodeext");
}

} // namespace korageo_plugin_hub

#endif
