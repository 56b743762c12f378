// Objects of named types: type descriptors, instances, their numbers,
// strings and collections, and object binds and defines.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "client/handles.h"
#include "client/objects.h"

using vlmoci::checked;
using vlmoci::fail;
using vlmoci::ora_error;

namespace {

// ORA-21710: the address is no object of this environment.
vlmoci::OraError not_an_object() { return ora_error(21710); }

// The environment and error handle of an object call, or null.
vlmoci::ObjectCache* cache_of(OCIEnv* envp, OCIError* errp) {
  auto* env = checked<OCIEnv>(envp, OCI_HTYPE_ENV);
  if (!env || !checked<OCIError>(errp, OCI_HTYPE_ERROR)) return nullptr;
  return &vlmoci::object_cache(*env);
}

sword number_from_text(OCIError* error, const std::string& text, OCINumber* number) {
  if (!vlmoci::number_from_text(text, *number)) return fail(error, ora_error(22053));
  return OCI_SUCCESS;
}

template <typename T>
std::string integer_text(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

template <typename T>
bool store_integer(long double v, void* out) {
  if (v < static_cast<long double>(std::numeric_limits<T>::min()) ||
      v > static_cast<long double>(std::numeric_limits<T>::max())) {
    return false;
  }
  T n = static_cast<T>(v);
  std::memcpy(out, &n, sizeof n);
  return true;
}

// Binds and defines: the objects of each row.
void set_objects(vlmoci::HostBuffer& b, const vlmoci::ObjectType* type, void** values, void** indicators,
                 vlmoci::ObjectCache& cache) {
  b.objects = vlmoci::ObjectBuffer{type, values, indicators, &cache};
}

}  // namespace

extern "C" {

sword OCIObjectNew(OCIEnv* env, OCIError* err, const OCISvcCtx*, OCITypeCode typecode, OCIType* tdo, void*,
                   OCIDuration, boolean, void** instance) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache || !instance) return OCI_INVALID_HANDLE;
  const vlmoci::ObjectType* type = vlmoci::described_type(tdo);
  if (!type) return fail(err, ora_error(21710));
  if (typecode != type->code) return fail(err, ora_error(932));
  *instance = cache->create(*type);
  return OCI_SUCCESS;
}

sword OCIObjectFree(OCIEnv* env, OCIError* err, void* instance, ub2) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache) return OCI_INVALID_HANDLE;
  if (cache->destroy(instance) || vlmoci::is_type_descriptor(instance)) return OCI_SUCCESS;
  return fail(err, not_an_object());
}

sword OCIObjectPin(OCIEnv* env, OCIError* err, OCIRef* object_ref, OCIComplexObject*, OCIPinOpt, OCIDuration,
                   OCILockOpt, void** object) {
  if (!cache_of(env, err) || !object) return OCI_INVALID_HANDLE;
  const vlmoci::ObjectType* type = vlmoci::referenced_type(object_ref);
  if (!type) return fail(err, not_an_object());
  *object = vlmoci::type_descriptor(*type);
  return OCI_SUCCESS;
}

sword OCIObjectUnpin(OCIEnv* env, OCIError* err, void* object) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache) return OCI_INVALID_HANDLE;
  if (cache->find(object) || vlmoci::is_type_descriptor(object)) return OCI_SUCCESS;
  return fail(err, not_an_object());
}

sword OCIObjectGetInd(OCIEnv* env, OCIError* err, void* instance, void** null_struct) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache || !null_struct) return OCI_INVALID_HANDLE;
  vlmoci::Instance* found = cache->find(instance);
  if (!found) return fail(err, not_an_object());
  *null_struct = found->indicator;
  return OCI_SUCCESS;
}

