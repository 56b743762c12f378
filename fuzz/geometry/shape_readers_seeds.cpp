// Seeds of the shape readers: every sample shape as the stored binary
// form, well-known binary and text, and the areas as trusted records; the
// texts and binaries the reference tests compare with another reader.
#include "common/seed_corpus.h"
#include "geometry/sample_shapes.h"
#include "shape/tests/reference/form_cases.h"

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

vlm_fuzz::Bytes from_hex(const char *hex)
{
  vlm_fuzz::Bytes bytes;
  for (const char *p = hex; p[0] != '\0' && p[1] != '\0'; p += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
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
  for (const WkbFormCase &k : kWkbFormCases)
    if (k.wkb[0] != '\0')
      seeds.add(std::string("reference-") + k.name, from_hex(k.wkb));
  for (const TextFormCase &k : kTextFormCases)
    if (k.wkbBig[0] != '\0')
      seeds.add(std::string("reference-") + k.name + "-big-endian", from_hex(k.wkbBig));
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
  for (const TextFormCase &k : kTextFormCases) {
    if (k.text[0] != '\0')
      seeds.add(std::string("reference-") + k.name, std::string_view(k.text));
    if (k.engineText[0] != '\0')
      seeds.add(std::string("reference-") + k.name + "-other-writer",
                std::string_view(k.engineText));
  }
}
