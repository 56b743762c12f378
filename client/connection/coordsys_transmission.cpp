// A coordinate reference's coordinate system as the text that travels
// with it: written before sending, read back after receipt.
#include "gk_coordref.h"
#include "vlm_client_routines.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE no_memory = -13;

} // namespace

extern "C" VL_ERROR_CODE VLS_prepare_coordsys_for_transmission(VL_COORDREF *coordref)
{
  if (coordref == nullptr)
    return invalid_pointer;
  // Written in a buffer of the description's full size, then kept at its
  // own length: a text the reference holds already may be shorter.
  char description[GK_DESCRIPTION_SIZE] = {};
  if (const GK_ERROR_CODE rc = GkCoordRefGetDescription(coordref, description); rc != GK_SUCCESS)
    return VLS_map_shape_error_to_client(rc);
  char *text = strdup(description);
  if (text == nullptr)
    return no_memory;
  std::free(coordref->text);
  coordref->text = text;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rebuild_transmitted_coordsys(VL_COORDREF *coordref)
{
  if (coordref == nullptr)
    return invalid_pointer;
  if (coordref->text == nullptr)
    return 0;
  if (const GK_ERROR_CODE rc = GkCoordRefSetByDescription(coordref, coordref->text);
      rc != GK_SUCCESS)
    return VLS_map_shape_error_to_client(rc);
  std::free(coordref->text);
  coordref->text = nullptr;
  return 0;
}
