// What builds a geographic transformation of the catalogue shares with the
// user object-edit reader: the clean-up after a failed build.
#ifndef KP_CATALOGUE_GEOGTRAN_BUILD_H
#define KP_CATALOGUE_GEOGTRAN_BUILD_H

#include "kpproj.h"

namespace kp::catalogue
{

// Frees both systems, the method and the parameter of every one of the
// KP_PARAMETER_SLOTS slots; each may be null.
void kp_factory_geogtran_parts_del(KP_GEOGCS source, KP_GEOGCS target, KP_METHOD method,
                                   KP_PARAMETER *slots);

} // namespace kp::catalogue

#endif
