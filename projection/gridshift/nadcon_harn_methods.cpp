// The NADCON and HARN rows of the method table: the same grid arithmetic on
// files under the "nadcon" or "harn" folder of the data home.
#include "kp_gridshift.h"

#include "gridshift/gridshift_path.h"

#include <string>

namespace {

constexpr char kNadconFolder[] = "nadcon";
constexpr char kHarnFolder[] = "harn";

struct GridPaths {
    std::string los, las;
    bool found() const { return !los.empty() && !las.empty(); }
};

GridPaths paths(const char *dataset, const char *folder)
{
    const std::string base = kp::dataset_base(dataset);
    return GridPaths{kp::grid_path(folder, base + ".los"), kp::grid_path(folder, base + ".las")};
}

bool loaded(const int32_t *ivals, const float *fvals, const double *dvals)
{
    return ivals != nullptr && fvals != nullptr && dvals != nullptr;
}

int32_t forward(const char *folder, const char *dataset, int32_t n, double *points, const int32_t *ivals,
                const float *fvals, const double *dvals)
{
    if (loaded(ivals, fvals, dvals)) return kp_nadcon_harn_const_fwd(ivals, fvals, dvals, n, points);
    const GridPaths p = paths(dataset, folder);
    return p.found() ? kp_nadcon_harn_fwd(p.los.c_str(), p.las.c_str(), n, points) : 0;
}

int32_t inverse(const char *folder, const char *dataset, int32_t n, double *points, const int32_t *ivals,
                const float *fvals, const double *dvals)
{
    if (loaded(ivals, fvals, dvals)) return kp_nadcon_harn_const_inv(ivals, fvals, dvals, n, points);
    const GridPaths p = paths(dataset, folder);
    return p.found() ? kp_nadcon_harn_inv(p.los.c_str(), p.las.c_str(), n, points) : 0;
}

int32_t constants(const char *folder, KP_GTCONSTANTS container, const char *dataset)
{
    if (!kp_gtconstants_p(container)) return 0;
    const GridPaths p = paths(dataset, folder);
    return p.found() ? kp_nadcon_harn_constants(container, p.los.c_str(), p.las.c_str()) : 0;
}

}  // namespace

extern "C" void kp_nadcon_harn_setpath(const char *dataset, const char *folder, char *los_path, char *las_path)
{
    if (los_path == nullptr || las_path == nullptr) return;
    GridPaths p;
    if (folder != nullptr) p = paths(dataset, folder);
    if (!p.found() || p.los.size() >= KP_GRID_PATH_SIZE || p.las.size() >= KP_GRID_PATH_SIZE) p = GridPaths{};
    kp::copy_path(p.los, los_path);
    kp::copy_path(p.las, las_path);
}

extern "C" int32_t kp_nadcon_fwd(const double *, const double *, const double *, const char *dataset, int32_t n,
                                 double *points, double *, const int32_t *ivals, const float *fvals,
                                 const double *dvals)
{
    return forward(kNadconFolder, dataset, n, points, ivals, fvals, dvals);
}

extern "C" int32_t kp_nadcon_inv(const double *, const double *, const double *, const char *dataset, int32_t n,
                                 double *points, double *, const int32_t *ivals, const float *fvals,
                                 const double *dvals)
{
    return inverse(kNadconFolder, dataset, n, points, ivals, fvals, dvals);
}

extern "C" int32_t kp_harn_fwd(const double *, const double *, const double *, const char *dataset, int32_t n,
                               double *points, double *, const int32_t *ivals, const float *fvals,
                               const double *dvals)
{
    return forward(kHarnFolder, dataset, n, points, ivals, fvals, dvals);
}

extern "C" int32_t kp_harn_inv(const double *, const double *, const double *, const char *dataset, int32_t n,
                               double *points, double *, const int32_t *ivals, const float *fvals,
                               const double *dvals)
{
    return inverse(kHarnFolder, dataset, n, points, ivals, fvals, dvals);
}

extern "C" int32_t kp_nadcon_constants(KP_GTCONSTANTS container, const char *dataset)
{
    return constants(kNadconFolder, container, dataset);
}

extern "C" int32_t kp_harn_constants(KP_GTCONSTANTS container, const char *dataset)
{
    return constants(kHarnFolder, container, dataset);
}