sword OCINumberFromInt(OCIError* err, const void* inum, uword inum_length, uword inum_s_flag, OCINumber* number) {
  if (!checked<OCIError>(err, OCI_HTYPE_ERROR) || !inum || !number) return OCI_INVALID_HANDLE;
  const bool is_signed = inum_s_flag == OCI_NUMBER_SIGNED;
  std::string text;
  switch (inum_length) {
    case 1: text = is_signed ? integer_text<int8_t>(inum) : integer_text<uint8_t>(inum); break;
    case 2: text = is_signed ? integer_text<int16_t>(inum) : integer_text<uint16_t>(inum); break;
    case 4: text = is_signed ? integer_text<int32_t>(inum) : integer_text<uint32_t>(inum); break;
    case 8: text = is_signed ? integer_text<int64_t>(inum) : integer_text<uint64_t>(inum); break;
    default: return fail(err, ora_error(22053));
  }
  return number_from_text(err, text, number);
}

sword OCINumberToInt(OCIError* err, const OCINumber* number, uword rsl_length, uword rsl_flag, void* rsl) {
  if (!checked<OCIError>(err, OCI_HTYPE_ERROR) || !number || !rsl) return OCI_INVALID_HANDLE;
  std::string text = vlmoci::number_text(*number);
  if (text.empty()) return fail(err, ora_error(22060));
  // The fraction goes; a value out of the integer's range overflows.
  const long double v = std::trunc(std::strtold(text.c_str(), nullptr));
  const bool is_signed = rsl_flag == OCI_NUMBER_SIGNED;
  bool stored = false;
  switch (rsl_length) {
    case 1: stored = is_signed ? store_integer<int8_t>(v, rsl) : store_integer<uint8_t>(v, rsl); break;
    case 2: stored = is_signed ? store_integer<int16_t>(v, rsl) : store_integer<uint16_t>(v, rsl); break;
    case 4: stored = is_signed ? store_integer<int32_t>(v, rsl) : store_integer<uint32_t>(v, rsl); break;
    case 8: stored = is_signed ? store_integer<int64_t>(v, rsl) : store_integer<uint64_t>(v, rsl); break;
  }
  return stored ? OCI_SUCCESS : fail(err, ora_error(22053));
}

sword OCINumberFromReal(OCIError* err, const void* rnum, uword rnum_length, OCINumber* number) {
  if (!checked<OCIError>(err, OCI_HTYPE_ERROR) || !rnum || !number) return OCI_INVALID_HANDLE;
  double v;
  if (rnum_length == sizeof(float)) {
    float f;
    std::memcpy(&f, rnum, sizeof f);
    v = f;
  } else if (rnum_length == sizeof(double)) {
    std::memcpy(&v, rnum, sizeof v);
  } else {
    return fail(err, ora_error(22053));
  }
  if (!std::isfinite(v)) return fail(err, ora_error(22065));
  char buffer[40];
  char* end = rnum_length == sizeof(float)
                  ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v)).ptr
                  : std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return number_from_text(err, std::string(buffer, end), number);
}

sword OCINumberToReal(OCIError* err, const OCINumber* number, uword rsl_length, void* rsl) {
  if (!checked<OCIError>(err, OCI_HTYPE_ERROR) || !number || !rsl) return OCI_INVALID_HANDLE;
  std::string text = vlmoci::number_text(*number);
  if (text.empty()) return fail(err, ora_error(22060));
  const double v = std::strtod(text.c_str(), nullptr);
  if (rsl_length == sizeof(float)) {
    float f = static_cast<float>(v);
    std::memcpy(rsl, &f, sizeof f);
  } else if (rsl_length == sizeof(double)) {
    std::memcpy(rsl, &v, sizeof v);
  } else {
    return fail(err, ora_error(22053));
  }
  return OCI_SUCCESS;
}

sword OCIStringAssignText(OCIEnv* env, OCIError* err, const OraText* rhs, ub4 rhs_len, OCIString** lhs) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache || !lhs || (!rhs && rhs_len > 0)) return OCI_INVALID_HANDLE;
  std::string text(reinterpret_cast<const char*>(rhs), rhs_len);
  if (OCIString* s = cache->string_of(*lhs)) {
    s->text = std::move(text);
  } else {
    *lhs = cache->new_string(std::move(text));
  }
  return OCI_SUCCESS;
}

