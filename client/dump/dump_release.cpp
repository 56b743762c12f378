// Dump of a release record.
#include "dump/dump_lines.h"
#include "vlm_release.h"

#include <cstring>
#include <string>

extern "C" void VL_list_release(FILE *stream, const VL_RELEASE *release, const char *prefix)
{
  if (release == nullptr)
    return;
  const vlm::dump::Lines out(stream, prefix, 14);
  fprintf(stream, "%sRelease_Ver:  %d.%d.%d\t%d\n", out.prefix(), release->major, release->minor,
          release->bug, release->release);
  const std::string description(release->desc, strnlen(release->desc, sizeof release->desc));
  out.quoted("Description:", description.c_str());
}
