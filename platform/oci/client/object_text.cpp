#include "client/object_text.h"

#include <cstring>
#include <vector>

#include "client/pg_array.h"

namespace vlmoci {
namespace {

using Fields = std::vector<std::optional<std::string>>;

OraError inconsistent() { return ora_error(932); }

bool write_object(ObjectCache& cache, const ObjectType& type, const void* value, const void* indicator,
                  std::string& out, OraError& error);

bool write_collection(ObjectCache& cache, const OCIColl& c, std::string& out, OraError& error) {
  out = "{";
  for (size_t k = 0; k < c.elements.size(); ++k) {
    if (k > 0) out += ',';
    const Instance& e = *c.elements[k];
    if (c.type->element == Slot::Number) {
      if (read_indicator(e.indicator, 0) == OCI_IND_NULL) {
        out += "NULL";
        continue;
      }
      std::string number = number_text(*static_cast<const OCINumber*>(e.value));
      if (number.empty()) {
        error = ora_error(1722);
        return false;
      }
      out += number;
      continue;
    }
    std::string record;
    if (write_object(cache, *c.type->element_type, e.value, e.indicator, record, error)) {
      out += quoted_element(record);
    } else if (!error.ok()) {
      return false;
    } else {
      out += "NULL";
    }
  }
  out += '}';
  return true;
}

// False with `error` clear when the object is atomically null.
bool write_object(ObjectCache& cache, const ObjectType& type, const void* value, const void* indicator,
                  std::string& out, OraError& error) {
  if (read_indicator(indicator, 0) == OCI_IND_NULL) return false;
  out = "(";
  for (size_t k = 0; k < type.attributes.size(); ++k) {
    const Attribute& a = type.attributes[k];
    if (k > 0) out += ',';
    const void* nested_indicator =
        indicator ? static_cast<const unsigned char*>(indicator) + a.indicator_offset : nullptr;
    if (a.slot != Slot::Object && read_indicator(indicator, a.indicator_offset) == OCI_IND_NULL) continue;
    switch (a.slot) {
      case Slot::Number: {
        std::string number = number_text(*reinterpret_cast<const OCINumber*>(
            static_cast<const unsigned char*>(value) + a.value_offset));
        if (number.empty()) {
          error = ora_error(1722);
          return false;
        }
        out += number;
        break;
      }
      case Slot::String: {
        OCIString* pointer = load_pointer<OCIString*>(value, a.value_offset);
        OCIString* s = cache.string_of(pointer);
        if (pointer && !s) {  // not a string of this environment: refused, not lost
          error = ora_error(21710);
          return false;
        }
        if (s) out += quoted_element(s->text);
        break;
      }
      case Slot::Object: {
        std::string record;
        if (write_object(cache, *a.type, static_cast<const unsigned char*>(value) + a.value_offset,
                         nested_indicator, record, error)) {
          out += quoted_element(record);
        } else if (!error.ok()) {
          return false;
        }
        break;
      }
      case Slot::Collection: {
        OCIColl* pointer = load_pointer<OCIColl*>(value, a.value_offset);
        const OCIColl* c = cache.collection(pointer);
        if (pointer && !c) {
          error = ora_error(21710);
          return false;
        }
        if (!c) break;
        std::string array;
        if (!write_collection(cache, *c, array, error)) return false;
        out += quoted_element(array);
        break;
      }
    }
  }
  out += ')';
  return true;
}

// "(a,,"b c")": the fields of a record; an empty field is NULL.
bool split_record(std::string_view text, Fields& fields) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  size_t i = 1;
  const size_t end = text.size() - 1;
  while (true) {
    if (i <= end && (i == end || text[i] == ',')) {
      fields.emplace_back();  // NULL
    } else {
      std::string field;
      bool in_quotes = false;
      while (i < end && (in_quotes || text[i] != ',')) {
        char c = text[i];
        if (c == '\\' && i + 1 < end) {
          field += text[++i];
        } else if (c == '"') {
          if (in_quotes && i + 1 < end && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            in_quotes = !in_quotes;
          }
        } else {
          field += c;
        }
        ++i;
      }
      if (in_quotes) return false;
      fields.emplace_back(std::move(field));
    }
    if (i >= end) break;
    ++i;  // the comma
  }
  return true;
}

OraError read_collection(ObjectCache& cache, OCIColl& c, std::string_view text) {
  Fields elements;
  if (!parse_array(text, elements)) return inconsistent();
  if (elements.size() > c.type->max_elements) return ora_error(22165);
  trim_collection(c, c.elements.size());
  // Each element joins the collection before it is read, so that what a
  // failed read made goes with the collection.
  for (const auto& e : elements) {
    c.elements.push_back(new_element(cache, *c.type));
    Instance& element = *c.elements.back();
    if (!e) {
      set_object_null(c.type->element == Slot::Number ? *c.type : *c.type->element_type, element.indicator);
    } else if (c.type->element == Slot::Number) {
      if (!number_from_text(*e, *static_cast<OCINumber*>(element.value))) return ora_error(1722);
      write_indicator(element.indicator, 0, OCI_IND_NOTNULL);
    } else if (OraError error = read_object_text(cache, *c.type->element_type, *e, element.value, element.indicator);
               !error.ok()) {
      return error;
    }
  }
  return {};
}

void set_attributes_null(const ObjectType& type, void* indicator) {
  write_indicator(indicator, 0, OCI_IND_NULL);
  for (const Attribute& a : type.attributes) {
    if (a.slot == Slot::Object) {
      set_attributes_null(*a.type, static_cast<unsigned char*>(indicator) + a.indicator_offset);
    } else {
      write_indicator(indicator, a.indicator_offset, OCI_IND_NULL);
    }
  }
}

}  // namespace

