// Seeds of fuzz_vlmdbora_sdo_import: the export of every acceptance shape
// of the conversion tests, in the layer it was exported for.
#include "common/seed_corpus.h"
#include "dblayer/sdo_record_bytes.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "layers/sdo_geometry/tests/acceptance_shapes.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_sdo_import)
{
  for (const sdo_test::AcceptanceShape &shape : sdo_test::acceptance_shapes()) {
    int32_t status = 0;
    sdoGEOMETRY *record =
        ExportToSDOGeometry(shape.buffer.data(), static_cast<int32_t>(shape.buffer.size()),
                            shape.layer_z, shape.layer_m, shape.rectangle, &status);
    if (record == nullptr)
      continue;
    const uint8_t flags =
        (shape.layer_z ? vlm_fuzz::kSdoLayerZ : 0) | (shape.layer_m ? vlm_fuzz::kSdoLayerM : 0);
    seeds.add(shape.name, vlm_fuzz::sdo_record_bytes(record, flags));
    sdoGEOMETRY_Free(record);
  }
}
