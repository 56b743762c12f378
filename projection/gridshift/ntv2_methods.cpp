// The NTv2 row of the method table: files under the "ntv2" folder of the
// data home, converted from loaded constants or from a temporary load.
#include "kp_gridshift.h"

#include "gridshift/gridshift_path.h"
#include "gridshift/ntv2_grid.h"
#include "kp_geodetic.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr char kFolder[] = "ntv2";
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr int kMaxInverseIterations = 51;

// The file path for a dataset name: "Dataset_" dropped, the first '/' (or
// else '\') taken as the folder separator, ".gsb" added when missing.
std::string ntv2_path(const char *dataset, const char *folder)
{
    std::string rel = kp::dataset_base(dataset);
    if (!kp::stays_below(rel)) return {};
    size_t sep = rel.find('/');
    if (sep == std::string::npos) sep = rel.find('\\');
    if (sep != std::string::npos) rel = rel.substr(0, sep) + "/" + rel.substr(sep + 1);
    if (rel.find(".gsb") == std::string::npos) rel += ".gsb";
    return kp::grid_path(folder, rel);
}

std::string with_capital_extension(std::string path)
{
    if (path.size() >= 4) path.replace(path.size() - 4, 4, ".GSB");
    return path;
}

// The first existing file among the name as given and in lower case, each
// with its extension as built and in capitals.
std::string find_file(const char *dataset)
{
    if (dataset == nullptr) return {};
    std::string lower = dataset;
    for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string &name : {std::string(dataset), lower}) {
        const std::string path = ntv2_path(name.c_str(), kFolder);
        if (path.empty()) return {};
        for (const std::string &candidate : {path, with_capital_extension(path)})
            if (kp_ntv2_file_exists(candidate.c_str())) return candidate;
    }
    return {};
}

bool loaded(const int32_t *ivals, const float *fvals, const double *dvals)
{
    return ivals != nullptr && fvals != nullptr && dvals != nullptr;
}

int32_t convert_forward(const kp::Ntv2Grids &grids, int32_t n, double *points)
{
    int32_t converted = 0;
    for (int32_t k = 0; k < n; ++k) {
        double *point = points + 2 * static_cast<int64_t>(k);
        const double lon = point[0] * kRadToDeg, lat = point[1] * kRadToDeg;
        double slon, slat;
        if (!grids.shifts(lon, lat, slon, slat)) continue;
        point[0] = kp_delta((lon - slon / 3600.0) * kDegToRad);
        point[1] = (lat + slat / 3600.0) * kDegToRad;
        ++converted;
    }
    return converted;
}

int32_t convert_inverse(const kp::Ntv2Grids &grids, int32_t n, double *points)
{
    int32_t converted = 0;
    for (int32_t k = 0; k < n; ++k) {
        double *point = points + 2 * static_cast<int64_t>(k);
        const double target_lon = point[0] * kRadToDeg, target_lat = point[1] * kRadToDeg;
        double lon = target_lon, lat = target_lat;
        int iterations = 0;
        while (iterations < kMaxInverseIterations) {
            double slon, slat;
            if (!grids.shifts(lon, lat, slon, slat)) break;
            const double dlon = (lon - slon / 3600.0) - target_lon;
            const double dlat = (lat + slat / 3600.0) - target_lat;
            ++iterations;
            if (std::fabs(dlon) <= KP_GEODETIC_TOLERANCE && std::fabs(dlat) <= KP_GEODETIC_TOLERANCE) break;
            if (iterations >= kMaxInverseIterations) break;
            lon -= dlon;
            lat -= dlat;
        }
        if (iterations == 0) continue;
        point[0] = kp_delta(lon * kDegToRad);
        point[1] = lat * kDegToRad;
        ++converted;
    }
    return converted;
}

using Converter = int32_t (*)(const kp::Ntv2Grids &, int32_t, double *);

int32_t convert_memory(Converter convert, const int32_t *ivals, const float *fvals, const double *dvals,
                       int32_t n, double *points)
{
    if (n < 1 || points == nullptr) return 0;
    try {
        const kp::Ntv2Grids grids(ivals, fvals, dvals);
        return grids.empty() ? 0 : convert(grids, n, points);
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

struct ConstantsDeleter {
    void operator()(KP_GTCONSTANTS constants) const { kp_gtconstants_del(constants); }
};

int32_t convert_file(Converter convert, const char *path, int32_t n, double *points)
{
    if (n < 1 || points == nullptr) return 0;
    std::unique_ptr<KP_GTCONSTANTS_RECORD, ConstantsDeleter> constants(kp_gtconstants_new());
    if (!constants || kp_ntv2_constants_get(constants.get(), path) == 0) return 0;
    return convert_memory(convert, constants->ivals, constants->fvals, constants->dvals, n, points);
}

}  // namespace

extern "C" void kp_ntv2_setpath(const char *dataset, const char *folder, char *path)
{
    if (path == nullptr) return;
    kp::copy_path(folder == nullptr ? std::string() : ntv2_path(dataset, folder), path);
}

extern "C" int kp_ntv2_file_exists(const char *path)
{
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}

extern "C" int32_t kp_ntv2_file_fwd(const char *path, int32_t n, double *points)
{
    return convert_file(convert_forward, path, n, points);
}

extern "C" int32_t kp_ntv2_file_inv(const char *path, int32_t n, double *points)
{
    return convert_file(convert_inverse, path, n, points);
}

extern "C" int32_t kp_ntv2_const_fwd(const int32_t *ivals, const float *fvals, const double *dvals, int32_t n,
                                     double *points)
{
    return convert_memory(convert_forward, ivals, fvals, dvals, n, points);
}

extern "C" int32_t kp_ntv2_const_inv(const int32_t *ivals, const float *fvals, const double *dvals, int32_t n,
                                     double *points)
{
    return convert_memory(convert_inverse, ivals, fvals, dvals, n, points);
}

extern "C" int32_t kp_ntv2_fwd(const double *, const double *, const double *, const char *dataset, int32_t n,
                               double *points, double *, const int32_t *ivals, const float *fvals,
                               const double *dvals)
{
    if (loaded(ivals, fvals, dvals)) return kp_ntv2_const_fwd(ivals, fvals, dvals, n, points);
    const std::string path = find_file(dataset);
    return path.empty() ? 0 : kp_ntv2_file_fwd(path.c_str(), n, points);
}

extern "C" int32_t kp_ntv2_inv(const double *, const double *, const double *, const char *dataset, int32_t n,
                               double *points, double *, const int32_t *ivals, const float *fvals,
                               const double *dvals)
{
    if (loaded(ivals, fvals, dvals)) return kp_ntv2_const_inv(ivals, fvals, dvals, n, points);
    const std::string path = find_file(dataset);
    return path.empty() ? 0 : kp_ntv2_file_inv(path.c_str(), n, points);
}

extern "C" int32_t kp_ntv2_constants(KP_GTCONSTANTS constants, const char *dataset)
{
    if (!kp_gtconstants_p(constants)) return 0;
    const std::string path = find_file(dataset);
    return path.empty() ? 0 : kp_ntv2_constants_get(constants, path.c_str());
}
