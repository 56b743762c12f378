// Seeds of fuzz_vlmclient_shape_forms: the sample shapes in each of their
// three forms as the geometry library writes them, behind their selector.
#include "common/seed_corpus.h"
#include "geometry/sample_shapes.h"

#include "gk_binary.h"
#include "gk_text.h"
#include "gk_wkb.h"

#include <cstring>
#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmclient_shape_forms)
{
  for (auto &[name, sample] : vlm_fuzz::sample_shapes()) {
    int32_t size = 0;
    if (GkShapeGetTextSize(sample.get(), &size) == GK_SUCCESS && size > 0) {
      std::string text(static_cast<size_t>(size), '\0');
      if (GkShapeToText(sample.get(), 0, size, text.data()) == GK_SUCCESS)
        seeds.add(name + "-text", {0},
                  vlm_fuzz::Bytes(text.begin(), text.begin() + std::strlen(text.c_str())));
    }
    int32_t written = 0;
    if (GkShapeGetWkbSize(sample.get(), &size) == GK_SUCCESS && size > 0) {
      vlm_fuzz::Bytes wkb(static_cast<size_t>(size));
      if (GkShapeToWkb(sample.get(), size, &written, wkb.data()) == GK_SUCCESS)
        seeds.add(name + "-wkb", {1}, vlm_fuzz::Bytes(wkb.begin(), wkb.begin() + written));
    }
    if (GkShapeGetBinarySize(sample.get(), &size) == GK_SUCCESS && size > 0) {
      vlm_fuzz::Bytes binary(static_cast<size_t>(size));
      if (GkShapeToBinary(sample.get(), size, &written, binary.data()) == GK_SUCCESS)
        seeds.add(name + "-binary", {2}, vlm_fuzz::Bytes(binary.begin(), binary.begin() + written));
    }
  }
}
