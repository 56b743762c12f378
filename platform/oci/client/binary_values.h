// Cursor rows fetched in PostgreSQL's binary form. A query with a bytea or
// number column fetches its later rows so, when every column has a binary
// form read here: bytes then travel as they are instead of as hex text, and
// numbers are read once from their digits, not written out as text by the
// server and parsed again. Other values are turned into the text form the
// layer reads.
#pragma once

#include <libpq-fe.h>

#include <string>

#include "client/oracle_number.h"
#include "client/value_out.h"

namespace vlmoci {

// Whether the next rows of a cursor whose columns `result` describes are
// fetched in binary form: one column is bytea, numeric or an integer, and
// each has a binary form below (bytes, character types, integers, floats,
// numeric).
bool fetch_in_binary(const PGresult* result);

// The value at (row, col), in text or binary form. A number read from its
// binary form goes into `number` when one is given and holds it (its digits,
// `value.number` pointing there); otherwise it is written as text into
// `scratch`, which the value views. False when binary bytes are not a value
// of the column's type.
bool field_value(const PGresult* result, int row, int col, FieldValue& value, std::string& scratch,
                 ShortDecimal* number = nullptr);

// The text form of a value of type `type` given in binary form; false when
// the bytes are not a value of that type.
bool binary_to_text(Oid type, std::string_view bytes, std::string& text);

// The digits of a number given in binary form (numeric or an integer
// type); false for any other type, bytes that are not such a number, NaN,
// an infinity or more than 38 significant digits (binary_to_text reads those).
bool binary_to_short_decimal(Oid type, std::string_view bytes, ShortDecimal& number);

}  // namespace vlmoci
