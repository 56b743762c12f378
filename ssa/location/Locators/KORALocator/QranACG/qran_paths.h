// The street database file a locator's properties name, and the check
// that it lies inside a geocoding folder.
#ifndef KORAGEO_QRAN_PATHS_H
#define KORAGEO_QRAN_PATHS_H

#include "le_property.h"

#include <cstdint>

// The folders street databases may be read from, separated by ":";
// <VLMHOME>/geocode without it.
#define KORAGEO_GEOCODE_FOLDERS_VARIABLE "LOCATION_GEOCODE_FOLDERS"

namespace korageo
{

// The path of `file` (environment variables expanded) under `folder` when
// it is relative and the folder is not empty; -1 for a path longer than
// 254 characters or one that does not expand.
int32_t get_full_path(const char *file, const char *folder, char *buffer, int32_t size);
// "Ref.File" (required) under "DefaultPath" (optional).
int32_t get_ref_file_from_properties(int32_t count, LE_PROPERTY **properties, char *buffer,
                                     int32_t size);
// The street database path of the properties, refused with
// LE_QRANACG_CANNOT_LOAD_QRN_FILE (the info naming "Ref.File" as given)
// unless it resolves inside a geocoding folder. `given` (256 bytes) gets
// the "Ref.File" value for messages to the client.
int32_t street_database_path(int32_t count, LE_PROPERTY **properties, char *path, char *given);

} // namespace korageo

#endif
