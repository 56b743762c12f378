#include "vlm_query_records.h"

#include <cstring>

extern "C" void VLS_initialize_queryinfo(VL_QUERYINFO *info)
{
  if (!info)
    return;
  char *const first = reinterpret_cast<char *>(&info->logfile);
  std::memset(first, 0, sizeof *info - static_cast<size_t>(first - reinterpret_cast<char *>(info)));
  info->query_type = VL_QUERYTYPE_JSFA;
}
