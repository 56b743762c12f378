// The layer's release and build texts.
#include <cstdio>
#include <cstring>

#include "vlm_dbrelease.h"

namespace
{

constexpr const char *kDbmsName = "Oracle9i";
// Fixed when the layer is built: the date of the build and its number.
constexpr const char *kBuildDate = "Thu Mar  3 18:54:58 PST 2005";
constexpr const char *kBuildText = " Build 1269";
constexpr const char *kVersionText = "9.1";
constexpr int32_t kReleaseNumber = 91003;

} // namespace

const char *DB_dbms_get_rev(const char **dbms_name, const char **build_date,
                            const char **build_text)
{
  if (dbms_name)
    *dbms_name = kDbmsName;
  if (build_date)
    *build_date = kBuildDate;
  if (build_text)
    *build_text = kBuildText;
  return kBuildText;
}

VL_ERROR_CODE VLS_get_release(VL_RELEASE *release)
{
  if (!release)
    return -65;
  // Only the first two numbers are in the text: the third stays as it is.
  std::sscanf(kVersionText, "%d.%d.%d", &release->major, &release->minor, &release->bug);
  release->release = kReleaseNumber;
  std::snprintf(release->desc, sizeof release->desc, "%s %s %s", kDbmsName, kBuildText, kBuildDate);
  return 0;
}
