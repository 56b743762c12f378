// Readers of whole texts: split the text at the kind's keyword, then read
// the element from the first token on.
#include "text/objstring_tokens.h"

#include "kpproj.h"

namespace
{

template <typename Object>
Object read_text(const char *text, const char *keyword,
                 Object (*from_tokens)(char **, int32_t, int32_t, int32_t *, int32_t *))
{
  if (text == nullptr)
    return nullptr;
  kp::TokenTable table;
  if (!table.split(text, keyword) || table.count() < 1)
    return nullptr;
  int32_t first = 0;
  int32_t last = 0;
  return from_tokens(table.tokens(), table.count(), 0, &first, &last);
}

} // namespace

extern "C" KP_UNIT kp_unit_from_string(const char *text)
{
  return read_text(text, "UNIT", kp_unit_from_tokens);
}

extern "C" KP_SPHEROID kp_spheroid_from_string(const char *text)
{
  return read_text(text, "SPHEROID", kp_spheroid_from_tokens);
}

extern "C" KP_PRIMEM kp_primem_from_string(const char *text)
{
  return read_text(text, "PRIMEM", kp_primem_from_tokens);
}

extern "C" KP_DATUM kp_datum_from_string(const char *text)
{
  return read_text(text, "DATUM", kp_datum_from_tokens);
}

extern "C" KP_GEOGCS kp_geogcs_from_string(const char *text)
{
  return read_text(text, "GEOGCS", kp_geogcs_from_tokens);
}

extern "C" KP_GEOXYZCS kp_geoxyzcs_from_string(const char *text)
{
  return read_text(text, "GEOXYZCS", kp_geoxyzcs_from_tokens);
}

extern "C" KP_PROJECTION kp_projection_from_string(const char *text)
{
  return read_text(text, "PROJECTION", kp_projection_from_tokens);
}

extern "C" KP_PARAMETER kp_parameter_from_string(const char *text)
{
  return read_text(text, "PARAMETER", kp_parameter_from_tokens);
}

extern "C" KP_PROJCS kp_projcs_from_string(const char *text)
{
  return read_text(text, "PROJCS", kp_projcs_from_tokens);
}

extern "C" KP_METHOD kp_method_from_string(const char *text)
{
  return read_text(text, "METHOD", kp_method_from_tokens);
}

extern "C" KP_GEOGTRAN kp_geogtran_from_string(const char *text)
{
  return read_text(text, "GEOGTRAN", kp_geogtran_from_tokens);
}
