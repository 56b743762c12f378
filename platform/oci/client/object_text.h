// Objects as PostgreSQL sees them: a record "(f1,f2,...)" for an object,
// an array "{e1,e2,...}" for a collection, NULL for an atomically null one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/objects.h"

namespace vlmoci {

// The text of an object value (for a collection, the OCIColl) with its
// indicators (none: all not null); nullopt when the object is null.
OraError object_text(ObjectCache& cache, const ObjectType& type, const void* value, const void* indicator,
                     std::optional<std::string>& out);

// Fills an object value made by the cache (or laid out as its type, with
// strings and collections of the cache) and its indicators from text.
OraError read_object_text(ObjectCache& cache, const ObjectType& type, std::string_view text, void* value,
                          void* indicator);

// Marks an object null: its atomic indicator (for a collection, its one
// indicator) -1.
void set_object_null(const ObjectType& type, void* indicator);

}  // namespace vlmoci
