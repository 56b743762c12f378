// The trace labels of requests and of queries.
#ifndef KORAGEO_QUERY_LABEL_H
#define KORAGEO_QUERY_LABEL_H

namespace korageo
{
inline const char *const kTableQueryLabel = "ssa/location/Locators/KORALocator/TableACG/TableQuery";
inline const char *const kQueryLabel = "ssa/location/Locators/KORALocator/TableACG/ExprExec";
} // namespace korageo

#endif
