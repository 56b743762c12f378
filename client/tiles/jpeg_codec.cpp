// JPEG coding of 8-bit greyscale tiles in memory. A library error leaves
// the coding step through longjmp and becomes a status; the process lives.
#include "tiles/jpeg_memory.h"
#include "vlm_errlog.h"
#include "vlm_tile_codecs.h"

#include <csetjmp>
#include <new>

namespace
{

constexpr int32_t COMPRESSION = 0;
constexpr int32_t DECOMPRESSION = 1;

struct ErrorManager {
  jpeg_error_mgr standard;
  jmp_buf escape;
};

void report(j_common_ptr cinfo)
{
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  VLS_print_debug(stderr, "JPEG: %s\n", text);
}

[[noreturn]] void leave(j_common_ptr cinfo)
{
  report(cinfo);
  longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->escape, 1);
}

void install_errors(ErrorManager &errors)
{
  jpeg_std_error(&errors.standard);
  errors.standard.error_exit = leave;
  errors.standard.output_message = report;
}

} // namespace

struct VLS_JPEG_STATE {
  int32_t kind;
  ErrorManager errors;
  union {
    jpeg_compress_struct compress;
    jpeg_decompress_struct decompress;
  };
};

namespace
{

// The coding steps keep only trivially destructible locals: longjmp
// leaves them without unwinding.
VL_ERROR_CODE compress_rows(VLS_JPEG_STATE *state, unsigned char *output, int32_t *output_length,
                            const unsigned char *pixels, int32_t width, int32_t height,
                            int32_t quality)
{
  jpeg_compress_struct *cinfo = &state->compress;
  state->errors.standard.num_warnings = 0;
  if (setjmp(state->errors.escape) != 0) {
    jpeg_abort_compress(cinfo);
    return -1;
  }
  int32_t produced = 0;
  VLS_jpeg_mem_dest(cinfo, output, *output_length, &produced);
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = 1;
  cinfo->in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(cinfo);
  if (quality > 0)
    jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo->next_scanline) *
                                                     static_cast<size_t>(width));
    if (jpeg_write_scanlines(cinfo, &row, 1) != 1) {
      jpeg_abort_compress(cinfo);
      return -1; // the destination is full
    }
  }
  jpeg_finish_compress(cinfo);
  *output_length = produced;
  return 0;
}

VL_ERROR_CODE decompress_rows(VLS_JPEG_STATE *state, unsigned char *output, int32_t *output_length,
                              const unsigned char *input, int32_t input_length)
{
  jpeg_decompress_struct *cinfo = &state->decompress;
  state->errors.standard.num_warnings = 0;
  if (setjmp(state->errors.escape) != 0) {
    jpeg_abort_decompress(cinfo);
    return -1;
  }
  VLS_jpeg_mem_src(cinfo, input, input_length);
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
    VLS_print_debug(stderr, "JPEG: incomplete header\n");
    jpeg_abort_decompress(cinfo);
    return -1;
  }
  cinfo->out_color_space = JCS_GRAYSCALE;
  const int64_t size = static_cast<int64_t>(cinfo->image_width) * cinfo->image_height;
  if (size > *output_length) {
    VLS_print_debug(stderr, "JPEG: image of %u x %u does not fit %d bytes\n", cinfo->image_width,
                    cinfo->image_height, *output_length);
    jpeg_abort_decompress(cinfo);
    return -1;
  }
  if (!jpeg_start_decompress(cinfo)) {
    jpeg_abort_decompress(cinfo);
    return -1;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = output + static_cast<size_t>(cinfo->output_scanline) * cinfo->output_width;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
      VLS_print_debug(stderr, "JPEG: stream ends inside the image\n");
      jpeg_abort_decompress(cinfo);
      return -1;
    }
  }
  // A damaged stream is reported through warnings; its image is not data.
  if (state->errors.standard.num_warnings > 0 || !jpeg_finish_decompress(cinfo)) {
    jpeg_abort_decompress(cinfo);
    return -1;
  }
  *output_length = static_cast<int32_t>(cinfo->output_width * cinfo->output_height);
  return 0;
}

VL_ERROR_CODE make_state(VLS_JPEG_STATE **state, int32_t kind)
{
  if (state == nullptr)
    return -65;
  *state = nullptr;
  auto *made = new (std::nothrow) VLS_JPEG_STATE;
  if (made == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  made->kind = kind;
  install_errors(made->errors);
  if (setjmp(made->errors.escape) != 0) {
    delete made;
    return VLS_NO_MEMORY_INTERNAL; // the library could not allocate its object
  }
  if (kind == COMPRESSION) {
    made->compress.err = &made->errors.standard;
    jpeg_create_compress(&made->compress);
  } else {
    made->decompress.err = &made->errors.standard;
    jpeg_create_decompress(&made->decompress);
  }
  *state = made;
  return 0;
}

VL_ERROR_CODE end_state(VLS_JPEG_STATE *state, int32_t kind)
{
  if (state == nullptr || state->kind != kind)
    return -66;
  if (kind == COMPRESSION)
    jpeg_destroy_compress(&state->compress);
  else
    jpeg_destroy_decompress(&state->decompress);
  delete state;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_jpeg_compress_init(VLS_JPEG_STATE **state)
{
  return make_state(state, COMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jpeg_decompress_init(VLS_JPEG_STATE **state)
{
  return make_state(state, DECOMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jpeg_compress_end(VLS_JPEG_STATE *state)
{
  return end_state(state, COMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jpeg_decompress_end(VLS_JPEG_STATE *state)
{
  return end_state(state, DECOMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jpeg_compress(VLS_JPEG_STATE *state, void *output,
                                           int32_t *output_length, const void *pixels,
                                           int32_t /*pixel_length*/, int32_t width, int32_t height,
                                           int32_t quality)
{
  if (state == nullptr || state->kind != COMPRESSION || quality < 0 || quality > 100)
    return -66;
  if (output == nullptr || output_length == nullptr || pixels == nullptr)
    return -65;
  if (width < 1 || height < 1 || *output_length < 0)
    return -66;
  return compress_rows(state, static_cast<unsigned char *>(output), output_length,
                       static_cast<const unsigned char *>(pixels), width, height, quality);
}

extern "C" VL_ERROR_CODE VLS_jpeg_decompress(VLS_JPEG_STATE *state, void *output,
                                             int32_t *output_length, const void *input,
                                             int32_t input_length)
{
  if (state == nullptr || state->kind != DECOMPRESSION)
    return -66;
  if (output == nullptr || output_length == nullptr || input == nullptr)
    return -65;
  if (input_length < 0 || *output_length < 0)
    return -66;
  return decompress_rows(state, static_cast<unsigned char *>(output), output_length,
                         static_cast<const unsigned char *>(input), input_length);
}
