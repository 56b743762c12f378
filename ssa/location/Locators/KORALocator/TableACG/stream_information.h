// The stream information a server-side plug-in hands the engine instance
// (attribute LE_ENV_SSA_STREAM_INFO): 19 words, the last three the version
// state (state id, difference state id, difference type) that the
// streams of the locator's database parts work in.
#ifndef KORAGEO_STREAM_INFORMATION_H
#define KORAGEO_STREAM_INFORMATION_H

#include "le_instance.h"
#include "vlm_connection.h"

#include <cstdint>

namespace korageo
{

struct StreamInformation {
  int32_t state_id;
  int32_t difference_id;
  int32_t difference_type;
  bool present; // false: the instance carries none, streams keep their default state
};

// A copy of the instance's stream information (present false without it).
StreamInformation read_stream_information(LE_INSTANCE *instance)
    __attribute__((visibility("hidden")));
// Sets the stream to the version state of `information` when present. 0 or
// the client's status.
int32_t set_stream_state(VL_STREAM *stream, const StreamInformation &information)
    __attribute__((visibility("hidden")));

// True for a name the database would read as one table or column name,
// qualified or not: every part that VL_table_parse_qualified_name gives
// is an identifier (a letter or "_", then letters, digits, "_", "$", "#").
bool is_checked_table_name(VL_CONNECTION *connection, const char *name)
    __attribute__((visibility("hidden")));
bool is_checked_column_name(VL_CONNECTION *connection, const char *name)
    __attribute__((visibility("hidden")));

} // namespace korageo

#endif
