// A candidate generator of the tests: it hands out fixed candidate texts
// of the shipped street-address layout, each with a line or a point.
#ifndef KORAGEO_SCRIPTED_GENERATOR_H
#define KORAGEO_SCRIPTED_GENERATOR_H

#include "korageo_interfaces.h"
#include "korageo_matchpref.h"
#include "le_shape.h"
#include "le_status.h"

#include <cstdio>
#include <string>
#include <vector>

namespace scripted
{

// A candidate text: ranges, prefix, name, type and suffix at their places.
inline std::string segment(const char *fl, const char *tl, const char *fr, const char *tr,
                           const char *name, const char *type)
{
  char text[89];
  std::snprintf(text, sizeof text, "%-10s%-10s%-10s%-10s%-2s%-40s%-4s%-2s", fl, tl, fr, tr, "",
                name, type, "");
  return text;
}

struct Scripted {
  std::string text;
  std::vector<VL_POINT> points; // one point: a point candidate
  int32_t at_end = 0;
};

struct Generator {
  const IACGVtbl *vtbl;
  std::vector<Scripted> candidates;
  int16_t length = 88;
  bool needs_fallback = false; // find answers no match without UseFallback
  size_t next = 0;
  int finds = 0;
  int frees = 0;

  IACG *as_generator()
  {
    return reinterpret_cast<IACG *>(this);
  }
};

inline Generator *of(IACG *self)
{
  return reinterpret_cast<Generator *>(self);
}

inline const IACGVtbl *generator_table()
{
  static const IACGVtbl table = {
      [](IACG *, const GUID *, void **) { return int32_t{-1}; },
      [](IACG *) { return int32_t{0}; },
      [](IACG *) { return int32_t{0}; },
      [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) { return int32_t{0}; },
      [](IACG *, int32_t *type, LE_COORDREF *coordref, int32_t *z, int32_t *m) {
        // Room for the test's coordinates, negative ones too.
        LE_coordref_set_xy(coordref, -1000, -1000, 1000);
        *type = 2;
        *z = 0;
        *m = 0;
        return int32_t{0};
      },
      [](IACG *self, int32_t, int16_t *length) {
        *length = of(self)->length;
        return int32_t{0};
      },
      [](IACG *self, int32_t, MKey *, MatchPref *preferences) {
        Generator *g = of(self);
        ++g->finds;
        g->next = 0;
        return g->needs_fallback && !preferences->UseFallback ? LE_NO_MATCH : int32_t{0};
      },
      [](IACG *self, char **text) {
        Generator *g = of(self);
        if (g->next >= g->candidates.size())
          return int32_t{-4};
        *text = g->candidates[g->next++].text.data();
        return int32_t{0};
      },
      [](IACG *self, const char *text, LE_SHAPE *shape, int32_t *id, int32_t *at_end) {
        Generator *g = of(self);
        for (size_t i = 0; i < g->candidates.size(); ++i) {
          const Scripted &c = g->candidates[i];
          if (c.text != text)
            continue;
          *id = static_cast<int32_t>(i + 1);
          *at_end = c.at_end;
          if (c.points.empty())
            return LE_shape_make_nil(shape);
          if (c.points.size() == 1)
            return LE_shape_generate_point(1, c.points.data(), nullptr, nullptr, shape);
          const int32_t parts[] = {0};
          return LE_shape_generate_line(static_cast<int32_t>(c.points.size()), 1, parts,
                                        c.points.data(), nullptr, nullptr, shape);
        }
        return int32_t{-1};
      },
      [](IACG *self) {
        ++of(self)->frees;
        return int32_t{0};
      },
      [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) { return int32_t{0}; },
      [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) { return int32_t{0}; },
      [](IACG *) { return int32_t{0}; },
      [](IACG *) { return int32_t{0}; },
      [](IACG *) { return int32_t{0}; },
  };
  return &table;
}

} // namespace scripted

#endif
