// Readers of DATUM, GEOGCS and GEOXYZCS elements, whose parts are nested
// elements.
#include "core/object_model.h"
#include "text/objstring_readers.h"

#include <algorithm>

namespace
{

// Names that older texts spell differently, and the spelling stored.
struct Alias {
  const char *read;
  const char *stored;
};
constexpr Alias kDatumAlias = {"D_Deutsche_Hauptdreiecksnetz", "D_Deutsches_Hauptdreiecksnetz"};
constexpr Alias kGeogcsAlias = {"GCS_Deutsche_Hauptdreiecksnetz",
                                "GCS_Deutsches_Hauptdreiecksnetz"};

std::string name_with_alias(const char *token, const Alias &alias)
{
  bool comma = false;
  std::string name = kp::element_name(token, &comma);
  if (!comma && kp_strcmp_ci(name.c_str(), alias.read) == 0)
    name = alias.stored;
  return name;
}

} // namespace

extern "C" KP_DATUM kp_datum_from_tokens(char **tokens, int32_t count, int32_t start,
                                         int32_t *first, int32_t *last)
{
  kp::Extent extent{start, start};
  const int32_t at = kp::find_keyword(tokens, count, start, "DATUM", 6);
  if (at < 0) {
    kp::report(extent, first, last);
    return nullptr;
  }
  extent.first = at;
  const std::string name = name_with_alias(tokens[at + 1], kDatumAlias);
  kp::Extent part;
  KP_SPHEROID spheroid = kp_spheroid_from_tokens(tokens, count, at + 2, &part.first, &part.last);
  extent.last = part.last;
  kp::report(extent, first, last);
  if (spheroid == nullptr)
    return nullptr;
  KP_DATUM datum = kp_datum_new(name.c_str(), spheroid);
  if (datum == nullptr) {
    kp_spheroid_del(spheroid);
    return nullptr;
  }
  kp_datum_status_set(datum, KP_STATUS_FROM_TEXT);
  return datum;
}

extern "C" KP_GEOGCS kp_geogcs_from_tokens(char **tokens, int32_t count, int32_t start,
                                           int32_t *first, int32_t *last)
{
  kp::Extent extent{start, start};
  const int32_t at = kp::find_keyword(tokens, count, start, "GEOGCS", 14);
  if (at < 0) {
    kp::report(extent, first, last);
    return nullptr;
  }
  extent.first = at;
  const std::string name = name_with_alias(tokens[at + 1], kGeogcsAlias);
  int32_t s = at + 2;

  kp::Extent datum_at;
  KP_DATUM datum = kp_datum_from_tokens(tokens, count, s, &datum_at.first, &datum_at.last);
  if (datum == nullptr) {
    extent.last = datum_at.last;
    kp::report(extent, first, last);
    return nullptr;
  }
  if (datum_at.first == s)
    s = datum_at.last + 1;

  kp::Extent primem_at;
  KP_PRIMEM primem = kp_primem_from_tokens(tokens, count, s, &primem_at.first, &primem_at.last);
  if (primem == nullptr) {
    extent.last = primem_at.last;
    kp::report(extent, first, last);
    kp_datum_del(datum);
    return nullptr;
  }
  if (primem_at.first == s) {
    s = primem_at.last + 1;
    if (s == datum_at.first)
      s = datum_at.last + 1;
  }

  kp::Extent unit_at;
  KP_UNIT unit = kp_unit_from_tokens(tokens, count, s, &unit_at.first, &unit_at.last);
  if (unit == nullptr) {
    extent.last = unit_at.last;
    kp::report(extent, first, last);
    kp_datum_del(datum);
    kp_primem_del(primem);
    return nullptr;
  }

  extent.last = std::max({datum_at.last, primem_at.last, unit_at.last});
  kp::report(extent, first, last);
  KP_GEOGCS gcs = kp_geogcs_new(name.c_str(), datum, primem, unit);
  if (gcs == nullptr) {
    kp_datum_del(datum);
    kp_primem_del(primem);
    kp_unit_del(unit);
    return nullptr;
  }
  kp_geogcs_status_set(gcs, KP_STATUS_FROM_TEXT);
  return gcs;
}

extern "C" KP_GEOXYZCS kp_geoxyzcs_from_tokens(char **tokens, int32_t count, int32_t start,
                                               int32_t *first, int32_t *last)
{
  kp::Extent extent{start, start};
  const int32_t at = kp::find_keyword(tokens, count, start, "GEOXYZCS", 19);
  if (at < 0) {
    kp::report(extent, first, last);
    return nullptr;
  }
  extent.first = at;
  const std::string name = kp::element_name(tokens[at + 1]);

  kp::Extent gcs_at;
  KP_GEOGCS gcs = kp_geogcs_from_tokens(tokens, count, at + 2, &gcs_at.first, &gcs_at.last);
  if (gcs == nullptr) {
    extent.last = gcs_at.last;
    kp::report(extent, first, last);
    return nullptr;
  }
  const int32_t unit_start = gcs_at.first == at + 2 ? gcs_at.last + 1 : at + 2;
  kp::Extent unit_at;
  KP_UNIT unit = kp_unit_from_tokens(tokens, count, unit_start, &unit_at.first, &unit_at.last);
  extent.last = std::max(gcs_at.last, unit_at.last);
  kp::report(extent, first, last);
  if (unit == nullptr) {
    kp_geogcs_del(gcs);
    return nullptr;
  }
  KP_GEOXYZCS xyz = kp_geoxyzcs_new(name.c_str(), gcs, unit);
  if (xyz == nullptr) {
    kp_geogcs_del(gcs);
    kp_unit_del(unit);
    return nullptr;
  }
  kp_geoxyzcs_status_set(xyz, KP_STATUS_FROM_TEXT);
  return xyz;
}
