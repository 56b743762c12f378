// Stored compressed features as fetched bytes: the length their 8-byte
// header announces, and their copy into the stream's shape record after
// that length is checked against the bytes at hand.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// The whole value's length (the header's payload length plus 8). 0; -27
// when fewer than 8 bytes are at hand or the length is negative.
int32_t db_compressed_value_length(const uint8_t *value, int32_t available, int32_t *length);
// Copies the value into the fetch state's shape record, its buffer grown
// first. 0; -27 when the header announces more than `available` bytes; -12.
int32_t db_store_compressed_value(DB_STREAM *stream, const uint8_t *value, int32_t available);
