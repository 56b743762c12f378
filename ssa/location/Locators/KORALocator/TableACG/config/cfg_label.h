// The trace label of the reference-data configuration and its requests.
#ifndef KORAGEO_CFG_LABEL_H
#define KORAGEO_CFG_LABEL_H

namespace korageo
{
inline const char *const kCfgLabel = "ssa/location/Locators/KORALocator/TableACG/TableACGCfg";
inline const char *const kRequestLabel = "ssa/location/Locators/KORALocator/TableACG/Request";
} // namespace korageo

#endif
