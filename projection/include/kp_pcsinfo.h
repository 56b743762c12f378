/* The projection summary of a projected system: the longitude its map is
 * centred on, what becomes of each pole and four outline flags. */
#ifndef KP_PCSINFO_H
#define KP_PCSINFO_H

#include "kpproj.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pole placement: 0 not in the valid area, 1 on its outline, 2 within.
 * Pole form: 0 none, 1 a point, 2 a straight line, 3 a curved line. */
typedef struct KP_PCSINFO {
  double center_longitude; /* in the geographic system's angular unit */
  uint8_t north_placement : 2;
  uint8_t north_form : 2;
  uint8_t south_placement : 2;
  uint8_t south_form : 2;
  uint8_t interrupted : 1;
  uint8_t convex_outline : 1;
  uint8_t whole_world : 1; /* the whole globe, or all of it but a small cap */
  uint8_t polyhedral : 1;
  uint8_t : 4;
} KP_PCSINFO;

/* The summary of a projected system whose projection is a predefined one;
 * null for anything else, for parameters that give no usable map, or when
 * memory runs out. Freed with kp_pcsinfo_del. */
KP_PCSINFO *kp_pcsinfo_generate(KP_COORDSYS coordsys);
void kp_pcsinfo_del(KP_PCSINFO *info);

#ifdef __cplusplus
}
#endif

#endif
