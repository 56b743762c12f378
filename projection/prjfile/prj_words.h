// Datum, spheroid and projection words of the legacy projection file.
#ifndef KP_PRJFILE_PRJ_WORDS_H
#define KP_PRJFILE_PRJ_WORDS_H

#include "kpproj.h"
#include "prjfile/prj_record.h"

#include <string>

namespace kp
{

// The datum of the record: from the sphere radius of a sphere-based
// projection, else from the DATUM word, else from the SPHEROID word or the
// axes on parameter line 0. Null with the status on failure.
KP_DATUM prj_datum(const PrjRecord &record, int32_t *status);

// The projection of a general projection word, with its parameters put into
// slots; linear_factor is the projected system's metres per unit. Null with
// the status on failure (slots then hold nothing).
KP_PROJECTION prj_projection(const PrjRecord &record, double linear_factor, KP_PARAMETER *slots,
                             int32_t *status);

// The UTM zone of a UTM record: the ZONE field, else the zone of the
// longitude on parameter line 1, held to 1..60 (0 when it is not a number).
int32_t prj_utm_zone(const PrjRecord &record);

bool starts_with(const std::string &text, const char *prefix);

} // namespace kp

#endif
