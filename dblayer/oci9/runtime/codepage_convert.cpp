// In-place converters between code pages.
#include "runtime/codepage_convert.h"

#include "runtime/scratch_buffer.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

#include <iconv.h>

namespace
{

constexpr VL_ERROR_CODE kConverterUnavailable = -392; // "Error opening codepage converter"
constexpr unsigned char kMissing = '?';

// Output of a conversion: at most `limit` bytes, each character whole.
class Output
{
public:
  Output(unsigned char *data, size_t limit) : data_(data), limit_(limit) {}

  // Appends one character of one or two bytes; false when it does not fit.
  bool put(unsigned char a)
  {
    if (length_ + 1 > limit_) {
      return false;
    }
    data_[length_++] = a;
    return true;
  }
  bool put(unsigned char a, unsigned char b)
  {
    if (length_ + 2 > limit_) {
      return false;
    }
    data_[length_++] = a;
    data_[length_++] = b;
    return true;
  }
  size_t length() const
  {
    return length_;
  }

private:
  unsigned char *data_;
  size_t limit_;
  size_t length_ = 0;
};

bool in_range(unsigned char c, unsigned char low, unsigned char high)
{
  return c >= low && c <= high;
}

bool is_sjis_lead(unsigned char c)
{
  return in_range(c, 0x81, 0x9F) || in_range(c, 0xE0, 0xFC);
}

bool is_sjis_trail(unsigned char c)
{
  return in_range(c, 0x40, 0x7E) || in_range(c, 0x80, 0xFC);
}

bool is_euc_byte(unsigned char c)
{
  return in_range(c, 0xA1, 0xFE);
}

// One character of Shift_JIS at in[0..n) written as EUC-JP; answers the
// number of input bytes taken, 0 when the output is full.
size_t sjis_char_to_eucjp(const unsigned char *in, size_t n, Output &out)
{
  const unsigned char c = in[0];
  if (c < 0x80) {
    return out.put(c) ? 1 : 0;
  }
  if (in_range(c, 0xA1, 0xDF)) { // half-width katakana
    return out.put(0x8E, c) ? 1 : 0;
  }
  if (is_sjis_lead(c) && n > 1 && is_sjis_trail(in[1])) {
    const unsigned char d = in[1];
    if (c > 0xEA) { // user-defined area: not in JIS X 0208
      return out.put(kMissing) ? 2 : 0;
    }
    const int row = (c - (c < 0xA0 ? 0x70 : 0xB0)) * 2 - (d < 0x9F ? 1 : 0);
    const int cell = d - (d < 0x9F ? (d < 0x80 ? 0x1F : 0x20) : 0x7E);
    return out.put(static_cast<unsigned char>(row + 0x80), static_cast<unsigned char>(cell + 0x80))
               ? 2
               : 0;
  }
  return out.put(kMissing) ? 1 : 0;
}

// One character of EUC-JP at in[0..n) written as Shift_JIS.
size_t eucjp_char_to_sjis(const unsigned char *in, size_t n, Output &out)
{
  const unsigned char c = in[0];
  if (c < 0x80) {
    return out.put(c) ? 1 : 0;
  }
  if (c == 0x8E && n > 1 && is_euc_byte(in[1])) { // half-width katakana
    return out.put(in[1] <= 0xDF ? in[1] : kMissing) ? 2 : 0;
  }
  if (c == 0x8F && n > 2 && is_euc_byte(in[1]) && is_euc_byte(in[2])) { // JIS X 0212
    return out.put(kMissing) ? 3 : 0;
  }
  if (is_euc_byte(c) && n > 1 && is_euc_byte(in[1])) {
    if (c > 0xF4) { // user-defined rows
      return out.put(kMissing) ? 2 : 0;
    }
    const int j = c - 0x80;
    const int k = in[1] - 0x80;
    const int lead = ((j + 1) >> 1) + (j < 0x5F ? 0x70 : 0xB0);
    const int trail = k + ((c & 1) ? (k < 0x60 ? 0x1F : 0x20) : 0x7E);
    return out.put(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)) ? 2 : 0;
  }
  return out.put(kMissing) ? 1 : 0;
}

using CharConverter = size_t (*)(const unsigned char *, size_t, Output &);

VL_ERROR_CODE convert_by_char(char *text, int32_t size, CharConverter convert)
{
  if (text == nullptr || size < 1) {
    return VL_SUCCESS;
  }
  const auto *in = reinterpret_cast<const unsigned char *>(text);
  const size_t length = strnlen(text, static_cast<size_t>(size));
  ScratchBuffer<unsigned char, 320> scratch(static_cast<size_t>(size));
  if (scratch.data() == nullptr) {
    return -12; // out of server memory
  }
  Output out(scratch.data(), static_cast<size_t>(size) - 1);
  for (size_t i = 0; i < length;) {
    const size_t taken = convert(in + i, length - i, out);
    if (taken == 0) {
      break;
    }
    i += taken;
  }
  std::memcpy(text, scratch.data(), out.length());
  text[out.length()] = '\0';
  return VL_SUCCESS;
}

