// Records read from a request, or made for it, that own memory: each frees
// what it owns when the handler ends.
#ifndef WORKER_MAIN_HANDLERS_OWNED_RECORDS_H
#define WORKER_MAIN_HANDLERS_OWNED_RECORDS_H

#include <cstdlib>
#include <cstring>

#include "gk_coordref.h"
#include "kpproj.h"
#include "vlm_query_records.h"

namespace sv
{

// An SQL construct as the channel reads it (its table names and where
// clause in blocks of their own).
struct OwnedConstruct {
  VL_SQL_CONSTRUCT value{};
  OwnedConstruct() = default;
  OwnedConstruct(const OwnedConstruct &) = delete;
  OwnedConstruct &operator=(const OwnedConstruct &) = delete;
  ~OwnedConstruct()
  {
    release();
  }
  void release()
  {
    std::free(value.tables);
    std::free(value.where);
    value = VL_SQL_CONSTRUCT{};
  }
};

// A coordinate reference made for a record to read into. When it cannot be
// made, a scratch reference on the handler's stack stands in, so that the
// request can still be read whole before -12 is answered.
class OwnedCoordref
{
public:
  OwnedCoordref()
  {
    if (GkCoordRefCreate(&value_) != 0 || !value_) {
      value_ = &scratch_;
      std::memcpy(scratch_.tag, "CrS", sizeof scratch_.tag);
    }
  }
  OwnedCoordref(const OwnedCoordref &) = delete;
  OwnedCoordref &operator=(const OwnedCoordref &) = delete;
  ~OwnedCoordref()
  {
    if (made()) {
      GkCoordRefFree(value_);
      return;
    }
    std::free(scratch_.text);
    if (scratch_.coordSys)
      kp_coordsys_del(scratch_.coordSys);
  }
  VL_COORDREF *get() const
  {
    return value_;
  }
  // False when the scratch reference stands in.
  bool made() const
  {
    return value_ != &scratch_;
  }

private:
  VL_COORDREF scratch_{};
  VL_COORDREF *value_ = nullptr;
};

} // namespace sv

#endif
