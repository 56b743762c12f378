// Seeds of the locator-file reader: small locator files.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_geocodecore_locator_files)
{
  seeds.add("streets", std::string("; streets locator\n\nName = streets\n"
                                   "Description = \"Our streets\"\n"
                                   "Locator.Library = \"korageo\"\n"
                                   "Locator.CLSID = {2B4D9F61-0C3A-4E8B-9A7D-5F1E2C3B4A50}\n"
                                   "Fields = Street\r\nFields = Zone\nFieldSizes = 40\n"));
  seeds.add("expression", std::string("Expr = a=b\n  Type = 1\n\"Quoted\" = \"x\""));
}
