/* The address-matching locator library "korageo": the identifiers of its
 * classes and interfaces, and the helpers the locator's parts share. The
 * library's entry points are the component entry points of le_com.h. */
#ifndef KORAGEO_H
#define KORAGEO_H

#include "le_guid.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Interfaces defined by the library. */
extern const GUID IID_IACG;
extern const GUID IID_IReverseACG;
extern const GUID IID_IQueryEngine;
extern const GUID IID_IDynamicQE;
extern const GUID IID_IReverseQE;
extern const GUID IID_IDBEnv;

/* Classes. */
extern const GUID CLSID_KORAGeocoder;
extern const GUID CLSID_QranACG;
extern const GUID CLSID_TableACG;
extern const GUID CLSID_DummyACG;
extern const GUID CLSID_VlmQueryEngine;
extern const GUID CLSID_VlmDBEnv;
extern const GUID CLSID_KORALocatorFactory;
extern const GUID CLSID_NullLocatorFactory;
extern const GUID CLSID_ExprEval;

/* The portable name the engine loads the library by. */
#define KORAGEO_LIBRARY_NAME "korageo"

/* The folder "<value of variable>/geocode" ("/" added only when the value
 * does not end with one; an unset variable reads as empty, a value longer
 * than 255 characters is cut), cut to size-1 characters into `buffer`. 0;
 * -65 for a NULL variable name or buffer or a size below 1. */
int32_t GetGeocodePath(const char *variable, char *buffer, int32_t size);

/* The score as a percentage of the maximum: 0 for a score of 0 or below,
 * else the whole part of (score / maximum + 0.005) x 100, at most 100. */
int16_t MatchNormalizeScore(int16_t score, int16_t maximum);

#ifdef __cplusplus
}
#endif

#endif
