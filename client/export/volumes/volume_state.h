// The volume state record and the steps its operations share.
#ifndef VLM_EXPORT_VOLUME_STATE_H
#define VLM_EXPORT_VOLUME_STATE_H

#include "export/volumes/vlx_volume.h"

#include <rpc/xdr.h>

struct VLXVOLINFO {
  char base_name[VLX_BASE_NAME_SIZE];
  int32_t volume_number;
  FILE *file;
  int32_t mode;
  char mode_text[16];
  bool standard_stream;
  bool multi_volume;
  VL_VLMXRELEASE image;
  FILE *message_stream;
  bool verbose;
  int64_t volume_size;
  int64_t write_position;
  int64_t bytes_written;
  int32_t last_closed_volume;
  int64_t last_closed_end;
  int64_t read_position;
  int64_t bytes_read;
  VL_ERROR_CODE read_error; // why a read callback failed; 0 at the end of the data
  bool data_ended;          // the next volume was missing: no more data
  bool discarding;          // being freed: bytes written are dropped
  XDRBUF *stream;
  char encode_room[1024];
  char decode_room[1024];
  XDR encode_memory;
  XDR decode_memory;
  VL_VLMXINFO *handle;
};

namespace vlx_volume
{

// The version number of the header image's bytes (signed, as read).
int32_t image_version(const VL_VLMXRELEASE &image);
// The fopen mode of an open mode: "rb", "wb+", "rb+".
const char *mode_text(int32_t mode);
void print(const VLXVOLINFO *state, const char *format, ...) __attribute__((format(printf, 2, 3)));

VL_ERROR_CODE write_volume_header(VLXVOLINFO *state);
VL_ERROR_CODE read_volume_header(VLXVOLINFO *state);
VL_ERROR_CODE next_write_volume(VLXVOLINFO *state);
VL_ERROR_CODE next_read_volume(VLXVOLINFO *state);
VL_ERROR_CODE close_volume(VLXVOLINFO *state);

} // namespace vlx_volume

#endif
