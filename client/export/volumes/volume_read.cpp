// Reading volumes: the read callback, opening the next volume, checking
// a volume header, and closing a volume.
#include "export/volumes/volume_state.h"

#include "export/header/vlmx_header.h"

#include "vlm_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE kBadHeader = -156;
// next_read_volume: the next volume does not exist, so the data ends.
constexpr VL_ERROR_CODE kNoMoreVolumes = -4;
constexpr int32_t kLastRelease = 90002;

bool read_exactly(FILE *file, unsigned char *bytes, size_t count)
{
  return VLS_lfread(bytes, 1, count, file) == count;
}

bool version_accepted(const VLXVOLINFO *state, const VL_VLMXRELEASE &image)
{
  int32_t version = image.version;
  if (image.release < 81000) {
    if (image.version_major == 3)
      return version == 300 || version == 301 || version == 302;
    if (image.version_major == 2)
      return version == 211 && state->volume_number == 0;
    return false;
  }
  bool known_version = version == 810 || version == 812 || version == 900;
  bool known_variant =
      image.variant == VLX_VARIANT_FINAL || image.variant == VLX_VARIANT_DEVELOPMENT;
  return known_version && known_variant;
}

VL_ERROR_CODE take_read_position(VLXVOLINFO *state, int64_t header_size)
{
  int64_t position = 0;
  if (VLS_lfgetpos(state->file, &position) != 0) {
    if (!state->standard_stream)
      return -1;
    position = header_size;
  }
  state->read_position = position;
  return 0;
}

// Checks the volume block and number of an 8.1 or later header.
VL_ERROR_CODE check_volume_block(VLXVOLINFO *state, const unsigned char *block)
{
  VL_VLMXRELEASE &image = state->image;
  image.volume_type = static_cast<char>(block[0]);
  image.reserved = block[1];
  image.volume_flags = block[2];
  image.release_sub = block[3];
  std::memcpy(image.reserved2, block + 4, 4);
  image.release += image.release_sub;
  std::memcpy(state->decode_room, block + 8, 4);
  xdr_setpos(&state->decode_memory, 0);
  int32_t number = 0;
  if (!xdr_int(&state->decode_memory, &number))
    return -1;
  image.volume_number = number;
  if (number != 0) {
    if (number != state->volume_number || !state->multi_volume || image.volume_type != 'V')
      return -315;
    return 0;
  }
  if (state->volume_number != 0)
    return kBadHeader;
  if (image.volume_type == 'S')
    state->multi_volume = false;
  else if (image.volume_type == 'M')
    state->multi_volume = true;
  else
    return kBadHeader;
  return image.release > kLastRelease ? -282 : 0;
}

} // namespace

