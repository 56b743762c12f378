/* Envelopes between plane units and the 64-bit system units of a
 * coordinate reference, and the rounding steps of its units, for callers
 * outside the geometry library. */
#ifndef GK_SYSTEM_UNITS_H
#define GK_SYSTEM_UNITS_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Through the reference's false origin and units; an inverted envelope
 * gives the empty system envelope. */
GK_ERROR_CODE GksEnvelopeToSystem(const VL_COORDREF *coordref, const VL_ENVELOPE *envelope,
                                  GkSysEnvelope *outEnvelope);
/* Back to plane units; an inverted envelope gives the empty plane
 * envelope. */
GK_ERROR_CODE GksEnvelopeToPlane(const VL_COORDREF *coordref, const GkSysEnvelope *envelope,
                                 VL_ENVELOPE *outEnvelope);

/* The rounding step of an axis with these units (1.0 for units of 1, else
 * a power of ten), and half a step. */
GK_ERROR_CODE GksCalcCRound(double units, double *round);
GK_ERROR_CODE GksCalcHalfSU(double round, double *half);

#ifdef __cplusplus
}
#endif

#endif