// ---- iconv --------------------------------------------------------------

constexpr const char *kBig5Hkscs = "BIG5-HKSCS";
constexpr const char *kEucTw = "EUC-TW";
constexpr const char *kWide = "WCHAR_T";

class Iconv
{
public:
  Iconv(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~Iconv()
  {
    if (ok()) {
      iconv_close(cd_);
    }
  }
  Iconv(const Iconv &) = delete;
  Iconv &operator=(const Iconv &) = delete;

  bool ok() const
  {
    return cd_ != reinterpret_cast<iconv_t>(-1);
  }
  iconv_t get() const
  {
    return cd_;
  }

private:
  iconv_t cd_;
};

// Decodes in[0..length) into wide characters; an undecodable byte becomes
// "?". Answers the number of wide characters.
size_t decode(const Iconv &decoder, char *in, size_t length, wchar_t *wide, size_t capacity)
{
  char *out = reinterpret_cast<char *>(wide);
  size_t out_left = capacity * sizeof(wchar_t);
  size_t in_left = length;
  while (in_left > 0) {
    if (iconv(decoder.get(), &in, &in_left, &out, &out_left) != static_cast<size_t>(-1)) {
      break;
    }
    const bool incomplete = errno == EINVAL;
    if ((errno != EILSEQ && !incomplete) || out_left < sizeof(wchar_t)) {
      break;
    }
    const wchar_t missing = L'?';
    std::memcpy(out, &missing, sizeof missing);
    out += sizeof missing;
    out_left -= sizeof missing;
    if (incomplete) { // a character cut off at the end
      break;
    }
    ++in;
    --in_left;
  }
  return capacity - out_left / sizeof(wchar_t);
}

// Encodes the wide characters into out (at most limit bytes, whole
// characters); one without a counterpart becomes "?". Answers the bytes.
size_t encode(const Iconv &encoder, wchar_t *wide, size_t count, char *out, size_t limit)
{
  char *in = reinterpret_cast<char *>(wide);
  size_t in_left = count * sizeof(wchar_t);
  char *start = out;
  size_t out_left = limit;
  while (in_left > 0) {
    if (iconv(encoder.get(), &in, &in_left, &out, &out_left) != static_cast<size_t>(-1)) {
      break;
    }
    if (errno != EILSEQ || out_left < 1) {
      break;
    }
    *out++ = static_cast<char>(kMissing);
    --out_left;
    in += sizeof(wchar_t);
    in_left -= sizeof(wchar_t);
  }
  iconv(encoder.get(), nullptr, nullptr, &out, &out_left); // flush shift state
  return static_cast<size_t>(out - start);
}

VL_ERROR_CODE convert_by_iconv(char *text, int32_t size, const char *from, const char *to)
{
  if (text == nullptr || size < 1) {
    return VL_SUCCESS;
  }
  const Iconv decoder(kWide, from);
  const Iconv encoder(to, kWide);
  if (!decoder.ok() || !encoder.ok()) {
    return kConverterUnavailable;
  }
  const size_t length = strnlen(text, static_cast<size_t>(size));
  ScratchBuffer<wchar_t, 320> wide(length + 1);
  if (wide.data() == nullptr) {
    return -12; // out of server memory
  }
  const size_t count = decode(decoder, text, length, wide.data(), length + 1);
  const size_t written = encode(encoder, wide.data(), count, text, static_cast<size_t>(size) - 1);
  text[written] = '\0';
  return VL_SUCCESS;
}

} // namespace

VL_ERROR_CODE db_cpg_convert_table(char *text, int32_t size, const int32_t *table)
{
  if (text == nullptr || table == nullptr) {
    return VL_SUCCESS;
  }
  for (int32_t i = 0; i < size && text[i] != '\0'; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      text[i] = static_cast<char>(table[byte - 0x80] & 0xFF);
    }
  }
  return VL_SUCCESS;
}

VL_ERROR_CODE db_cpg_sjis_to_eucjp(char *text, int32_t size, const int32_t *)
{
  return convert_by_char(text, size, sjis_char_to_eucjp);
}

VL_ERROR_CODE db_cpg_eucjp_to_sjis(char *text, int32_t size, const int32_t *)
{
  return convert_by_char(text, size, eucjp_char_to_sjis);
}

VL_ERROR_CODE db_cpg_big5hkscs_to_euctw(char *text, int32_t size, const int32_t *)
{
  return convert_by_iconv(text, size, kBig5Hkscs, kEucTw);
}

VL_ERROR_CODE db_cpg_euctw_to_big5hkscs(char *text, int32_t size, const int32_t *)
{
  return convert_by_iconv(text, size, kEucTw, kBig5Hkscs);
}

bool db_cpg_iconv_available()
{
  const Iconv a(kWide, kBig5Hkscs);
  const Iconv b(kEucTw, kWide);
  const Iconv c(kWide, kEucTw);
  const Iconv d(kBig5Hkscs, kWide);
  return a.ok() && b.ok() && c.ok() && d.ok();
}