namespace vlx_volume
{

VL_ERROR_CODE read_volume_header(VLXVOLINFO *state)
{
  unsigned char head[VLX_VOLUME_HEADER_SIZE];
  if (!read_exactly(state->file, head, VLX_SHORT_HEADER_SIZE))
    return kBadHeader;
  VL_VLMXRELEASE &image = state->image;
  std::memcpy(image.magic, head, 4);
  image.version_major = head[4];
  image.version_minor = head[5];
  image.version_patch = head[6];
  image.variant = head[7];
  image.version = image_version(image);
  image.release = image.version * 100;
  if (std::memcmp(image.magic, "VLMX", 4) != 0)
    return kBadHeader;
  if (image.release < 81000 && state->volume_number == 0)
    state->multi_volume = false;
  if (!version_accepted(state, image) || !VLS_vlmxfile_variant_is_valid(image.variant))
    return kBadHeader;
  if (image.release < 81000)
    return take_read_position(state, VLX_SHORT_HEADER_SIZE);
  if (!read_exactly(state->file, head + VLX_SHORT_HEADER_SIZE,
                    VLX_VOLUME_HEADER_SIZE - VLX_SHORT_HEADER_SIZE))
    return kBadHeader;
  VL_ERROR_CODE rc = check_volume_block(state, head + VLX_SHORT_HEADER_SIZE);
  if (rc != 0)
    return rc;
  return take_read_position(state, VLX_VOLUME_HEADER_SIZE);
}

VL_ERROR_CODE next_read_volume(VLXVOLINFO *state)
{
  if (state->mode == VLX_MODE_WRITE)
    return -66;
  char name[VLX_VOLUME_NAME_SIZE];
  bool later_volume = state->file != nullptr;
  if (later_volume) {
    if (!state->multi_volume)
      return 0;
    if (close_volume(state) != 0)
      return -1;
    ++state->volume_number;
    VLXVOL_volume_name(state->base_name, state->volume_number, name);
  } else {
    if (state->volume_number < 0)
      return -66;
    if (state->multi_volume) {
      VLXVOL_volume_name(state->base_name, state->volume_number, name);
    } else if (state->standard_stream) {
      state->file = stdin;
      print(state, "S_VLXVOL_fopen: id %d stdin stream\n", state->volume_number);
    } else {
      std::strcpy(name, state->base_name);
    }
    if (state->mode == VLX_MODE_UPDATE) {
      state->write_position = 0;
      if (state->volume_number == 0)
        state->bytes_written = 0;
    }
  }
  if (!state->standard_stream) {
    state->file = VLS_lfopen(name, state->mode_text);
    if (state->file == nullptr) {
      if (later_volume)
        return errno == ENOENT ? kNoMoreVolumes : -1;
      print(state, "Unable to open file %s\n", name);
      return -1;
    }
  }
  if (state->volume_number == 0)
    state->bytes_read = 0;
  state->read_position = 0;
  return read_volume_header(state);
}

VL_ERROR_CODE close_volume(VLXVOLINFO *state)
{
  if (state->file == nullptr)
    return 0;
  VL_ERROR_CODE rc = 0;
  int64_t end = 0;
  if (VLS_lfgetpos(state->file, &end) == 0) {
    state->last_closed_volume = state->volume_number;
    state->last_closed_end = end;
  } else if (state->mode == VLX_MODE_WRITE && !state->standard_stream) {
    rc = -1;
  }
  if (state->standard_stream) {
    if (state->mode != VLX_MODE_READ && std::fflush(state->file) != 0)
      rc = -1;
  } else {
    if (VLS_lfclose(state->file) != 0 && state->mode != VLX_MODE_READ)
      rc = -1;
    state->file = nullptr;
  }
  state->bytes_written += state->write_position;
  state->bytes_read += state->read_position;
  state->write_position = 0;
  state->read_position = 0;
  return rc;
}

} // namespace vlx_volume

extern "C" int VLXVOL_readn(void *context, char *bytes, int count)
{
  auto *state = static_cast<VLXVOLINFO *>(context);
  if (state == nullptr || state->mode == VLX_MODE_WRITE)
    return -1;
  if (count == -1)
    return vlx_volume::close_volume(state) == 0 || state->discarding ? 0 : -1;
  if (count < 0 || bytes == nullptr)
    return -1;
  if (state->data_ended)
    return 0;
  if (state->file == nullptr) {
    VL_ERROR_CODE rc = vlx_volume::next_read_volume(state);
    if (rc != 0) {
      state->data_ended = rc == kNoMoreVolumes;
      state->read_error = state->data_ended ? 0 : rc;
      return state->data_ended ? 0 : -1;
    }
  }
  for (;;) {
    errno = 0;
    size_t got = VLS_lfread(bytes, 1, static_cast<size_t>(count), state->file);
    if (got > 0) {
      state->read_position += static_cast<int64_t>(got);
      return static_cast<int>(got);
    }
    if (VLS_lferror(state->file)) {
      if (errno == EINTR) {
        VLS_lfclearerr(state->file);
        continue;
      }
      state->read_error = -1;
      return -1;
    }
    if (!state->multi_volume)
      return 0;
    VL_ERROR_CODE rc = vlx_volume::next_read_volume(state);
    if (rc == kNoMoreVolumes) {
      state->data_ended = true;
      return 0;
    }
    if (rc != 0) {
      state->read_error = rc;
      return -1;
    }
  }
}
