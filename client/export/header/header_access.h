// The stream of an export handle and the version rules of its blocks.
#ifndef VLM_EXPORT_HEADER_ACCESS_H
#define VLM_EXPORT_HEADER_ACCESS_H

#include "export/header/vlmx_header.h"

namespace vlmx_header
{

// The handle's stream, or null when it has no volume state.
XDRBUF *stream_of(VL_VLMXINFO *handle);
// 0 when a layer or column-definition block fits the handle's version:
// 8.1 and later, or a 3.x file; else -66.
VL_ERROR_CODE check_block_version(const VL_VLMXINFO *handle);
// 0 when the stream codes in the asked direction, else -1.
VL_ERROR_CODE check_direction(VL_VLMXINFO *handle, bool encode);

} // namespace vlmx_header

#endif
