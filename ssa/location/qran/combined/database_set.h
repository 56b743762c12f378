// The database set of a container: its own single database, or a combined
// database of its member containers' sets (and its own database when it
// has one).
#ifndef QRAN_COMBINED_DATABASE_SET_H
#define QRAN_COMBINED_DATABASE_SET_H

#include "database/qran_base.h"

#include <memory>

class CMetaQRAN;
class CQRANGenMetafile;

// The container's database set; failures are kept in the status of the
// database returned (26 for a member, 27 for the container's own files),
// and nothing is returned when no database could be made.
std::unique_ptr<CQRANBase> GetAllQRANs(QRANLib *library, CQRANGenMetafile &container);

// The combined database of the container's member containers, made at the
// first member; none without members. Raises CQranX (28, the member's
// extended status) for a member whose status is not 0, and what opening a
// member container raises.
void GetExternalQRANs(QRANLib *library, CQRANGenMetafile &container,
                      std::unique_ptr<CMetaQRAN> &combined);

#endif
