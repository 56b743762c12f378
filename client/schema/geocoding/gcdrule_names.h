// Geocoding rule files: a file name as the key of its row in the rule
// table, and a file's bytes read whole.
#ifndef VLM_SCHEMA_GEOCODING_GCDRULE_NAMES_H
#define VLM_SCHEMA_GEOCODING_GCDRULE_NAMES_H

#include <cstdio>
#include <string>
#include <vector>

namespace gcdrule
{

struct Key {
  std::string style; // the base name before its last '.', lower case
  std::string type;  // after the last '.', lower case; empty without one
};

// The key of "dir/STYLE.TYPE": the base name follows the last '/'.
Key key_of(const char *file_name);

// The file's bytes from its start to its end: 0, -361 when seeking,
// telling or reading fails, -13 when no buffer can be had.
int read_whole(FILE *file, std::vector<unsigned char> *bytes);

} // namespace gcdrule

#endif
