// The texts a client gives to state and version requests: byte 0 picks
// the reader (0 the condition of a state list, 1 of a version list, 2 a
// qualified version name); the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "streams/versions/list_conditions.h"
#include "streams/versions/version_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::string first = text.substr(0, text.find('\0'));
  switch (data[0] % 3) {
  case 2:
    sv_version_name_check(first.c_str());
    break;
  default: {
    char *condition = nullptr;
    const VL_ERROR_CODE status = sv_list_condition(
        first.c_str(), data[0] % 3 == 0 ? SV_STATES_COLUMNS : SV_VERSIONS_COLUMNS, &condition);
    // What passes is the text itself in parentheses.
    if (status == 0 && condition && std::strlen(condition) < 2)
      std::abort();
    std::free(condition);
  }
  }
  return 0;
}
