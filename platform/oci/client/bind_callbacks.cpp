#include "client/bind_callbacks.h"

#include "client/pg_types.h"
#include "client/value_out.h"

namespace vlmoci {
namespace {

// A callback answered something other than OCI_CONTINUE.
OraError callback_failed() { return ora_error(24343); }

}  // namespace

OraError collect_callback_pieces(OCIBind& b, ub4 iteration) {
  b.pieces.clear();
  b.null = false;
  while (true) {
    void* buffer = nullptr;
    ub4 length = 0;
    ub1 piece = OCI_ONE_PIECE;
    void* indicator = nullptr;
    if (b.in_callback(b.in_context, &b, iteration, 0, &buffer, &length, &piece, &indicator) != OCI_CONTINUE) {
      return callback_failed();
    }
    if (indicator && *static_cast<const sb2*>(indicator) < 0) b.null = true;
    if (buffer && length > 0) b.pieces.append(static_cast<const char*>(buffer), length);
    if (b.buffer.value_size > 0 && b.pieces.size() > static_cast<size_t>(b.buffer.value_size)) {
      return ora_error(1401);  // more than the bind's maximum size
    }
    if (piece == OCI_ONE_PIECE || piece == OCI_LAST_PIECE) return {};
    if (piece != OCI_FIRST_PIECE && piece != OCI_NEXT_PIECE) return ora_error(3130);
  }
}

OraError return_through_callback(OCIBind& b, ub4 iteration, const PGresult* result, int column) {
  const int rows = PQntuples(result);
  for (int row = 0; row < rows; ++row) {
    void* buffer = nullptr;
    ub4* length = nullptr;
    ub1 piece = OCI_ONE_PIECE;
    void* indicator = nullptr;
    ub2* return_code = nullptr;
    if (b.out_callback(b.out_context, &b, iteration, static_cast<ub4>(row), &buffer, &length, &piece, &indicator,
                       &return_code) != OCI_CONTINUE) {
      return callback_failed();
    }
    // The value goes whole into the buffer the callback named, of the
    // room its length gives; the length comes back in it.
    HostBuffer target = b.buffer;
    target.value = buffer;
    target.value_size = static_cast<sb4>(length ? *length : 0);
    target.indicators = indicator;
    target.lengths = nullptr;
    target.long_length = length;
    target.return_codes = return_code;
    FieldValue value;
    value.null = PQgetisnull(result, row, column);
    value.text = std::string_view(PQgetvalue(result, row, column),
                                  static_cast<size_t>(PQgetlength(result, row, column)));
    value.kind = value_kind(PQftype(result, column));
    OraError error;
    if (store_value(target, 0, value, error) == StoreOutcome::Failed) return error;
  }
  return {};
}

}  // namespace vlmoci
