// Building the legacy projection file of a coordinate system.
#ifndef KP_PRJFILE_PRJ_WRITER_H
#define KP_PRJFILE_PRJ_WRITER_H

#include "kpproj.h"
#include "prjfile/prj_record.h"

#include <string>

namespace kp
{

// What the projection step needs of a projected system.
struct ProjectedSystem {
  KP_PROJCS pcs;
  double angular; // degrees per angular unit
  double linear;  // metres per linear unit
  double axis;    // semi-major axis in metres
  double flattening;
  double e2;
};

// Angle text of a parameter line: degrees, minutes and seconds ("%4d %2d"
// and the seconds without trailing zeros), "  -0" for small negative
// angles.
std::string prj_angle_text(double degrees);

// The number text the file uses.
std::string prj_number_text(double value);

// Writes the projection word, the parameter lines and, where the projection
// needs them, the zone and shifts; 0 or a status.
int32_t prj_projection_lines(const ProjectedSystem &system, PrjRecord &record);

// The record of a geographic or projected system; 0 or a status.
int32_t prj_build_record(KP_COORDSYS cs, KP_UNIT zunit, PrjRecord &record);

// The lines of the file, each ended by a line feed.
std::string prj_layout(const PrjRecord &record);

} // namespace kp

#endif
