// Object instances of the named types: each object's value (laid out as
// include/mdsys_types.h declares it) and its indicator structure, the
// strings and collections its attributes point to, all kept by the
// environment's object cache until freed, at the latest with the
// environment.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/object_types.h"
#include "client/ora_error.h"

namespace vlmoci {

// One object, collection element or NUMBER element with its indicators.
struct Instance {
  const ObjectType* type = nullptr;  // null for a NUMBER element
  std::unique_ptr<std::max_align_t[]> storage;
  std::unique_ptr<OCIColl> collection;  // the value of a collection
  void* value = nullptr;
  void* indicator = nullptr;

};

class ObjectCache {
 public:
  ObjectCache() = default;
  ObjectCache(const ObjectCache&) = delete;
  ObjectCache& operator=(const ObjectCache&) = delete;
  ~ObjectCache();

  // A new object: atomically not null, its attributes null, its
  // collections empty. Returns the value (an OCIColl* for a collection).
  void* create(const ObjectType& type);
  Instance* find(const void* value);
  // A collection made here, or null.
  OCIColl* collection(const void* value);
  // Frees an object made here with the strings and collections it holds;
  // false when the value is not one.
  bool destroy(void* value);

  OCIString* new_string(std::string text);
  OCIString* string_of(const void* pointer);
  void destroy_string(OCIString* string);

  // Frees what the attributes of an object value point to.
  void release_contents(const ObjectType& type, void* value);

 private:
  std::unordered_map<const void*, std::unique_ptr<Instance>> instances_;
  std::unordered_map<const void*, std::unique_ptr<OCIString>> strings_;
};

// The cache of an environment, made on first use.
ObjectCache& object_cache(OCIEnv& env);

// Whether an object value points at a string or collection the cache did
// not make.
bool points_outside(ObjectCache& cache, const ObjectType& type, const void* value);

// A new element for a collection: a copy of `value` with its indicators
// (all not null without them).
std::unique_ptr<Instance> copy_element(ObjectCache& cache, const ObjectType& collection, const void* value,
                                       const void* indicator);

// A new element of a collection, its attributes null.
std::unique_ptr<Instance> new_element(ObjectCache& cache, const ObjectType& collection);

// Removes the last `count` elements (at most all).
void trim_collection(OCIColl& collection, size_t count);

// The indicator at `offset` of an indicator structure (not null without
// one), and setting it (nothing without one).
OCIInd read_indicator(const void* indicator, size_t offset);
void write_indicator(void* indicator, size_t offset, OCIInd v);

// The pointer an object value holds at `offset`.
template <typename T>
T load_pointer(const void* value, size_t offset) {
  T p;
  std::memcpy(&p, static_cast<const unsigned char*>(value) + offset, sizeof p);
  return p;
}

// OCINumber and decimal text ("-12.5").
bool number_from_text(std::string_view text, OCINumber& number);
std::string number_text(const OCINumber& number);

}  // namespace vlmoci

struct OCIString {
  std::string text;
};

struct OCIColl {
  vlmoci::ObjectCache* cache = nullptr;
  const vlmoci::ObjectType* type = nullptr;
  std::vector<std::unique_ptr<vlmoci::Instance>> elements;
  ~OCIColl();
};