void set_object_null(const ObjectType& type, void* indicator) {
  if (type.collection()) write_indicator(indicator, 0, OCI_IND_NULL);
  else set_attributes_null(type, indicator);
}

OraError object_text(ObjectCache& cache, const ObjectType& type, const void* value, const void* indicator,
                     std::optional<std::string>& out) {
  out.reset();
  if (!value) return {};
  OraError error;
  std::string text;
  if (type.collection()) {
    const OCIColl* c = cache.collection(value);
    if (!c || c->type != &type) return inconsistent();
    if (read_indicator(indicator, 0) == OCI_IND_NULL) return {};
    if (!write_collection(cache, *c, text, error)) return error;
  } else if (!write_object(cache, type, value, indicator, text, error)) {
    return error;
  }
  out = std::move(text);
  return {};
}

OraError read_object_text(ObjectCache& cache, const ObjectType& type, std::string_view text, void* value,
                          void* indicator) {
  if (type.collection()) {
    OCIColl* c = cache.collection(value);
    if (!c || c->type != &type) return inconsistent();
    write_indicator(indicator, 0, OCI_IND_NOTNULL);
    return read_collection(cache, *c, text);
  }
  Fields fields;
  if (!split_record(text, fields) || fields.size() != type.attributes.size()) return inconsistent();
  write_indicator(indicator, 0, OCI_IND_NOTNULL);
  auto* base = static_cast<unsigned char*>(value);
  for (size_t k = 0; k < fields.size(); ++k) {
    const Attribute& a = type.attributes[k];
    void* nested_indicator = indicator ? static_cast<unsigned char*>(indicator) + a.indicator_offset : nullptr;
    if (!fields[k]) {
      if (a.slot == Slot::Object) set_attributes_null(*a.type, nested_indicator);
      else write_indicator(indicator, a.indicator_offset, OCI_IND_NULL);
      continue;
    }
    const std::string& field = *fields[k];
    switch (a.slot) {
      case Slot::Number:
        if (!number_from_text(field, *reinterpret_cast<OCINumber*>(base + a.value_offset))) return ora_error(1722);
        break;
      case Slot::String: {
        OCIString* s = cache.string_of(load_pointer<OCIString*>(value, a.value_offset));
        if (s) {
          s->text = field;
        } else {
          s = cache.new_string(field);
          std::memcpy(base + a.value_offset, &s, sizeof s);
        }
        break;
      }
      case Slot::Object:
        if (OraError e = read_object_text(cache, *a.type, field, base + a.value_offset, nested_indicator); !e.ok()) {
          return e;
        }
        continue;
      case Slot::Collection: {
        OCIColl* c = cache.collection(load_pointer<OCIColl*>(value, a.value_offset));
        if (!c) {
          c = static_cast<OCIColl*>(cache.create(*a.type));
          std::memcpy(base + a.value_offset, &c, sizeof c);
        }
        if (OraError e = read_collection(cache, *c, field); !e.ok()) return e;
        break;
      }
    }
    write_indicator(indicator, a.indicator_offset, OCI_IND_NOTNULL);
  }
  return {};
}

}  // namespace vlmoci
