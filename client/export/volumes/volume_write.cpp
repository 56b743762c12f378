// Writing volumes: the write callback, opening the next volume and its
// header.
#include "export/volumes/volume_state.h"

#include "vlm_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{

// New volumes never replace a file that is already there.
constexpr const char *kCreateMode = "wb+x";

void header_bytes(VLXVOLINFO *state, unsigned char *header)
{
  std::memcpy(header, state->image.magic, 4);
  header[4] = state->image.version_major;
  header[5] = state->image.version_minor;
  header[6] = state->image.version_patch;
  header[7] = state->image.variant;
  header[8] = static_cast<unsigned char>(state->image.volume_type);
  header[9] = state->image.reserved;
  header[10] = state->image.volume_flags;
  header[11] = state->image.release_sub;
  std::memcpy(header + 12, state->image.reserved2, 4);
}

} // namespace

namespace vlx_volume
{

VL_ERROR_CODE write_volume_header(VLXVOLINFO *state)
{
  unsigned char header[VLX_VOLUME_HEADER_SIZE] = {};
  size_t length = VLX_SHORT_HEADER_SIZE;
  if (state->image.version >= 810) {
    state->image.volume_type = !state->multi_volume ? 'S' : state->volume_number == 0 ? 'M' : 'V';
    state->image.volume_number = state->volume_number;
    int32_t number = state->volume_number;
    xdr_setpos(&state->encode_memory, 0);
    if (!xdr_int(&state->encode_memory, &number))
      return -1;
    std::memcpy(header + 16, state->encode_room, 4);
    length = VLX_VOLUME_HEADER_SIZE;
  }
  header_bytes(state, header);
  if (VLS_lfwrite(header, 1, length, state->file) != length)
    return -1;
  int64_t position = 0;
  if (VLS_lfgetpos(state->file, &position) != 0) {
    if (!state->standard_stream)
      return -1;
    position = static_cast<int64_t>(length);
  }
  state->write_position = position;
  return 0;
}

VL_ERROR_CODE next_write_volume(VLXVOLINFO *state)
{
  if (state->mode == VLX_MODE_READ)
    return -66;
  char name[VLX_VOLUME_NAME_SIZE];
  if (state->file == nullptr) {
    if (state->volume_number < 0)
      return -66;
    if (state->multi_volume)
      VLXVOL_volume_name(state->base_name, state->volume_number, name);
    else
      std::strcpy(name, state->base_name);
  } else if (state->multi_volume) {
    if (close_volume(state) != 0)
      return -1;
    ++state->volume_number;
    VLXVOL_volume_name(state->base_name, state->volume_number, name);
  } else if (!state->standard_stream || state->write_position != 0) {
    return 0;
  }
  if (!state->standard_stream) {
    state->file = VLS_lfopen(name, state->mode == VLX_MODE_WRITE ? kCreateMode : state->mode_text);
    if (state->file == nullptr) {
      print(state, "Unable to open file %s\n", name);
      return -1;
    }
  }
  if (state->volume_number == 0)
    state->bytes_written = 0;
  state->write_position = 0;
  VL_ERROR_CODE rc = write_volume_header(state);
  if (rc != 0)
    return rc;
  if (state->verbose && state->multi_volume)
    print(state, "Create volume: \"%s\"\n", name);
  return 0;
}

} // namespace vlx_volume

extern "C" int VLXVOL_writen(void *context, char *bytes, int count)
{
  auto *state = static_cast<VLXVOLINFO *>(context);
  if (state == nullptr || state->mode == VLX_MODE_READ)
    return -1;
  if (state->discarding)
    return count == -1 ? 0 : count;
  if (count == -1)
    return vlx_volume::close_volume(state) == 0 ? 0 : -1;
  if (count < 0 || bytes == nullptr)
    return -1;
  bool volume_full = state->multi_volume && state->write_position >= state->volume_size;
  bool header_due = state->standard_stream && state->write_position == 0;
  if ((state->file == nullptr || volume_full || header_due) &&
      vlx_volume::next_write_volume(state) != 0)
    return -1;
  int done = 0;
  while (done < count) {
    int64_t room = count - done;
    if (state->multi_volume)
      room = std::min(room, state->volume_size - state->write_position);
    if (room > 0) {
      errno = 0;
      size_t moved = VLS_lfwrite(bytes + done, 1, static_cast<size_t>(room), state->file);
      if (moved == 0) {
        if (errno != EINTR)
          return -1;
        VLS_lfclearerr(state->file);
        continue;
      }
      done += static_cast<int>(moved);
      state->write_position += static_cast<int64_t>(moved);
    }
    if (done < count && state->multi_volume && state->write_position >= state->volume_size &&
        vlx_volume::next_write_volume(state) != 0)
      return -1;
  }
  return count;
}
