// Operations on the shape record _QRANArc, whose points belong to the
// object that filled it.
#ifndef QRAN_STATUS_ARC_H
#define QRAN_STATUS_ARC_H

#include "qran_records.h"

// Makes `destination` a deep copy of `source` in fresh storage (malloc);
// when that cannot be allocated the destination becomes empty. The
// destination's old points are not freed.
void ArcClone(_QRANArc &destination, const _QRANArc &source);

// Frees the points (taken from malloc) and sets the count to 0.
void ArcEmpty(_QRANArc &arc);

#endif
