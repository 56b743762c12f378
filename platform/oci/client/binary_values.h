// Cursor rows fetched in PostgreSQL's binary form. A query with a bytea
// column fetches its later rows so, when every column has a binary form
// read here: bytes then travel as they are instead of as hex text. Other
// values are turned into the text form the layer reads.
#pragma once

#include <libpq-fe.h>

#include <string>

#include "client/value_out.h"

namespace vlmoci {

// Whether the next rows of a cursor whose columns `result` describes are
// fetched in binary form: one column is bytea and each has a binary form
// below (bytes, character types, integers, floats, numeric).
bool fetch_in_binary(const PGresult* result);

// The value at (row, col), in text or binary form; a number read from its
// binary form is written as text into `scratch`, which the value views.
// False when binary bytes are not a value of the column's type.
bool field_value(const PGresult* result, int row, int col, FieldValue& value, std::string& scratch);

// The text form of a value of type `type` given in binary form; false when
// the bytes are not a value of that type.
bool binary_to_text(Oid type, std::string_view bytes, std::string& text);

}  // namespace vlmoci
