// JPEG 2000 coding of single-component tiles as raw codestreams in memory.
//
// Rate control: quality 0 is lossless (reversible 5/3 wavelet, one layer).
// Quality q in 1..255 gives the rate value r = q x 257 and twelve quality
// layers with the irreversible 9/7 wavelet. r sets a log-scale position
// x = (1 - r / 65535) x 20 - 65 for 8-bit samples (x 35 - 80 for 16-bit);
// the last layer aims at a signal-to-noise ratio of -x - 10 dB and each
// earlier layer one step (1 dB for 8-bit, 2 dB for 16-bit) lower, so a
// higher quality gives a larger, more faithful codestream. A negative
// quality -r is a byte budget of width x height x bits x r / 1000 for one
// layer.
#include "vlm_errlog.h"
#include "vlm_tile_codecs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <openjpeg.h>
#include <string>

struct VLS_JP2_STATE {
  int32_t kind;               // 0 compression, 1 decompression
  int32_t decoded_pixel_type; // of the last decoded image
};

namespace
{

constexpr int32_t COMPRESSION = 0;
constexpr int32_t DECOMPRESSION = 1;
constexpr int LAYERS = 12;
constexpr int MAX_RESOLUTIONS = 6;
constexpr int64_t MAX_TILE_COMPONENTS = 4096;

struct CodecDeleter {
  void operator()(opj_codec_t *codec) const
  {
    opj_destroy_codec(codec);
  }
};
struct StreamDeleter {
  void operator()(opj_stream_t *stream) const
  {
    opj_stream_destroy(stream);
  }
};
struct ImageDeleter {
  void operator()(opj_image_t *image) const
  {
    opj_image_destroy(image);
  }
};
using Codec = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream = std::unique_ptr<opj_stream_t, StreamDeleter>;
using Image = std::unique_ptr<opj_image_t, ImageDeleter>;

// What the codec reported during one call: the first error, reported
// once for the call when it fails (a damaged image gives many).
struct CodecMessages {
  std::string first_error;
  void note(const char *text)
  {
    if (first_error.empty() && text != nullptr) {
      first_error = text;
      while (!first_error.empty() && first_error.back() == '\n')
        first_error.pop_back();
    }
  }
};

void on_error(const char *text, void *context)
{
  static_cast<CodecMessages *>(context)->note(text);
}

void on_warning(const char *text, void *)
{
  VLS_print_debug(stderr, "%s", text);
}

void on_info(const char *, void *) {}

void install_messages(opj_codec_t *codec, CodecMessages *messages)
{
  opj_set_error_handler(codec, on_error, messages);
  opj_set_warning_handler(codec, on_warning, nullptr);
  opj_set_info_handler(codec, on_info, nullptr);
}

// A window of memory that the codec writes to or reads from.
struct MemoryWindow {
  unsigned char *bytes;
  OPJ_OFF_T size; // capacity of a target, length of a source
  OPJ_OFF_T position;
  OPJ_OFF_T end; // highest byte written, for a target
};

OPJ_SIZE_T target_write(void *data, OPJ_SIZE_T count, void *user)
{
  auto *window = static_cast<MemoryWindow *>(user);
  if (static_cast<OPJ_OFF_T>(count) > window->size - window->position)
    return static_cast<OPJ_SIZE_T>(-1); // the codestream does not fit
  memcpy(window->bytes + window->position, data, count);
  window->position += static_cast<OPJ_OFF_T>(count);
  window->end = std::max(window->end, window->position);
  return count;
}

OPJ_SIZE_T source_read(void *data, OPJ_SIZE_T count, void *user)
{
  auto *window = static_cast<MemoryWindow *>(user);
  const OPJ_OFF_T left = window->size - window->position;
  if (left <= 0)
    return static_cast<OPJ_SIZE_T>(-1);
  const OPJ_OFF_T step = std::min<OPJ_OFF_T>(left, static_cast<OPJ_OFF_T>(count));
  memcpy(data, window->bytes + window->position, static_cast<size_t>(step));
  window->position += step;
  return static_cast<OPJ_SIZE_T>(step);
}

OPJ_OFF_T window_skip(OPJ_OFF_T count, void *user)
{
  auto *window = static_cast<MemoryWindow *>(user);
  const OPJ_OFF_T target = window->position + count;
  if (target < 0 || target > window->size)
    return -1;
  window->position = target;
  return count;
}

OPJ_BOOL window_seek(OPJ_OFF_T position, void *user)
{
  auto *window = static_cast<MemoryWindow *>(user);
  if (position < 0 || position > window->size)
    return OPJ_FALSE;
  window->position = position;
  return OPJ_TRUE;
}

Stream make_stream(MemoryWindow &window, bool input)
{
  Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
  if (!stream)
    return stream;
  opj_stream_set_user_data(stream.get(), &window, nullptr);
  opj_stream_set_skip_function(stream.get(), window_skip);
  opj_stream_set_seek_function(stream.get(), window_seek);
  if (input) {
    opj_stream_set_read_function(stream.get(), source_read);
    opj_stream_set_user_data_length(stream.get(), static_cast<OPJ_UINT64>(window.size));
  } else {
    opj_stream_set_write_function(stream.get(), target_write);
  }
  return stream;
}

int resolutions_for(int32_t width, int32_t height)
{
  const int32_t side = std::min(width, height);
  int count = 1;
  while (count < MAX_RESOLUTIONS && (int64_t{1} << count) <= side)
    ++count;
  return count;
}

void set_rate_control(opj_cparameters_t &parameters, int32_t rate, bool fixed_size, int bits,
                      int32_t width, int32_t height)
{
  parameters.tcp_numlayers = 1;
  parameters.cp_disto_alloc = 1;
  parameters.tcp_rates[0] = 0; // no limit: everything goes into the layer
  if (rate == 0) {
    parameters.irreversible = 0;
    return;
  }
  parameters.irreversible = 1;
  if (fixed_size) {
    const double budget = static_cast<double>(width) * height * bits * rate / 1000.0;
    const double raw = static_cast<double>(width) * height * bits / 8.0;
    if (budget > 0 && budget < raw)
      parameters.tcp_rates[0] = static_cast<float>(raw / budget);
    return;
  }
  const bool wide = bits == 16;
  const double share = 1.0 - rate / 65535.0;
  double x = wide ? share * 35.0 - 80.0 : share * 20.0 - 65.0;
  const double step = wide ? 2.0 : 1.0;
  parameters.cp_disto_alloc = 0;
  parameters.cp_fixed_quality = 1;
  parameters.tcp_numlayers = LAYERS;
  for (int layer = LAYERS - 1; layer >= 0; --layer) {
    parameters.tcp_distoratio[layer] = static_cast<float>(-x - 10.0);
    x += step;
  }
}

bool encode(MemoryWindow &target, const unsigned char *pixels, int32_t width, int32_t height,
            int32_t pixel_type, int32_t rate, bool fixed_size, CodecMessages &messages)
{
  const bool is_signed = pixel_type == VLS_JP2_INT8 || pixel_type == VLS_JP2_INT16;
  const int bits = pixel_type >> 3;
  if (!is_signed && pixel_type != VLS_JP2_UINT8 && pixel_type != VLS_JP2_UINT16) {
    fputs("<JP2Encoder::compress> Invalid pixel type.\n", stderr);
    return false;
  }
  opj_image_cmptparm_t component{};
  component.dx = component.dy = 1;
  component.w = static_cast<OPJ_UINT32>(width);
  component.h = static_cast<OPJ_UINT32>(height);
  component.prec = static_cast<OPJ_UINT32>(bits);
  component.sgnd = is_signed ? 1 : 0;
  Image image(opj_image_create(1, &component, OPJ_CLRSPC_GRAY));
  if (!image)
    return false;
  image->x0 = image->y0 = 0;
  image->x1 = component.w;
  image->y1 = component.h;
  OPJ_INT32 *samples = image->comps[0].data;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) {
    if (bits == 8) {
      samples[i] = is_signed ? static_cast<int8_t>(pixels[i]) : pixels[i];
    } else {
      uint16_t value;
      memcpy(&value, pixels + 2 * i, 2);
      samples[i] = is_signed ? static_cast<int16_t>(value) : value;
    }
  }

  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_mct = 0;
  parameters.numresolution = resolutions_for(width, height);
  set_rate_control(parameters, rate, fixed_size, bits, width, height);

