// The state of the scripted candidate generator library the geocoder tests
// load as "scriptedacg": the candidates its searches hand out, the features
// its reverse queries hand out, its coordinate reference, and what the
// geocoder asked of it.
#ifndef KORAGEO_SCRIPTED_ACG_CONTROL_H
#define KORAGEO_SCRIPTED_ACG_CONTROL_H

#include "scripted_generator.h"

#include <map>
#include <string>
#include <vector>

struct ScriptedACGState {
  std::vector<scripted::Scripted> candidates;
  std::vector<scripted::Scripted> features; // of reverse queries
  int16_t length = 88;
  double false_x = -1000, false_y = -1000, xy_units = 1000;
  std::string coordsys; // a coordinate system's text, empty for none
  // What the geocoder asked.
  double query_point[2] = {0, 0};
  double query_tolerance = 0;
  int32_t query_intersection = 0;
  int batch_starts = 0;
  int batch_finishes = 0;
  int inits = 0;
  size_t next = 0;
  size_t next_feature = 0;
  // The database environment: each table's columns, by upper-case name,
  // and the workspace text its init got.
  std::map<std::string, std::vector<std::string>> tables;
  std::string workspace;
};

// Exported by the library; the tests find it with dlsym.
extern "C" ScriptedACGState *scripted_acg_state();

#endif
