/* The geocoder's matching preferences, handed to candidate generators and
 * matchers. */
#ifndef KORAGEO_MATCHPREF_H
#define KORAGEO_MATCHPREF_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct MatchPref {
  double Offset;        /* "SideOffset" */
  double OffsetRef;     /* "SideOffset" in reference units */
  double Squeeze;       /* "EndOffset", percent of the feature's length */
  double MinMatchScore; /* "MinimumMatchScore" */
  double MinCandScore;  /* "MinimumCandidateScore" */
  double SpellSens;     /* "SpellingSensitivity" */
  int32_t Interpolate;
  int32_t OutputXY;
  int32_t OutputStanAddress;
  int32_t OutputPercentAlong;
  int32_t OutputFID;
  int32_t MatchIfScoreTie;
  int32_t UseFallback;
  int32_t UseGeoOffset; /* 1 when the reference data is geographic */
  double UnitFactor;    /* the reference unit in metres, or in radians when geographic */
};

#ifdef __cplusplus
}
#endif

#endif