  Codec codec(opj_create_compress(OPJ_CODEC_J2K));
  if (!codec)
    return false;
  install_messages(codec.get(), &messages);
  Stream stream = make_stream(target, false);
  return stream && opj_setup_encoder(codec.get(), &parameters, image.get()) &&
         opj_start_compress(codec.get(), image.get(), stream.get()) &&
         opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

uint32_t get_be(const unsigned char *at, int count)
{
  uint32_t value = 0;
  for (int i = 0; i < count; ++i)
    value = value << 8 | at[i];
  return value;
}

int64_t ceil_div(int64_t value, int64_t step)
{
  return (value + step - 1) / step;
}

// Whether the image size block that opens a raw codestream stays within
// the output room before the decoder sees it. The decoder builds the
// state of every tile and component from that block alone, kilobytes
// each, so a few bytes of header could otherwise claim gigabytes: the
// first component's samples must fit the room, and tiles x components
// stay below MAX_TILE_COMPONENTS.
bool size_block_fits(const unsigned char *input, int32_t length, int32_t room)
{
  constexpr int32_t FIRST_COMPONENT_END = 45; // SOC, then SIZ up to component 0
  if (length < FIRST_COMPONENT_END || get_be(input, 2) != 0xFF4F || get_be(input + 2, 2) != 0xFF51)
    return false;
  const int64_t width = get_be(input + 8, 4);
  const int64_t height = get_be(input + 12, 4);
  const int64_t x0 = get_be(input + 16, 4);
  const int64_t y0 = get_be(input + 20, 4);
  const int64_t tile_width = get_be(input + 24, 4);
  const int64_t tile_height = get_be(input + 28, 4);
  const int64_t tile_x0 = get_be(input + 32, 4);
  const int64_t tile_y0 = get_be(input + 36, 4);
  const int64_t components = get_be(input + 40, 2);
  const int64_t sample_bytes = (input[42] & 0x7F) >= 8 ? 2 : 1;
  const int64_t step_x = input[43];
  const int64_t step_y = input[44];
  if (components < 1 || step_x < 1 || step_y < 1 || tile_width < 1 || tile_height < 1 ||
      width <= x0 || height <= y0 || tile_x0 > x0 || tile_y0 > y0)
    return false;
  const int64_t across = ceil_div(width, step_x) - ceil_div(x0, step_x);
  const int64_t down = ceil_div(height, step_y) - ceil_div(y0, step_y);
  const int64_t tiles_across = ceil_div(width - tile_x0, tile_width);
  const int64_t tiles_down = ceil_div(height - tile_y0, tile_height);
  if (across > room || down > room || across * down * sample_bytes > room ||
      tiles_across > MAX_TILE_COMPONENTS || tiles_down > MAX_TILE_COMPONENTS ||
      tiles_across * tiles_down * components > MAX_TILE_COMPONENTS) {
    VLS_print_debug(stderr,
                    "JPEG 2000: header names %lld x %lld samples in %lld tiles of %lld "
                    "components for %d bytes\n",
                    static_cast<long long>(across), static_cast<long long>(down),
                    static_cast<long long>(tiles_across * tiles_down),
                    static_cast<long long>(components), room);
    return false;
  }
  return true;
}

template <typename Sample> Sample clipped(OPJ_INT32 value, int32_t low, int32_t high)
{
  return static_cast<Sample>(std::clamp<int32_t>(value, low, high));
}

bool decode(VLS_JP2_STATE *state, MemoryWindow &source, unsigned char *output,
            int32_t *output_length, CodecMessages &messages)
{
  if (!size_block_fits(source.bytes, static_cast<int32_t>(source.size), *output_length))
    return false;
  Codec codec(opj_create_decompress(OPJ_CODEC_J2K));
  if (!codec)
    return false;
  install_messages(codec.get(), &messages);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  Stream stream = make_stream(source, true);
  opj_image_t *header = nullptr;
  if (!stream || !opj_setup_decoder(codec.get(), &parameters) ||
      !opj_read_header(stream.get(), codec.get(), &header))
    return false;
  Image image(header);
  if (image->numcomps < 1)
    return false;
  const opj_image_comp_t &first = image->comps[0];
  const int bits = static_cast<int>(first.prec);
  if (bits != 8 && bits != 16) {
    messages.note("samples of neither 8 nor 16 bits");
    return false;
  }
  const int64_t size = int64_t{first.w} * first.h * (bits / 8);
  if (size > *output_length) {
    VLS_print_debug(stderr, "JPEG 2000: image of %u x %u does not fit %d bytes\n", first.w, first.h,
                    *output_length);
    return false;
  }
  const OPJ_UINT32 only_first[] = {0};
  if (!opj_set_decoded_components(codec.get(), 1, only_first, OPJ_FALSE) ||
      !opj_decode(codec.get(), stream.get(), image.get()) ||
      !opj_end_decompress(codec.get(), stream.get()))
    return false;
  const opj_image_comp_t &decoded = image->comps[0];
  if (decoded.data == nullptr || int64_t{decoded.w} * decoded.h * (bits / 8) != size)
    return false;
  const bool is_signed = decoded.sgnd != 0;
  const size_t count = static_cast<size_t>(decoded.w) * decoded.h;
  for (size_t i = 0; i < count; ++i) {
    const OPJ_INT32 v = decoded.data[i];
    if (bits == 8) {
      output[i] = is_signed ? static_cast<unsigned char>(clipped<int8_t>(v, -128, 127))
                            : clipped<uint8_t>(v, 0, 255);
    } else {
      const uint16_t value = is_signed ? static_cast<uint16_t>(clipped<int16_t>(v, -32768, 32767))
                                       : clipped<uint16_t>(v, 0, 65535);
      memcpy(output + 2 * i, &value, 2);
    }
  }
  state->decoded_pixel_type = (bits == 8 ? VLS_JP2_UINT8 : VLS_JP2_UINT16) + (is_signed ? 1 : 0);
  *output_length = static_cast<int32_t>(size);
  return true;
}

VL_ERROR_CODE make_state(VLS_JP2_STATE **state, int32_t kind)
{
  if (state == nullptr)
    return -65;
  *state = new (std::nothrow) VLS_JP2_STATE{kind, 0};
  return *state == nullptr ? VLS_NO_MEMORY_INTERNAL : 0;
}

VL_ERROR_CODE end_state(VLS_JP2_STATE *state, int32_t kind)
{
  if (state == nullptr || state->kind != kind)
    return -66;
  delete state;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_jp2_compress_init(VLS_JP2_STATE **state)
{
  return make_state(state, COMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jp2_decompress_init(VLS_JP2_STATE **state)
{
  return make_state(state, DECOMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jp2_compress_end(VLS_JP2_STATE *state)
{
  return end_state(state, COMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jp2_decompress_end(VLS_JP2_STATE *state)
{
  return end_state(state, DECOMPRESSION);
}

extern "C" VL_ERROR_CODE VLS_jp2_compress(VLS_JP2_STATE *state, void *output,
                                          int32_t *output_length, const void *pixels,
                                          int32_t /*pixel_length*/, int32_t width, int32_t height,
                                          int32_t pixel_type, int32_t quality)
{
  if (state == nullptr || state->kind != COMPRESSION || quality < -16000 || quality > 255)
    return -66;
  if (output == nullptr || output_length == nullptr || pixels == nullptr)
    return -65;
  if (width < 1 || height < 1 || *output_length < 0)
    return -66;
  const bool fixed_size = quality < 0;
  const int32_t rate = fixed_size ? -quality : quality * 257;
  MemoryWindow target{static_cast<unsigned char *>(output), *output_length, 0, 0};
  CodecMessages messages;
  if (!encode(target, static_cast<const unsigned char *>(pixels), width, height, pixel_type, rate,
              fixed_size, messages)) {
    VLS_print_vlmerr(nullptr, 0, "JPEG 2000: unable to encode the data source%s%s",
                     messages.first_error.empty() ? "" : ": ", messages.first_error.c_str());
    return -1;
  }
  *output_length = static_cast<int32_t>(target.end);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_jp2_decompress(VLS_JP2_STATE *state, void *output,
                                            int32_t *output_length, const void *input,
                                            int32_t input_length)
{
  if (state == nullptr || state->kind != DECOMPRESSION)
    return -66;
  if (output == nullptr || output_length == nullptr || input == nullptr)
    return -65;
  if (input_length < 0 || *output_length < 0)
    return -66;
  MemoryWindow source{const_cast<unsigned char *>(static_cast<const unsigned char *>(input)),
                      input_length, 0, 0};
  // The data came from outside: one report for the call, however damaged.
  CodecMessages messages;
  if (!decode(state, source, static_cast<unsigned char *>(output), output_length, messages)) {
    VLS_print_peer_fault(nullptr, "JPEG 2000: unable to decode the data source%s%s",
                         messages.first_error.empty() ? "" : ": ", messages.first_error.c_str());
    return -1;
  }
  return 0;
}

extern "C" int32_t VLS_jp2_decoded_pixel_type(const VLS_JP2_STATE *state)
{
  return state != nullptr ? state->decoded_pixel_type : 0;
}
