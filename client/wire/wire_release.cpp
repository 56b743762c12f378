// Wire forms of the release record.
#include "vlm_release.h"
#include "wire_fields.h"

#include <cstddef>
#include <cstring>

using namespace wire;

namespace
{

#define RL(member) offsetof(VL_RELEASE, member)
constexpr Field kReleaseFields[] = {
    field(0, RL(major), Kind::I32, 0),     field(4, RL(minor), Kind::I32, 0),
    field(8, RL(bug), Kind::I32, 0),       text(12, RL(desc), 96, 96, 0),
    field(108, RL(release), Kind::I32, 0), field(112, RL(reserved), Kind::I32, 0),
};
#undef RL

constexpr size_t kOldDescription = 64;

// The first 64 description bytes as XDR characters of four bytes.
bool_t xdr_old_description(XDR *xdrs, char *desc)
{
  for (size_t i = 0; i < kOldDescription; ++i) {
    int32_t character = static_cast<unsigned char>(desc[i]);
    if (!xdr_int32_t(xdrs, &character))
      return FALSE;
    if (xdrs->x_op == XDR_DECODE)
      desc[i] = static_cast<char>(character);
  }
  if (xdrs->x_op == XDR_DECODE)
    desc[kOldDescription] = '\0';
  return TRUE;
}

bool_t xdr_release(XDR *xdrs, VL_RELEASE *release, bool with_further_word)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (!xdr_int32_t(xdrs, &release->major) || !xdr_int32_t(xdrs, &release->minor) ||
      !xdr_int32_t(xdrs, &release->bug))
    return FALSE;
  if (release->major > 3) {
    if (!VLS_xdr_text(xdrs, release->desc, sizeof release->desc, sizeof release->desc))
      return FALSE;
    if (with_further_word && !xdr_int32_t(xdrs, &release->reserved))
      return FALSE;
  } else if (!xdr_old_description(xdrs, release->desc)) {
    return FALSE;
  }
  return xdr_int32_t(xdrs, &release->release);
}

} // namespace

extern "C" void VLS_put_release_image(const VL_RELEASE *release, unsigned char *image)
{
  std::memset(image, 0, VLS_RELEASE_IMAGE_SIZE);
  put_fields(kReleaseFields, release, image);
}

extern "C" void VLS_get_release_image(const unsigned char *image, int32_t form, VL_RELEASE *release)
{
  if (form != VLS_FORM_30) {
    get_fields(kReleaseFields, image,
               form == VLS_FORM_83 ? VLS_RELEASE_83_IMAGE_SIZE : VLS_RELEASE_IMAGE_SIZE, release);
    return;
  }
  release->major = get_i32(image, 0);
  release->minor = get_i32(image, 4);
  release->bug = get_i32(image, 8);
  std::memset(release->desc, 0, sizeof release->desc);
  std::memcpy(release->desc, image + 12, kOldDescription);
  release->release = get_i32(image, 76);
}

extern "C" bool_t xdr_RELEASE(XDR *xdrs, VL_RELEASE *release)
{
  return xdr_release(xdrs, release, true);
}

extern "C" bool_t xdr_RELEASE_83(XDR *xdrs, VL_RELEASE *release)
{
  return xdr_release(xdrs, release, false);
}
