// The sample rule files shipped into the home folder's geocode folder,
// read from the source tree (seeds are written from the source root).
#ifndef FUZZ_LOCATION_RULE_FILE_SEEDS_H
#define FUZZ_LOCATION_RULE_FILE_SEEDS_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string shipped_rule_file(const std::string &name)
{
  const std::string path = "ssa/location/Locators/KORALocator/geocode/" + name;
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "%s: cannot be read (write seeds from the source root)\n", path.c_str());
    std::exit(1);
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

#endif
