// Seeds of the shape readers: every sample shape as the stored binary
// form, well-known binary and text, and the areas as trusted records.
#include "common/seed_corpus.h"
#include "geometry/sample_shapes.h"

#include "gk_binary.h"
#include "gk_text.h"
#include "gk_wkb.h"

#include <string>

namespace
{

using Writer = GK_ERROR_CODE (*)(GkShape *, int32_t, int32_t *, uint8_t *);
using Sizer = GK_ERROR_CODE (*)(const GkShape *, int32_t *);

vlm_fuzz::Bytes written(GkShape *shape, Sizer size_of, Writer write)
{
  int32_t size = 0, used = 0;
  if (size_of(shape, &size) != GK_SUCCESS)
    return {};
  vlm_fuzz::Bytes bytes(static_cast<size_t>(size));
  if (write(shape, size, &used, bytes.data()) != GK_SUCCESS)
    return {};
  bytes.resize(static_cast<size_t>(used));
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_gkgeom_binary)
{
  for (auto &[name, shape] : vlm_fuzz::sample_shapes()) {
    seeds.add(name, written(shape.get(), GkShapeGetBinarySize, GkShapeToBinaryByteOrder));
    seeds.add(name + "-machine-order", written(shape.get(), GkShapeGetBinarySize, GkShapeToBinary));
  }
}

VLM_FUZZ_SEEDS(fuzz_gkgeom_trusted)
{
  for (auto &[name, shape] : vlm_fuzz::sample_shapes())
    if ((shape->kind & GK_SHAPE_AREA) != 0)
      seeds.add(name, written(shape.get(), GkShapeGetBinarySize, GkShapeToBinary));
}

VLM_FUZZ_SEEDS(fuzz_gkgeom_wkb)
{
  for (auto &[name, shape] : vlm_fuzz::sample_shapes())
    if (shape->kind != GK_SHAPE_NIL)
      seeds.add(name, written(shape.get(), GkShapeGetWkbSize, GkShapeToWkb));
}

VLM_FUZZ_SEEDS(fuzz_gkgeom_text)
{
  for (auto &[name, shape] : vlm_fuzz::sample_shapes()) {
    int32_t size = 0;
    if (GkShapeGetTextSize(shape.get(), &size) != GK_SUCCESS)
      continue;
    std::string text(static_cast<size_t>(size), '\0');
    if (GkShapeToText(shape.get(), 0, size, text.data()) == GK_SUCCESS)
      seeds.add(name, std::string_view(text.c_str()));
  }
}
