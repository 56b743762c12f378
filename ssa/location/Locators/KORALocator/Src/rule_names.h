// Rule-file names taken from a locator's properties: only bare names, which
// are opened inside the geocode folder (or read from the rule table).
#ifndef KORAGEO_RULE_NAMES_H
#define KORAGEO_RULE_NAMES_H

#include <cstring>

namespace korageo
{

// True for a non-empty name without "/" other than "." and "..".
inline bool is_bare_file_name(const char *name)
{
  return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

} // namespace korageo

#endif
