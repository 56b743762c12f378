// LOB locator descriptors and the LOB calls.
#include <algorithm>
#include <cstring>
#include <string>

#include "client/lob_locator.h"
#include "client/statement.h"
#include "client/utf16.h"

using vlmoci::checked;
using vlmoci::fail;
using vlmoci::OraError;

namespace {

OraError bad_argument() {
  return vlmoci::ora_error_text(24801, "ORA-24801: illegal parameter value in OCI lob function");
}

bool wants_utf16(ub2 csid) { return csid == OCI_UTF16ID; }

// The caller's bytes as the value's form: bytes, or UTF-8 characters.
std::string value_from_buffer(const OCILobLocator& l, const void* buffer, ub4 size, ub2 csid) {
  const auto* bytes = static_cast<const char*>(buffer);
  if (l.binary || !wants_utf16(csid)) return std::string(bytes, size);
  std::u16string units(size / 2, u'\0');
  std::copy_n(bytes, units.size() * 2, reinterpret_cast<char*>(units.data()));
  return vlmoci::utf16_to_utf8(units);
}

// How many of the bytes form whole characters: UTF-16 units without a
// pair's first half at the end, or UTF-8 without the start of a character
// of several bytes.
size_t whole_prefix(const std::string& bytes, bool utf16) {
  if (utf16) {
    size_t n = bytes.size() & ~size_t{1};
    if (n >= 2) {
      char16_t last;
      std::memcpy(&last, bytes.data() + n - 2, sizeof last);
      if (last >= 0xD800 && last < 0xDC00) n -= 2;
    }
    return n;
  }
  size_t start = bytes.size();  // of the last character
  while (start > 0 && bytes.size() - start < 4 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  if (start == 0) return bytes.size();
  const auto lead = static_cast<unsigned char>(bytes[start - 1]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return start - 1 + length > bytes.size() ? start - 1 : bytes.size();
}

// The caller's bytes of a written piece as the value's form; the bytes of
// a character that a piece with `more` to come ends inside wait in the
// locator for the next piece.
std::string whole_characters(OCILobLocator& l, const void* buffer, ub4 size, ub2 csid, bool more) {
  std::string bytes = std::move(l.partial);
  l.partial.clear();
  bytes.append(static_cast<const char*>(buffer), size);
  if (more && !l.binary) {
    const size_t whole = whole_prefix(bytes, wants_utf16(csid));
    l.partial = bytes.substr(whole);
    bytes.resize(whole);
  }
  return value_from_buffer(l, bytes.data(), static_cast<ub4>(bytes.size()), csid);
}

size_t units(const OCILobLocator& l, const std::string& value) {
  if (l.binary) return value.size();
  return static_cast<size_t>(
      std::count_if(value.begin(), value.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// Checks the common arguments; the connection or null with the error set.
vlmoci::Connection* begin(OCISvcCtx* svchp, OCIError* error, OCILobLocator* l) {
  if (!l->initialized) {
    error->last = bad_argument();
    return nullptr;
  }
  return vlmoci::connection_of(svchp, error);
}

// One piece of a read that the caller polls for.
sword read_piece(OCISvcCtx* svchp, OCIError* error, OCILobLocator* l, ub4* amtp, ub4 offset, void* bufp, ub4 bufl,
                 ub2 csid) {
  vlmoci::Connection* c = begin(svchp, error, l);
  if (!c) return OCI_ERROR;
  const bool utf16 = !l->binary && wants_utf16(csid);
  if (!l->reading) {
    if (offset == 0) return fail(error, bad_argument());
    ub4 length = 0;
    if (OraError e = vlmoci::lob_length(*c, *l, length); !e.ok()) return fail(error, e);
    const uint64_t end = *amtp == 0 ? uint64_t{length} + 1
                                    : std::min<uint64_t>(uint64_t{offset} + *amtp, uint64_t{length} + 1);
    l->read_next = offset;
    l->read_end = static_cast<ub4>(std::max<uint64_t>(end, offset));
  }
  const ub4 room = utf16 ? bufl / 2 : bufl;
  ub4 want = std::min(l->read_end - l->read_next, room);
  if (l->binary && !l->on_row) {  // the value's own bytes, copied once
    const std::string_view value = l->value();
    const size_t from = std::min<size_t>(l->read_next - 1, value.size());
    const size_t count = std::min<size_t>(want, value.size() - from);
    std::copy_n(value.data() + from, count, static_cast<char*>(bufp));
    l->read_next += static_cast<ub4>(count);
    *amtp = static_cast<ub4>(count);
    l->reading = count > 0 && l->read_next < l->read_end;
    return l->reading ? OCI_NEED_DATA : OCI_SUCCESS;
  }
  std::string piece;
  if (want > 0) {
    if (OraError e = vlmoci::lob_read(*c, *l, l->read_next, want, piece); !e.ok()) {
      l->reading = false;
      return fail(error, e);
    }
  }
  size_t count = units(*l, piece);
  size_t piece_units = 0;
  if (utf16) {
    std::u16string text = vlmoci::utf8_to_utf16(piece);
    if (text.size() > room) {  // characters outside the basic plane take two units
      text.resize(room);
      if (!text.empty() && text.back() >= 0xD800 && text.back() < 0xDC00) text.pop_back();  // half a pair
      if (text.empty()) {  // no room for the next character
        l->reading = false;
        return fail(error, bad_argument());
      }
      count = units(*l, vlmoci::utf16_to_utf8(text));
    }
    std::copy_n(reinterpret_cast<const char*>(text.data()), text.size() * 2, static_cast<char*>(bufp));
    piece_units = text.size();
  } else {
    if (piece.size() > bufl) {  // characters of several bytes: the whole ones that fit
      size_t end = bufl;  // cut where a character starts
      while (end > 0 && (static_cast<unsigned char>(piece[end]) & 0xC0) == 0x80) --end;
      piece.resize(end);
      if (piece.empty()) {  // no room for the next character
        l->reading = false;
        return fail(error, bad_argument());
      }
      count = units(*l, piece);
    }
    std::copy_n(piece.data(), piece.size(), static_cast<char*>(bufp));
  }
  l->read_next += static_cast<ub4>(count);
  // Characters of a multi-byte character set are counted in bytes, UTF-16
  // ones in units (a character outside the basic plane counts two).
  *amtp = static_cast<ub4>(l->binary ? count : utf16 ? piece_units : piece.size());
  l->reading = count > 0 && l->read_next < l->read_end;
  return l->reading ? OCI_NEED_DATA : OCI_SUCCESS;
}

// One piece of a write; the piece code says where it stands.
sword write_piece(OCISvcCtx* svchp, OCIError* error, OCILobLocator* l, ub4* amtp, ub4 offset, void* bufp,
                  ub4 buflen, ub1 piece, ub2 csid) {
  if (piece > OCI_LAST_PIECE) return fail(error, bad_argument());
  vlmoci::Connection* c = begin(svchp, error, l);
  if (!c) return OCI_ERROR;
  const bool continues = piece == OCI_NEXT_PIECE || piece == OCI_LAST_PIECE;
  if (continues != l->writing) return fail(error, bad_argument());
  if (!continues && offset == 0) return fail(error, bad_argument());
  if (!continues) l->partial.clear();
  ub4 size = buflen;
  if (l->binary && piece == OCI_ONE_PIECE && *amtp > 0) size = std::min(size, *amtp);
  const bool more = piece == OCI_FIRST_PIECE || piece == OCI_NEXT_PIECE;
  const std::string data = whole_characters(*l, bufp, size, csid, more);
  const ub4 at = continues ? l->write_next : offset;
  if (OraError e = vlmoci::lob_write(*c, *l, at, data); !e.ok()) {
    l->writing = false;
    l->partial.clear();
    return fail(error, e);
  }
  const ub4 written = static_cast<ub4>(units(*l, data));
  *amtp = !l->binary && wants_utf16(csid) ? static_cast<ub4>(vlmoci::utf16_length(data)) : written;
  l->write_next = at + written;
  l->writing = more;
  return l->writing ? OCI_NEED_DATA : OCI_SUCCESS;
}

// A callback answered something other than OCI_CONTINUE.
OraError callback_failed() { return vlmoci::ora_error(24343); }

}  // namespace

extern "C" {

sword OCIDescriptorAlloc(const void* parenth, void** descpp, ub4 type, size_t xtramem_sz, void**) {
  if (!checked<OCIEnv>(parenth, OCI_HTYPE_ENV) || !descpp) return OCI_INVALID_HANDLE;
  if (type != OCI_DTYPE_LOB || xtramem_sz != 0) return OCI_INVALID_HANDLE;
  *descpp = new OCILobLocator;
  return OCI_SUCCESS;
}

sword OCIDescriptorFree(void* descp, ub4 type) {
  if (type != OCI_DTYPE_LOB) return OCI_INVALID_HANDLE;
  auto* l = checked<OCILobLocator>(descp, OCI_DTYPE_LOB);
  if (!l) return OCI_INVALID_HANDLE;
  l->header.magic = 0;
  delete l;
  return OCI_SUCCESS;
}

sword OCILobGetLength(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4* lenp) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* l = checked<OCILobLocator>(locp, OCI_DTYPE_LOB);
  if (!error || !l || !lenp) return OCI_INVALID_HANDLE;
  vlmoci::Connection* c = begin(svchp, error, l);
  if (!c) return OCI_ERROR;
  if (OraError e = vlmoci::lob_length(*c, *l, *lenp); !e.ok()) return fail(error, e);
  return OCI_SUCCESS;
}


sword OCILobRead(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4* amtp, ub4 offset,
                 void* bufp, ub4 bufl, void* ctxp, OCICallbackLobRead cbfp, ub2 csid, ub1) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* l = checked<OCILobLocator>(locp, OCI_DTYPE_LOB);
  if (!error || !l || !amtp || !bufp) return OCI_INVALID_HANDLE;
  if (!cbfp) return read_piece(svchp, error, l, amtp, offset, bufp, bufl, csid);
  // With a callback the whole amount is read here, each piece handed to it.
  if (l->reading) return fail(error, bad_argument());
  ub4 total = 0;
  bool first = true;
  while (true) {
    ub4 amount = *amtp;
    const sword status = read_piece(svchp, error, l, &amount, offset, bufp, bufl, csid);
    if (status != OCI_SUCCESS && status != OCI_NEED_DATA) return status;
    total += amount;
    const bool last = status == OCI_SUCCESS;
    const ub1 piece = first ? (last ? OCI_ONE_PIECE : OCI_FIRST_PIECE) : (last ? OCI_LAST_PIECE : OCI_NEXT_PIECE);
    const ub4 bytes = !l->binary && wants_utf16(csid) ? amount * 2 : amount;
    if (cbfp(ctxp, bufp, bytes, piece) != OCI_CONTINUE) {
      l->reading = false;
      return fail(error, callback_failed());
    }
    first = false;
    if (last) break;
  }
  *amtp = total;
  return OCI_SUCCESS;
}

sword OCILobWrite(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4* amtp, ub4 offset,
                  void* bufp, ub4 buflen, ub1 piece, void* ctxp, OCICallbackLobWrite cbfp, ub2 csid, ub1) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* l = checked<OCILobLocator>(locp, OCI_DTYPE_LOB);
  if (!error || !l || !amtp || (!bufp && buflen > 0)) return OCI_INVALID_HANDLE;
  if (!cbfp) return write_piece(svchp, error, l, amtp, offset, bufp, buflen, piece, csid);
  // With a callback the first piece is the buffer's and the callback
  // fills the buffer with each further one until it names the last.
  if (piece != OCI_FIRST_PIECE || l->writing) return fail(error, bad_argument());
  ub4 total = 0;
  ub4 length = buflen;
  while (true) {
    ub4 amount = 0;
    const sword status = write_piece(svchp, error, l, &amount, offset, bufp, length, piece, csid);
    if (status != OCI_SUCCESS && status != OCI_NEED_DATA) return status;
    total += amount;
    if (status == OCI_SUCCESS) break;
    length = buflen;
    if (cbfp(ctxp, bufp, &length, &piece) != OCI_CONTINUE || length > buflen ||
        (piece != OCI_NEXT_PIECE && piece != OCI_LAST_PIECE)) {
      l->writing = false;
      return fail(error, callback_failed());
    }
  }
  *amtp = total;
  return OCI_SUCCESS;
}

sword OCILobWriteAppend(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4* amtp,
                        void* bufp, ub4 bufl, ub1 piece, void*, OCICallbackLobWrite cbfp, ub2 csid,
                        ub1) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* l = checked<OCILobLocator>(locp, OCI_DTYPE_LOB);
  if (!error || !l || !amtp || (!bufp && bufl > 0)) return OCI_INVALID_HANDLE;
  if (cbfp || piece > OCI_LAST_PIECE) return fail(error, bad_argument());
  vlmoci::Connection* c = begin(svchp, error, l);
  if (!c) return OCI_ERROR;
  ub4 size = bufl;
  if (l->binary && piece == OCI_ONE_PIECE && *amtp > 0) size = std::min(size, *amtp);
  if (piece == OCI_ONE_PIECE || piece == OCI_FIRST_PIECE) l->partial.clear();
  const bool more = piece == OCI_FIRST_PIECE || piece == OCI_NEXT_PIECE;
  const std::string data = whole_characters(*l, bufp, size, csid, more);
  if (OraError e = vlmoci::lob_append(*c, *l, data); !e.ok()) {
    l->partial.clear();
    return fail(error, e);
  }
  *amtp = static_cast<ub4>(!l->binary && wants_utf16(csid) ? vlmoci::utf16_length(data) : units(*l, data));
  return more ? OCI_NEED_DATA : OCI_SUCCESS;
}

sword OCILobCopy(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* dst_locp, OCILobLocator* src_locp,
                 ub4 amount, ub4 dst_offset, ub4 src_offset) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* dst = checked<OCILobLocator>(dst_locp, OCI_DTYPE_LOB);
  auto* src = checked<OCILobLocator>(src_locp, OCI_DTYPE_LOB);
  if (!error || !dst || !src) return OCI_INVALID_HANDLE;
  if (!src->initialized || dst->binary != src->binary || dst_offset == 0 || src_offset == 0) {
    return fail(error, bad_argument());
  }
  vlmoci::Connection* c = begin(svchp, error, dst);
  if (!c) return OCI_ERROR;
  std::string data;
  if (OraError e = vlmoci::lob_read(*c, *src, src_offset, amount, data); !e.ok()) return fail(error, e);
  if (OraError e = vlmoci::lob_write(*c, *dst, dst_offset, data); !e.ok()) return fail(error, e);
  return OCI_SUCCESS;
}

sword OCILobAppend(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* dst_locp, OCILobLocator* src_locp) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* dst = checked<OCILobLocator>(dst_locp, OCI_DTYPE_LOB);
  auto* src = checked<OCILobLocator>(src_locp, OCI_DTYPE_LOB);
  if (!error || !dst || !src) return OCI_INVALID_HANDLE;
  if (!src->initialized || dst->binary != src->binary) return fail(error, bad_argument());
  vlmoci::Connection* c = begin(svchp, error, dst);
  if (!c) return OCI_ERROR;
  ub4 length = 0;
  std::string data;
  if (OraError e = vlmoci::lob_length(*c, *src, length); !e.ok()) return fail(error, e);
  if (length > 0) {
    if (OraError e = vlmoci::lob_read(*c, *src, 1, length, data); !e.ok()) return fail(error, e);
  }
  if (OraError e = vlmoci::lob_append(*c, *dst, data); !e.ok()) return fail(error, e);
  return OCI_SUCCESS;
}

sword OCILobTrim(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4 newlen) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* l = checked<OCILobLocator>(locp, OCI_DTYPE_LOB);
  if (!error || !l) return OCI_INVALID_HANDLE;
  vlmoci::Connection* c = begin(svchp, error, l);
  if (!c) return OCI_ERROR;
  if (OraError e = vlmoci::lob_trim(*c, *l, newlen); !e.ok()) return fail(error, e);
  return OCI_SUCCESS;
}

}  // extern "C"
