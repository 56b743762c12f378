// Paths that a request's locator properties name, confined to the
// geocoding folders: the folders of LOCATION_GEOCODE_FOLDERS (separated by
// ":"), else <VLMHOME>/geocode. The search path "GeocodePath" (folders
// separated by ";"), the rule files "FileMAT", "FileSTN", "IntFileMAT" and
// "IntFileSTN" (found along the search path, <VLMHOME>/geocode without
// one) and the street database "Ref.File" (under "DefaultPath" when it is
// relative) must each resolve, environment variables expanded and symbolic
// links followed, inside one of those folders.
#ifndef LOCATION_SSA_PROPERTIES_GEOCODE_PATHS_H
#define LOCATION_SSA_PROPERTIES_GEOCODE_PATHS_H

#include "le_property.h"

#include <stdint.h>

#define SSA_GEOCODE_FOLDERS_VARIABLE "LOCATION_GEOCODE_FOLDERS"

namespace ssa
{

// 0 when every path the properties name is inside a geocoding folder;
// otherwise LE_INVALID_PROPERTY_VALUE, recorded with the property's name.
int32_t confine_geocode_paths(int32_t count, LE_PROPERTY **properties);

} // namespace ssa

#endif
