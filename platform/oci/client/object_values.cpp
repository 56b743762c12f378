#include "client/object_values.h"

#include "client/object_text.h"

namespace vlmoci {
namespace {

// The indicator structure of a row: the one named, else the object's own.
void* row_indicator(const ObjectBuffer& b, ub4 row, const void* value, bool adopt) {
  void* indicator = b.indicators ? b.indicators[row] : nullptr;
  if (indicator || !value || !b.cache) return indicator;
  Instance* instance = b.cache->find(value);
  if (!instance) return nullptr;
  if (adopt && b.indicators) b.indicators[row] = instance->indicator;
  return instance->indicator;
}

}  // namespace

OraError read_bound_object(const HostBuffer& buffer, ub4 row, ParameterValue& out) {
  out = ParameterValue{};
  const ObjectBuffer& b = buffer.objects;
  if (!b.type || !b.values || !b.cache) return ora_error(932);
  const void* value = b.values[row];
  std::optional<std::string> text;
  if (OraError e = object_text(*b.cache, *b.type, value, row_indicator(b, row, value, false), text); !e.ok()) {
    return e;
  }
  out.null = !text;
  if (text) out.data = std::move(*text);
  return {};
}

StoreOutcome store_object(const HostBuffer& buffer, ub4 row, const FieldValue& value, OraError& error) {
  const ObjectBuffer& b = buffer.objects;
  if (!b.type || !b.values || !b.cache) {
    error = ora_error(932);
    return StoreOutcome::Failed;
  }
  void* object = b.values[row];
  if (!object) {
    object = b.cache->create(*b.type);
    b.values[row] = object;
  }
  void* indicator = row_indicator(b, row, object, true);
  if (value.null) {
    if (indicator) set_object_null(*b.type, indicator);
    return StoreOutcome::Stored;
  }
  if (value.kind != ValueKind::Text) {
    error = ora_error(932);
    return StoreOutcome::Failed;
  }
  error = read_object_text(*b.cache, *b.type, value.text, object, indicator);
  return error.ok() ? StoreOutcome::Stored : StoreOutcome::Failed;
}

}  // namespace vlmoci
