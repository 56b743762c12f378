// Positions, the open mode, end of stream and flush of a volume state,
// and the long codec of block ids.
#include "export/volumes/volume_state.h"

#include "vlm_files.h"

#include <cstring>

namespace
{

int64_t header_size(const VLXVOLINFO *state)
{
  return state->image.version >= 810 ? VLX_VOLUME_HEADER_SIZE : VLX_SHORT_HEADER_SIZE;
}

// The position of the next byte the stream has not handed out: the file
// position less what the stream holds read ahead, which may reach back
// into the volume before.
VL_ERROR_CODE read_position(VLXVOLINFO *state, int32_t *volume, int64_t *position)
{
  *volume = state->volume_number;
  if (state->file == nullptr)
    return 0;
  int64_t at = 0;
  if (VLS_lfgetpos(state->file, &at) != 0)
    return -1;
  int32_t unread = 0;
  XDRBUF_get_unread(state->stream, &unread);
  int64_t back = at - unread;
  if (back < header_size(state) && state->volume_number > 0 &&
      state->last_closed_volume == state->volume_number - 1) {
    *volume = state->volume_number - 1;
    back = state->last_closed_end - (header_size(state) - back);
  }
  *position = back;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLXVOL_getpos(VLXVOLINFO *state, int32_t *volume, int64_t *position)
{
  if (VLXVOLINFO_ok(state) != 0 || volume == nullptr || position == nullptr)
    return -65;
  *volume = 0;
  *position = 0;
  if (state->mode == VLX_MODE_UPDATE) {
    vlx_volume::print(state, "VLXVOL_getpos: not supported \n");
    return -1;
  }
  if (state->mode == VLX_MODE_READ)
    return read_position(state, volume, position);
  if (XDRBUF_flush(state->stream) != 0)
    return -1;
  *volume = state->volume_number;
  if (state->file != nullptr && VLS_lfgetpos(state->file, position) != 0 && !state->standard_stream)
    return -1;
  return 0;
}

extern "C" VL_ERROR_CODE VLXVOL_setpos(VLXVOLINFO *state, int32_t volume, int64_t position)
{
  if (VLXVOLINFO_ok(state) != 0)
    return -65;
  if (state->standard_stream)
    return -296;
  if (state->mode == VLX_MODE_WRITE)
    return -1;
  if (state->mode == VLX_MODE_READ)
    XDRBUF_trash(state->stream);
  else if (XDRBUF_flush(state->stream) != 0)
    return -1;
  if (state->multi_volume && volume != state->volume_number) {
    if (vlx_volume::close_volume(state) != 0)
      return -1;
    state->volume_number = volume;
  }
  if (state->file == nullptr) {
    VL_ERROR_CODE rc = vlx_volume::next_read_volume(state);
    if (rc != 0)
      return rc < -1 && rc != -4 ? rc : -1;
  }
  if (VLS_lfsetpos(state->file, position) != 0)
    return -1;
  VLS_lfclearerr(state->file);
  state->data_ended = false;
  state->read_error = 0;
  if (state->mode == VLX_MODE_READ)
    state->read_position = position;
  else
    state->write_position = position;
  return 0;
}

extern "C" VL_ERROR_CODE VLXVOL_set_iomode(VLXVOLINFO *state, int32_t mode)
{
  if (VLXVOLINFO_ok(state) != 0)
    return -65;
  if (mode == state->mode)
    return 0;
  if (mode < VLX_MODE_READ || mode > VLX_MODE_UPDATE)
    return -66;
  bool decodes = XDRBUF_is_decode(state->stream) != 0;
  if ((mode == VLX_MODE_READ) != decodes)
    return -1;
  int rc = XDRBUF_send_end_of_file(state->stream);
  if (rc != 0)
    return rc;
  state->mode = mode;
  std::strcpy(state->mode_text, vlx_volume::mode_text(mode));
  return 0;
}

extern "C" VL_ERROR_CODE VLXVOL_eof(VLXVOLINFO *state)
{
  if (VLXVOLINFO_ok(state) != 0)
    return -65;
  if (state->standard_stream)
    return 0;
  return XDRBUF_send_end_of_file(state->stream);
}

extern "C" VL_ERROR_CODE VLXVOL_flush(VLXVOLINFO *state)
{
  if (VLXVOLINFO_ok(state) != 0)
    return -65;
  if (state->mode == VLX_MODE_READ)
    return 0;
  return XDRBUF_flush(state->stream) == 0 ? 0 : -1;
}

extern "C" bool_t VLXVOL_xdr_long(VLXVOLINFO *state, int32_t *value)
{
  return VLXVOLINFO_ok(state) == 0 && XDRBUF_long(state->stream, value);
}

extern "C" VL_ERROR_CODE VLXVOL_read_long(VLXVOLINFO *state, int32_t *value)
{
  if (VLXVOLINFO_ok(state) != 0 || !XDRBUF_is_decode(state->stream))
    return -1;
  return VLXVOL_xdr_long(state, value) ? 0 : -1;
}

extern "C" VL_ERROR_CODE VLXVOL_write_long(VLXVOLINFO *state, int32_t value)
{
  if (VLXVOLINFO_ok(state) != 0 || !XDRBUF_is_encode(state->stream))
    return -1;
  return VLXVOL_xdr_long(state, &value) ? 0 : -1;
}
