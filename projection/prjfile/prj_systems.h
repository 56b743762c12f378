// Projected systems that the legacy projection file names whole: state
// plane zones, national grids and the rectified skew orthomorphic systems.
#ifndef KP_PRJFILE_PRJ_SYSTEMS_H
#define KP_PRJFILE_PRJ_SYSTEMS_H

#include "kpproj.h"
#include "prjfile/prj_record.h"

namespace kp
{

// The state plane system of a STATE... record; null with the status.
KP_PROJCS prj_state_plane(const PrjRecord &record, int32_t *status);

// The rectified skew orthomorphic system of an RSO record; null with the
// status.
KP_PROJCS prj_rso_system(const PrjRecord &record, int32_t *status);

// The system of a record whose projection word names one whole
// (GREATBRITAIN, NEWZEALAND without shifts in metres, STATE..., RSO).
// Returns false when the word names none; otherwise the system, or null
// with the status.
bool prj_named_system(const PrjRecord &record, KP_PROJCS *pcs, int32_t *status);

// Fills the record of a system equal to a fixed system or a state plane
// zone of the catalogue; false when it equals none.
bool prj_known_system_record(KP_PROJCS pcs, PrjRecord &record);

} // namespace kp

#endif
