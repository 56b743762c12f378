// Reading numbers the way strtod does in the "C" locale, whatever the
// process locale, without switching any locale.
#ifndef KP_CORE_C_LOCALE_H
#define KP_CORE_C_LOCALE_H

namespace kp
{

double strtod_c(const char *text, char **end);

} // namespace kp

#endif
