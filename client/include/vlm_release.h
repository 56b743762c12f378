/* The release record that client and worker exchange at connection, with
 * its wire forms. */
#ifndef VLM_RELEASE_H
#define VLM_RELEASE_H

#include "vlm_wire.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Release number of this system. */
#define VL_CURRENT_RELEASE 91003

typedef struct VL_RELEASE {
  int32_t major;
  int32_t minor;
  int32_t bug;
  char desc[96];
  int32_t release;
  int32_t reserved; /* current form only */
} VL_RELEASE;

#define VLS_RELEASE_IMAGE_SIZE    116
#define VLS_RELEASE_83_IMAGE_SIZE 112
#define VLS_RELEASE_30_IMAGE_SIZE 80 /* read only */

/* The current image; the 8.3 image is its first 112 bytes. */
void VLS_put_release_image(const VL_RELEASE *release, unsigned char *image);
/* form VLS_FORM_CURRENT, VLS_FORM_83 or VLS_FORM_30 (numbers, a 64-byte
 * description and the release number at 76). Fields a form lacks stay. */
void VLS_get_release_image(const unsigned char *image, int32_t form, VL_RELEASE *release);

/* Peers of major release 3 or below carry 64 description characters of
 * four bytes each and no further word. */
bool_t xdr_RELEASE(XDR *xdrs, VL_RELEASE *release);
bool_t xdr_RELEASE_83(XDR *xdrs, VL_RELEASE *release);

#ifdef __cplusplus
}
#endif

#endif
