/* The address locator over the street table: the system's own address
 * matching library ("korageo") with the sample US address rules, reading
 * its candidates from the street table. */
#ifndef GEOCODE_LOCATOR_H
#define GEOCODE_LOCATOR_H

#include "vlm_error.h"
#include "vlm_locator_api.h"

#define STREETS_LOCATOR "GEOCODE_STREETS_LOC"

/* A locator record of that name holding the locator's properties; its
 * rule files lie in `geocode_path`. */
VL_ERROR_CODE streets_locator(const char *geocode_path, VL_LOCATORINFO **locator);
/* The properties as the geocoding plug-in takes them in one text:
 * NAME=LL"VALUE"; for each, LL the value's length in two hex digits.
 * -66 when `size` bytes cannot hold it. */
VL_ERROR_CODE locator_property_string(const VL_LOCATORINFO *locator, char *text, size_t size);

#endif
