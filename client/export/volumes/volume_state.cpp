// Making, ending and describing a volume state.
#include "export/volumes/volume_state.h"

#include "export/handle/vlmx_handle.h"

#include "vlm_files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNullArgument = -65;

// Opens the first volume of a file being read and checks its header.
VL_ERROR_CODE open_for_reading(VLXVOLINFO *state)
{
  if (state->standard_stream) {
    state->file = stdin;
    state->multi_volume = false;
  } else {
    state->file = VLS_lfopen(state->base_name, state->mode_text);
    if (state->file == nullptr) {
      vlx_volume::print(state, "Unable to open file %s\n", state->base_name);
      return -1;
    }
  }
  return vlx_volume::read_volume_header(state);
}

void cut_first_volume_extension(VLXVOLINFO *state)
{
  size_t length = std::strlen(state->base_name);
  if (length >= 4 && std::strcmp(state->base_name + length - 4, ".000") == 0)
    state->base_name[length - 4] = '\0';
}

} // namespace

namespace vlx_volume
{

int32_t image_version(const VL_VLMXRELEASE &image)
{
  return static_cast<int8_t>(image.version_major) * 100 +
         static_cast<int8_t>(image.version_minor) * 10 + static_cast<int8_t>(image.version_patch);
}

const char *mode_text(int32_t mode)
{
  switch (mode) {
  case VLX_MODE_READ:
    return "rb";
  case VLX_MODE_WRITE:
    return "wb+";
  default:
    return "rb+";
  }
}

void print(const VLXVOLINFO *state, const char *format, ...)
{
  FILE *stream = state->message_stream ? state->message_stream : VLS_vlmxfile_message_stream();
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stream, format, arguments);
  va_end(arguments);
  std::fflush(stream);
}

} // namespace vlx_volume

extern "C" VL_ERROR_CODE VLXVOLINFO_create(VLXVOLINFO **out, const char *name, int64_t volume_size,
                                           int32_t mode, int32_t buffer_size, VL_VLMXINFO *handle)
{
  if (out == nullptr || handle == nullptr)
    return kNullArgument;
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > VL_VLMXFILE_NAME_MAX ||
      mode < VLX_MODE_READ || mode > VLX_MODE_UPDATE)
    return kBadArgument;
  auto *state = new (std::nothrow) VLXVOLINFO{};
  if (state == nullptr)
    return -13;
  *out = state;
  state->handle = handle;
  state->message_stream = handle->message_stream;
  state->verbose = handle->verbose != 0;
  std::strcpy(state->base_name, name);
  state->standard_stream = std::strcmp(name, "-") == 0;
  if (volume_size > 0 && !state->standard_stream) {
    state->volume_size = (volume_size + 3) & ~int64_t{3};
    state->multi_volume = true;
  }
  state->mode = mode;
  std::strcpy(state->mode_text, vlx_volume::mode_text(mode));

  int rc = XDRBUF_create(&state->stream, buffer_size,
                         mode == VLX_MODE_READ ? XDRBUF_DECODE : XDRBUF_ENCODE, state, VLXVOL_readn,
                         VLXVOL_writen, std::abs(buffer_size));
  if (rc != 0) {
    vlx_volume::print(state, "Unable to create XDRBUF. rc %d\n", rc);
    return -1;
  }
  xdrmem_create(&state->encode_memory, state->encode_room, sizeof state->encode_room, XDR_ENCODE);
  xdrmem_create(&state->decode_memory, state->decode_room, sizeof state->decode_room, XDR_DECODE);

  if (mode == VLX_MODE_READ) {
    rc = open_for_reading(state);
    if (rc != 0)
      return rc;
  } else if (state->standard_stream) {
    state->file = stdout;
    return 0;
  }
  if (state->multi_volume)
    cut_first_volume_extension(state);
  return 0;
}

extern "C" VL_ERROR_CODE VLXVOLINFO_ok(const VLXVOLINFO *state)
{
  return state == nullptr || state->stream == nullptr ? kNullArgument : 0;
}

extern "C" VL_ERROR_CODE VLXVOLINFO_get_xdrbufinfo(VLXVOLINFO *state, XDRBUF **stream)
{
  if (VLXVOLINFO_ok(state) != 0 || stream == nullptr)
    return kNullArgument;
  *stream = state->stream;
  return 0;
}

extern "C" VL_ERROR_CODE VLXVOLINFO_set_vlxversion(VLXVOLINFO *state, const VL_VLMXRELEASE *image)
{
  if (VLXVOLINFO_ok(state) != 0 || image == nullptr)
    return kNullArgument;
  if (state->mode != VLX_MODE_WRITE)
    return -296;
  if (state->volume_number > 0 || state->write_position > 0)
    return -1;
  if (image->version < 302)
    return kBadArgument;
  if (image->version == 302) {
    state->multi_volume = false;
    state->volume_size = 0;
  }
  state->image = *image;
  return 0;
}

extern "C" const VL_VLMXRELEASE *VLXVOLINFO_header_image(const VLXVOLINFO *state)
{
  return &state->image;
}

extern "C" FILE *VLXVOLINFO_file(const VLXVOLINFO *state)
{
  return state->file;
}

extern "C" int32_t VLXVOLINFO_is_multi_volume(const VLXVOLINFO *state)
{
  return state->multi_volume ? 1 : 0;
}

extern "C" VL_ERROR_CODE VLXVOLINFO_read_error(const VLXVOLINFO *state)
{
  return state->read_error;
}

extern "C" VL_ERROR_CODE VLXVOL_close(VLXVOLINFO *state)
{
  if (state == nullptr)
    return kNullArgument;
  if (state->stream != nullptr) {
    int rc = XDRBUF_destroy(state->stream);
    if (rc != 0)
      return rc;
    state->stream = nullptr;
  }
  VL_ERROR_CODE rc = vlx_volume::close_volume(state);
  if (rc != 0)
    return rc;
  xdr_destroy(&state->encode_memory);
  xdr_destroy(&state->decode_memory);
  delete state;
  return 0;
}

extern "C" void VLXVOL_discard(VLXVOLINFO *state)
{
  if (state == nullptr)
    return;
  state->discarding = true;
  if (state->stream != nullptr)
    XDRBUF_destroy(state->stream);
  if (state->file != nullptr && !state->standard_stream)
    VLS_lfclose(state->file);
  xdr_destroy(&state->encode_memory);
  xdr_destroy(&state->decode_memory);
  delete state;
}
