#include "client/objects.h"

#include <algorithm>
#include <cstring>

#include "client/handles.h"
#include "client/oracle_number.h"

namespace vlmoci {
namespace {

constexpr size_t kAlign = sizeof(std::max_align_t);  // one storage cell, a multiple of its alignment

size_t rounded(size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

// Storage for a value and its indicators, zeroed.
void allocate(Instance& instance, size_t value_size, size_t indicator_size) {
  const size_t value_room = rounded(value_size);
  const size_t cells = (value_room + rounded(indicator_size)) / sizeof(std::max_align_t);
  instance.storage = std::make_unique<std::max_align_t[]>(cells);
  std::memset(instance.storage.get(), 0, cells * sizeof(std::max_align_t));
  instance.value = instance.storage.get();
  instance.indicator = reinterpret_cast<unsigned char*>(instance.storage.get()) + value_room;
}

OCIInd* indicator_at(void* indicator, size_t offset) {
  return reinterpret_cast<OCIInd*>(static_cast<unsigned char*>(indicator) + offset);
}

void* value_at(void* value, size_t offset) { return static_cast<unsigned char*>(value) + offset; }

// Null attributes of a new object (its own atomic indicator not null) and
// empty collections.
void initialise(ObjectCache& cache, const ObjectType& type, void* value, void* indicator, bool embedded) {
  write_indicator(indicator, 0, embedded ? OCI_IND_NULL : OCI_IND_NOTNULL);
  for (const Attribute& a : type.attributes) {
    if (a.slot == Slot::Object) {
      initialise(cache, *a.type, value_at(value, a.value_offset), indicator_at(indicator, a.indicator_offset), true);
      continue;
    }
    write_indicator(indicator, a.indicator_offset, OCI_IND_NULL);
    if (a.slot == Slot::Collection) {
      auto* collection = static_cast<OCIColl*>(cache.create(*a.type));
      std::memcpy(value_at(value, a.value_offset), &collection, sizeof collection);
    }
  }
}

void copy_object(ObjectCache& cache, const ObjectType& type, void* to, void* to_indicator, const void* from,
                 const void* from_indicator);

void copy_attribute(ObjectCache& cache, const Attribute& a, void* to, void* to_indicator, const void* from,
                    const void* from_indicator) {
  const auto* source = static_cast<const unsigned char*>(from) + a.value_offset;
  switch (a.slot) {
    case Slot::Number:
      std::memcpy(value_at(to, a.value_offset), source, sizeof(OCINumber));
      break;
    case Slot::String: {
      OCIString* s = cache.string_of(load_pointer<OCIString*>(from, a.value_offset));
      OCIString* copy = s ? cache.new_string(s->text) : nullptr;
      std::memcpy(value_at(to, a.value_offset), &copy, sizeof copy);
      break;
    }
    case Slot::Object:
      copy_object(cache, *a.type, value_at(to, a.value_offset), indicator_at(to_indicator, a.indicator_offset),
                  source, from_indicator ? static_cast<const unsigned char*>(from_indicator) + a.indicator_offset
                                         : nullptr);
      return;
    case Slot::Collection: {
      auto* copy = static_cast<OCIColl*>(cache.create(*a.type));
      if (OCIColl* c = cache.collection(load_pointer<OCIColl*>(from, a.value_offset))) {
        for (const auto& e : c->elements) copy->elements.push_back(copy_element(cache, *a.type, e->value, e->indicator));
      }
      std::memcpy(value_at(to, a.value_offset), &copy, sizeof copy);
      break;
    }
  }
  write_indicator(to_indicator, a.indicator_offset, read_indicator(from_indicator, a.indicator_offset));
}

void copy_object(ObjectCache& cache, const ObjectType& type, void* to, void* to_indicator, const void* from,
                 const void* from_indicator) {
  write_indicator(to_indicator, 0, read_indicator(from_indicator, 0));
  for (const Attribute& a : type.attributes) copy_attribute(cache, a, to, to_indicator, from, from_indicator);
}

}  // namespace

OCIInd read_indicator(const void* indicator, size_t offset) {
  OCIInd v = OCI_IND_NOTNULL;
  if (indicator) std::memcpy(&v, static_cast<const unsigned char*>(indicator) + offset, sizeof v);
  return v;
}

void write_indicator(void* indicator, size_t offset, OCIInd v) {
  if (indicator) std::memcpy(static_cast<unsigned char*>(indicator) + offset, &v, sizeof v);
}

ObjectCache::~ObjectCache() {
  // Collections first: their elements give strings back to this cache.
  for (auto& [value, instance] : instances_) {
    if (instance->collection) instance->collection->cache = nullptr;
  }
  instances_.clear();
  strings_.clear();
}

void* ObjectCache::create(const ObjectType& type) {
  auto instance = std::make_unique<Instance>();
  instance->type = &type;
  if (type.collection()) {
    allocate(*instance, 0, sizeof(OCIInd));
    instance->collection = std::make_unique<OCIColl>();
    instance->collection->cache = this;
    instance->collection->type = &type;
    instance->value = instance->collection.get();
    write_indicator(instance->indicator, 0, OCI_IND_NOTNULL);
  } else {
    allocate(*instance, type.value_size, type.indicator_size);
    initialise(*this, type, instance->value, instance->indicator, false);
  }
  void* value = instance->value;
  instances_.emplace(value, std::move(instance));
  return value;
}

Instance* ObjectCache::find(const void* value) {
  auto it = instances_.find(value);
  return it == instances_.end() ? nullptr : it->second.get();
}

OCIColl* ObjectCache::collection(const void* value) {
  Instance* instance = find(value);
  return instance ? instance->collection.get() : nullptr;
}

bool ObjectCache::destroy(void* value) {
  auto it = instances_.find(value);
  if (it == instances_.end()) return false;
  std::unique_ptr<Instance> instance = std::move(it->second);
  instances_.erase(it);
  if (!instance->type->collection()) release_contents(*instance->type, instance->value);
  return true;
}

OCIString* ObjectCache::new_string(std::string text) {
  auto s = std::make_unique<OCIString>();
  s->text = std::move(text);
  OCIString* pointer = s.get();
  strings_.emplace(pointer, std::move(s));
  return pointer;
}

OCIString* ObjectCache::string_of(const void* pointer) {
  auto it = strings_.find(pointer);
  return it == strings_.end() ? nullptr : it->second.get();
}

void ObjectCache::destroy_string(OCIString* string) { strings_.erase(string); }

void ObjectCache::release_contents(const ObjectType& type, void* value) {
  for (const Attribute& a : type.attributes) {
    switch (a.slot) {
      case Slot::Number:
        break;
      case Slot::String:
        destroy_string(load_pointer<OCIString*>(value, a.value_offset));
        break;
      case Slot::Object:
        release_contents(*a.type, value_at(value, a.value_offset));
        break;
      case Slot::Collection:
        destroy(load_pointer<OCIColl*>(value, a.value_offset));
        break;
    }
  }
}

ObjectCache& object_cache(OCIEnv& env) {
  if (!env.objects) env.objects = std::make_shared<ObjectCache>();
  return *env.objects;
}

bool points_outside(ObjectCache& cache, const ObjectType& type, const void* value) {
  for (const Attribute& a : type.attributes) {
    switch (a.slot) {
      case Slot::Number:
        break;
      case Slot::String:
        if (auto* s = load_pointer<OCIString*>(value, a.value_offset); s && !cache.string_of(s)) return true;
        break;
      case Slot::Object:
        if (points_outside(cache, *a.type, static_cast<const unsigned char*>(value) + a.value_offset)) return true;
        break;
      case Slot::Collection:
        if (auto* c = load_pointer<OCIColl*>(value, a.value_offset); c && !cache.collection(c)) return true;
        break;
    }
  }
  return false;
}

std::unique_ptr<Instance> copy_element(ObjectCache& cache, const ObjectType& collection, const void* value,
                                       const void* indicator) {
  auto element = std::make_unique<Instance>();
  if (collection.element == Slot::Number) {
    allocate(*element, sizeof(OCINumber), sizeof(OCIInd));
    std::memcpy(element->value, value, sizeof(OCINumber));
    write_indicator(element->indicator, 0, read_indicator(indicator, 0));
    return element;
  }
  const ObjectType& type = *collection.element_type;
  element->type = &type;
  allocate(*element, type.value_size, type.indicator_size);
  copy_object(cache, type, element->value, element->indicator, value, indicator);
  return element;
}

std::unique_ptr<Instance> new_element(ObjectCache& cache, const ObjectType& collection) {
  auto element = std::make_unique<Instance>();
  if (collection.element == Slot::Number) {
    allocate(*element, sizeof(OCINumber), sizeof(OCIInd));
    write_indicator(element->indicator, 0, OCI_IND_NULL);
    return element;
  }
  const ObjectType& type = *collection.element_type;
  element->type = &type;
  allocate(*element, type.value_size, type.indicator_size);
  initialise(cache, type, element->value, element->indicator, false);
  return element;
}

void trim_collection(OCIColl& c, size_t count) {
  count = std::min(count, c.elements.size());
  for (size_t k = c.elements.size() - count; k < c.elements.size(); ++k) {
    if (c.cache && c.type->element == Slot::Object) c.cache->release_contents(*c.type->element_type, c.elements[k]->value);
  }
  c.elements.resize(c.elements.size() - count);
}

bool number_from_text(std::string_view text, OCINumber& number) {
  Decimal decimal;
  std::string bytes;
  if (!parse_decimal(text, decimal) || !encode_oracle_number(decimal, bytes) ||
      bytes.size() >= sizeof number.OCINumberPart) {
    return false;
  }
  std::memset(&number, 0, sizeof number);
  number.OCINumberPart[0] = static_cast<ub1>(bytes.size());
  std::memcpy(number.OCINumberPart + 1, bytes.data(), bytes.size());
  return true;
}

std::string number_text(const OCINumber& number) {
  Decimal decimal;
  const size_t length = number.OCINumberPart[0];
  if (length == 0 || length >= sizeof number.OCINumberPart ||
      !decode_oracle_number(number.OCINumberPart + 1, length, decimal)) {
    return std::string();
  }
  return plain_number_text(decimal);
}

}  // namespace vlmoci

OCIColl::~OCIColl() {
  if (!cache || !type || type->element != vlmoci::Slot::Object) return;
  for (auto& e : elements) cache->release_contents(*type->element_type, e->value);
}
