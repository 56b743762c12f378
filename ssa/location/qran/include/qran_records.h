/* Records that cross the street library's interface. Coordinates are
   longitude (x) and latitude (y) in millionths of a degree. Text fields are
   NUL-terminated and NUL-padded. */
#ifndef QRAN_RECORDS_H
#define QRAN_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _ESIPoint {
  int32_t x;
  int32_t y;
} _ESIPoint;

/* A rectangle in the unit of _ESIPoint, top being the larger latitude. */
typedef struct _ESRect {
  float left;
  float top;
  float right;
  float bottom;
} _ESRect;

/* A shape: `count` points owned by the object that filled the record (a
   candidate, a requestor or a shape result) until that object is freed. */
typedef struct _QRANArc {
  int32_t count;
  _ESIPoint *points;
} _QRANArc;

/* Search modes of _QRANGeocodeParams.search_mode. */
enum {
  QRAN_SEARCH_ADDRESS_CITY = 1,
  QRAN_SEARCH_ADDRESS_ZIP = 2,
  QRAN_SEARCH_INTERSECTION_CITY = 3,
  QRAN_SEARCH_INTERSECTION_ZIP = 4,
  QRAN_SEARCH_ADDRESS_NO_ZONE = 5,
  QRAN_SEARCH_INTERSECTION_NO_ZONE = 6
};

/* An address to search for, filled by the caller. */
typedef struct _QRANGeocodeParams {
  char house_number[12];
  char unit_type[12];  /* set by the text-address parser; zero from callers */
  char unit_number[8]; /* likewise */
  char prefix_direction[4];
  char prefix_type[8];
  char street_name[32];
  char street_type[8];
  char suffix_direction[4];
  char second_prefix_direction[4];
  char second_prefix_type[8];
  char second_street_name[32];
  char second_street_type[8];
  char second_suffix_direction[4];
  char city[28];
  char zip[12];
  char state[24];
  int32_t search_mode;
  char candidate_format[80]; /* replaces the default format when not empty */
} _QRANGeocodeParams;

/* One street segment, also the first part of every candidate. */
typedef struct _QRANStreetChain {
  int32_t chain_id;
  int32_t box;
  int32_t ordinal_in_box;
  int32_t shape_offset;
  int32_t extra;
  int32_t left_zone;
  int32_t right_zone;
  int32_t left_from;
  int32_t left_to;
  int32_t right_from;
  int32_t right_to;
  int32_t feature_class;
  char feature_class_code[4];
  char prefix_direction[4];
  char prefix_type[12];
  char street_name[32];
  char street_type[8];
  char suffix_direction[4];
  char full_street_name[80];
  char left_zone_name[28];
  char right_zone_name[28];
  int32_t left_zip;
  int32_t right_zip;
  int32_t state_code;
  char state_abbreviation[4];
} _QRANStreetChain;

/* A street as the street requestor fills it: only the full name is
   written. */
typedef struct _QRANStreet {
  char reserved[60];
  char full_street_name[80];
} _QRANStreet;

/* A scored candidate: its segment, its shape, the matched point and the
   score (0 to 100). */
#pragma pack(push, 1)
typedef struct _QRANGeocodeResult {
  _QRANStreetChain chain;
  _QRANArc shape;
  int32_t location_x;
  int32_t location_y;
  uint8_t score;
} _QRANGeocodeResult;
#pragma pack(pop)

/* Compares two street names for the street-name search; installed by the
   caller with its user data. */
typedef int (*QRANNameComparisonFunc)(const char *first, const char *second, void *user_data);

#ifdef __cplusplus
#define QRAN_LAYOUT_CHECK static_assert
#else
#define QRAN_LAYOUT_CHECK _Static_assert
#endif

QRAN_LAYOUT_CHECK(sizeof(_ESIPoint) == 8, "_ESIPoint is two i32");
QRAN_LAYOUT_CHECK(sizeof(_ESRect) == 16, "_ESRect is four f32");
QRAN_LAYOUT_CHECK(sizeof(_QRANGeocodeParams) == 292, "_QRANGeocodeParams is 292 bytes");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, unit_type) == 12, "unit type at 12");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, unit_number) == 24, "unit number at 24");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, prefix_direction) == 32, "prefix direction at 32");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, prefix_type) == 36, "prefix type at 36");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, street_name) == 44, "street name at 44");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, street_type) == 76, "street type at 76");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, suffix_direction) == 84, "suffix direction at 84");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, second_prefix_direction) == 88,
                  "second prefix direction at 88");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, second_prefix_type) == 92,
                  "second prefix type at 92");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, second_street_name) == 100,
                  "second street name at 100");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, second_street_type) == 132,
                  "second street type at 132");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, second_suffix_direction) == 140,
                  "second suffix direction at 140");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, city) == 144, "city at 144");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, zip) == 172, "ZIP at 172");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, state) == 184, "state at 184");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, search_mode) == 208, "search mode at 208");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeParams, candidate_format) == 212, "candidate format at 212");

QRAN_LAYOUT_CHECK(sizeof(_QRANStreetChain) == 264, "_QRANStreetChain is 264 bytes");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, box) == 4, "box at 4");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, ordinal_in_box) == 8, "ordinal at 8");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, shape_offset) == 12, "shape offset at 12");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, extra) == 16, "extra field at 16");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, left_zone) == 20, "left zone at 20");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, right_zone) == 24, "right zone at 24");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, left_from) == 28, "left from at 28");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, left_to) == 32, "left to at 32");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, right_from) == 36, "right from at 36");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, right_to) == 40, "right to at 40");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, feature_class) == 44, "feature class at 44");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, feature_class_code) == 48, "class code at 48");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, prefix_direction) == 52, "prefix direction at 52");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, prefix_type) == 56, "prefix type at 56");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, street_name) == 68, "street name at 68");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, street_type) == 100, "street type at 100");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, suffix_direction) == 108, "suffix direction at 108");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, full_street_name) == 112, "full name at 112");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, left_zone_name) == 192, "left zone name at 192");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, right_zone_name) == 220, "right zone name at 220");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, left_zip) == 248, "left ZIP at 248");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, right_zip) == 252, "right ZIP at 252");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, state_code) == 256, "state code at 256");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreetChain, state_abbreviation) == 260,
                  "state abbreviation at 260");

/* The records that hold a point array grow with the pointer: the arc is
   the count and the pointer at its natural alignment. */
QRAN_LAYOUT_CHECK(offsetof(_QRANArc, points) == sizeof(void *), "points behind the count");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeResult, shape) == 264, "shape behind the chain");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeResult, location_x) == 264 + sizeof(_QRANArc),
                  "location behind the shape");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeResult, location_y) == 268 + sizeof(_QRANArc),
                  "location y behind location x");
QRAN_LAYOUT_CHECK(offsetof(_QRANGeocodeResult, score) == 272 + sizeof(_QRANArc),
                  "score behind the location");
QRAN_LAYOUT_CHECK(sizeof(_QRANGeocodeResult) == 273 + sizeof(_QRANArc), "score byte last");
QRAN_LAYOUT_CHECK(offsetof(_QRANStreet, full_street_name) == 60, "street full name at 60");

#undef QRAN_LAYOUT_CHECK

#ifdef __cplusplus
}
#endif

#endif
