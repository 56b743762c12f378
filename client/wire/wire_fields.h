// Field tables of the wire records: where each field of a host record sits
// in the native image, how it is coded in XDR, and the loops over them.
#ifndef VLM_WIRE_WIRE_FIELDS_H
#define VLM_WIRE_WIRE_FIELDS_H

#include <rpc/xdr.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace wire
{

// Little-endian scalars at a byte offset of an image.
void put_i32(unsigned char *image, size_t offset, int32_t value);
void put_i16(unsigned char *image, size_t offset, int16_t value);
void put_i64(unsigned char *image, size_t offset, int64_t value);
void put_f64(unsigned char *image, size_t offset, double value);
int32_t get_i32(const unsigned char *image, size_t offset);
int16_t get_i16(const unsigned char *image, size_t offset);
int64_t get_i64(const unsigned char *image, size_t offset);
double get_f64(const unsigned char *image, size_t offset);
// Text cut to width - 1 bytes, the rest of the field zeroed.
void put_text(unsigned char *image, size_t offset, const char *text, size_t width);
// Field bytes, always ended by a NUL inside the field.
void get_text(const unsigned char *image, size_t offset, char *text, size_t width);

// Bool is a 32-bit word coded as an XDR boolean.
enum class Kind : uint8_t { I32, U32, I16, I64, F64, Bool, Text };

struct Field {
  uint16_t wire; // offset in the native image
  uint16_t host; // offset in the host record
  Kind kind;
  uint16_t width;   // text: bytes of the field
  uint16_t maximum; // text: longest text on the XDR wire
  uint8_t item;     // position in the XDR sequence, 0 when not sent
};

constexpr Field field(uint16_t wire, size_t host, Kind kind, uint8_t item)
{
  return Field{wire, static_cast<uint16_t>(host), kind, 0, 0, item};
}
constexpr Field text(uint16_t wire, size_t host, uint16_t width, uint16_t maximum, uint8_t item)
{
  return Field{wire, static_cast<uint16_t>(host), Kind::Text, width, maximum, item};
}

size_t wire_size(const Field &f);

// Writes every field; the caller zeroes the image first.
void put_fields(std::span<const Field> fields, const void *record, unsigned char *image);
// Reads the fields that lie wholly within the first `size` bytes.
void get_fields(std::span<const Field> fields, const unsigned char *image, size_t size,
                void *record);
// Codes the XDR items 1..items in their order.
bool_t xdr_fields(XDR *xdrs, std::span<const Field> fields, void *record, int items);
// A 16-bit value as a 4-byte XDR integer; out-of-range input fails.
bool_t xdr_i16(XDR *xdrs, int16_t *value);

// The server configuration's fields in their item order (current form).
std::span<const Field> server_info_items();

} // namespace wire

#endif