OraText* OCIStringPtr(OCIEnv* env, const OCIString* vs) {
  auto* e = checked<OCIEnv>(env, OCI_HTYPE_ENV);
  OCIString* s = e ? vlmoci::object_cache(*e).string_of(vs) : nullptr;
  if (!s) return nullptr;
  return reinterpret_cast<OraText*>(const_cast<char*>(s->text.c_str()));
}

sword OCICollAppend(OCIEnv* env, OCIError* err, const void* elem, const void* elemind, OCIColl* coll) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache || !elem) return OCI_INVALID_HANDLE;
  OCIColl* c = cache->collection(coll);
  if (!c) return fail(err, not_an_object());
  if (c->elements.size() >= c->type->max_elements) return fail(err, ora_error(22165));
  if (c->type->element == vlmoci::Slot::Object && vlmoci::points_outside(*cache, *c->type->element_type, elem)) {
    return fail(err, not_an_object());
  }
  c->elements.push_back(vlmoci::copy_element(*cache, *c->type, elem, elemind));
  return OCI_SUCCESS;
}

sword OCICollSize(OCIEnv* env, OCIError* err, const OCIColl* coll, sb4* size) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache || !size) return OCI_INVALID_HANDLE;
  const OCIColl* c = cache->collection(coll);
  if (!c) return fail(err, not_an_object());
  *size = static_cast<sb4>(c->elements.size());
  return OCI_SUCCESS;
}

sword OCICollTrim(OCIEnv* env, OCIError* err, sb4 trim_num, OCIColl* coll) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache) return OCI_INVALID_HANDLE;
  OCIColl* c = cache->collection(coll);
  if (!c) return fail(err, not_an_object());
  if (trim_num < 0 || static_cast<size_t>(trim_num) > c->elements.size()) return fail(err, ora_error(22167));
  vlmoci::trim_collection(*c, static_cast<size_t>(trim_num));
  return OCI_SUCCESS;
}

sword OCICollGetElem(OCIEnv* env, OCIError* err, const OCIColl* coll, sb4 index, boolean* exists, void** elem,
                     void** elemind) {
  vlmoci::ObjectCache* cache = cache_of(env, err);
  if (!cache || !exists || !elem) return OCI_INVALID_HANDLE;
  const OCIColl* c = cache->collection(coll);
  if (!c) return fail(err, not_an_object());
  *exists = index >= 0 && static_cast<size_t>(index) < c->elements.size();
  if (!*exists) return OCI_SUCCESS;
  *elem = c->elements[static_cast<size_t>(index)]->value;
  if (elemind) *elemind = c->elements[static_cast<size_t>(index)]->indicator;
  return OCI_SUCCESS;
}

sword OCIBindObject(OCIBind* bindp, OCIError* errhp, const OCIType* type, void** pgvpp, ub4*, void** indpp,
                    ub4*) {
  auto* b = checked<OCIBind>(bindp, OCI_HTYPE_BIND);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!b || !error || !error->env || !pgvpp) return OCI_INVALID_HANDLE;
  const vlmoci::ObjectType* object_type = vlmoci::described_type(type);
  if (!object_type || b->buffer.type != SQLT_NTY) return fail(error, ora_error(932));
  set_objects(b->buffer, object_type, pgvpp, indpp, vlmoci::object_cache(*error->env));
  return OCI_SUCCESS;
}

sword OCIDefineObject(OCIDefine* defnp, OCIError* errhp, const OCIType* type, void** pgvpp, ub4*, void** indpp,
                      ub4*) {
  auto* d = checked<OCIDefine>(defnp, OCI_HTYPE_DEFINE);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!d || !error || !d->statement || !d->statement->env || !pgvpp) return OCI_INVALID_HANDLE;
  const vlmoci::ObjectType* object_type = vlmoci::described_type(type);
  if (!object_type || d->buffer.type != SQLT_NTY) return fail(error, ora_error(932));
  set_objects(d->buffer, object_type, pgvpp, indpp, vlmoci::object_cache(*d->statement->env));
  return OCI_SUCCESS;
}

}  // extern "C"
