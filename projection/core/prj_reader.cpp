// Reader of the legacy keyword projection file: entry points.
#include "core/prj_record.h"
#include "core/prj_units.h"
#include "kp_prjfile.h"

namespace {

// Reads the record of a file (from_file) or of a text; 0 or a status.
int32_t record_of(const char *input, bool from_file, kp::PrjRecord &record)
{
    if (input == nullptr || (!from_file && *input == '\0')) return KP_PRJ_NO_INPUT;
    if (!from_file) return kp::tokenize_prj(input, record);
    std::string text;
    const int32_t status = kp::read_prj_file(input, text);
    return status != KP_PRJ_OK ? status : kp::tokenize_prj(text, record);
}

KP_UNIT zunit_of(const char *input, bool from_file, int32_t *status)
{
    if (status == nullptr) return nullptr;
    kp::PrjRecord record;
    *status = record_of(input, from_file, record);
    if (*status != KP_PRJ_OK) return nullptr;
    return kp::prj_zunit(record.zunits, status);
}

}  // namespace

extern "C" KP_UNIT kp_zunit_from_prjfile(const char *path, int32_t *status)
{
    return zunit_of(path, true, status);
}

extern "C" KP_UNIT kp_zunit_from_prjstring(const char *text, int32_t *status)
{
    return zunit_of(text, false, status);
}
