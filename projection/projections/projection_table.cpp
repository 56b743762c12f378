// The projection table: 62 projection names and the functions bound to
// them. Names that share functions are separate rows.
#include "projections/projection_table.h"

#include "core/object_model.h"
#include "kp_horizons.h"
#include "kp_projections.h"

namespace kp
{
namespace
{

constexpr KP_HORIZON_FUNC cylindrical = kp_horizon_normal_cylindrical;

// Columns: name, forward, inverse, geographic horizon (null: the default
// band), projected horizon, geographic and projected raster horizons,
// constants.
// clang-format off
const ProjectionRow kProjectionTable[] = {
    {"Plate_Carree",                                     kp_plate_carree_fwd, kp_plate_carree_inv, cylindrical, kp_horizon_pcs_plate_carree, nullptr, nullptr, nullptr},
    {"Equidistant_Cylindrical",                          kp_equidistant_cylindrical_fwd, kp_equidistant_cylindrical_inv, cylindrical, kp_horizon_pcs_equidistant_cylindrical, nullptr, nullptr, nullptr},
    {"Miller_Cylindrical",                               kp_miller_cylindrical_fwd, kp_miller_cylindrical_inv, cylindrical, kp_horizon_pcs_miller_cylindrical, nullptr, nullptr, nullptr},
    {"Mercator",                                         kp_mercator_fwd, kp_mercator_inv, kp_horizon_mercator, kp_horizon_pcs_mercator, nullptr, nullptr, kp_mercator_const},
    {"Gauss_Kruger",                                     kp_gauss_kruger_fwd, kp_gauss_kruger_inv, kp_horizon_transverse_mercator, kp_horizon_pcs_transverse_mercator, nullptr, nullptr, kp_gauss_kruger_const},
    {"Transverse_Mercator",                              kp_gauss_kruger_fwd, kp_gauss_kruger_inv, kp_horizon_transverse_mercator, kp_horizon_pcs_transverse_mercator, nullptr, nullptr, kp_gauss_kruger_const},
    {"Transverse_Mercator_Complex",                      kp_tm_complex_fwd, kp_tm_complex_inv, kp_horizon_tm_complex, kp_horizon_pcs_tm_complex, nullptr, nullptr, kp_tm_complex_const},
    {"Albers",                                           kp_albers_fwd, kp_albers_inv, kp_horizon_albers, kp_horizon_pcs_albers, nullptr, nullptr, kp_albers_const},
    {"Sinusoidal",                                       kp_sinusoidal_fwd, kp_sinusoidal_inv, cylindrical, kp_horizon_pcs_sinusoidal, nullptr, nullptr, nullptr},
    {"Mollweide",                                        kp_mollweide_fwd, kp_mollweide_inv, cylindrical, kp_horizon_pcs_mollweide, nullptr, nullptr, kp_mollweide_const},
    {"Eckert_VI",                                        kp_eckert_vi_fwd, kp_eckert_vi_inv, cylindrical, kp_horizon_pcs_eckert_vi, nullptr, nullptr, nullptr},
    {"Eckert_V",                                         kp_eckert_v_fwd, kp_eckert_v_inv, cylindrical, kp_horizon_pcs_eckert_v, nullptr, nullptr, nullptr},
    {"Eckert_IV",                                        kp_eckert_iv_fwd, kp_eckert_iv_inv, cylindrical, kp_horizon_pcs_eckert_iv, nullptr, nullptr, nullptr},
    {"Eckert_III",                                       kp_eckert_iii_fwd, kp_eckert_iii_inv, cylindrical, kp_horizon_pcs_eckert_iii, nullptr, nullptr, nullptr},
    {"Eckert_II",                                        kp_eckert_ii_fwd, kp_eckert_ii_inv, cylindrical, kp_horizon_pcs_eckert_ii, nullptr, nullptr, nullptr},
    {"Eckert_I",                                         kp_eckert_i_fwd, kp_eckert_i_inv, cylindrical, kp_horizon_pcs_eckert_i, nullptr, nullptr, nullptr},
    {"Gall_Stereographic",                               kp_gall_stereographic_fwd, kp_gall_stereographic_inv, cylindrical, kp_horizon_pcs_gall_stereographic, nullptr, nullptr, kp_gall_stereographic_const},
    {"Behrmann",                                         kp_behrmann_fwd, kp_behrmann_inv, cylindrical, kp_horizon_pcs_behrmann, nullptr, nullptr, kp_behrmann_const},
    {"Winkel_I",                                         kp_winkel_i_fwd, kp_winkel_i_inv, cylindrical, kp_horizon_pcs_winkel_i, nullptr, nullptr, nullptr},
    {"Winkel_II",                                        kp_winkel_ii_fwd, kp_winkel_ii_inv, cylindrical, kp_horizon_pcs_winkel_ii, nullptr, nullptr, nullptr},
    {"Lambert_Conformal_Conic",                          kp_lambert_conformal_conic_fwd, kp_lambert_conformal_conic_inv, kp_horizon_lambert_conformal_conic, kp_horizon_pcs_lambert_conformal_conic, nullptr, nullptr, kp_lambert_conformal_conic_const},
    {"Polyconic",                                        kp_polyconic_fwd, kp_polyconic_inv, cylindrical, kp_horizon_pcs_polyconic, nullptr, nullptr, kp_polyconic_const},
    {"Quartic_Authalic",                                 kp_quartic_authalic_fwd, kp_quartic_authalic_inv, cylindrical, kp_horizon_pcs_quartic_authalic, nullptr, nullptr, nullptr},
    {"Loximuthal",                                       kp_loximuthal_fwd, kp_loximuthal_inv, cylindrical, kp_horizon_pcs_loximuthal, nullptr, nullptr, nullptr},
    {"Bonne",                                            kp_bonne_fwd, kp_bonne_inv, cylindrical, kp_horizon_pcs_bonne, nullptr, nullptr, nullptr},
    {"Hotine_Oblique_Mercator_Azimuth_Natural_Origin",   kp_hotine_azimuth_natorigin_fwd, kp_hotine_azimuth_natorigin_inv, kp_horizon_hotine_azimuth, kp_horizon_pcs_hotine_azimuth_natorigin, nullptr, nullptr, kp_hotine_azimuth_const},
    {"Hotine_Oblique_Mercator_Azimuth_Center",           kp_hotine_azimuth_center_fwd, kp_hotine_azimuth_center_inv, kp_horizon_hotine_azimuth, kp_horizon_pcs_hotine_azimuth_center, nullptr, nullptr, kp_hotine_azimuth_const},
    {"Hotine_Oblique_Mercator_Two_Point_Natural_Origin", kp_hotine_two_point_natorigin_fwd, kp_hotine_two_point_natorigin_inv, kp_horizon_hotine_two_point, kp_horizon_pcs_hotine_two_point_natorigin, nullptr, nullptr, kp_hotine_two_point_const},
    {"Hotine_Oblique_Mercator_Two_Point_Center",         kp_hotine_two_point_center_fwd, kp_hotine_two_point_center_inv, kp_horizon_hotine_two_point, kp_horizon_pcs_hotine_two_point_center, nullptr, nullptr, kp_hotine_two_point_const},
    {"Stereographic",                                    kp_stereographic_fwd, kp_stereographic_inv, kp_horizon_stereographic, kp_horizon_pcs_stereographic, nullptr, nullptr, kp_stereographic_const},
    {"Stereographic_North_Pole",                         kp_stereographic_np_fwd, kp_stereographic_np_inv, kp_horizon_stereographic_np, kp_horizon_pcs_stereographic_np, nullptr, nullptr, kp_stereographic_np_const},
    {"Stereographic_South_Pole",                         kp_stereographic_sp_fwd, kp_stereographic_sp_inv, kp_horizon_stereographic_sp, kp_horizon_pcs_stereographic_sp, nullptr, nullptr, kp_stereographic_sp_const},
    {"Equidistant_Conic",                                kp_equidistant_conic_fwd, kp_equidistant_conic_inv, kp_horizon_equidistant_conic, kp_horizon_pcs_equidistant_conic, nullptr, nullptr, kp_equidistant_conic_const},
    {"Cassini",                                          kp_cassini_fwd, kp_cassini_inv, kp_horizon_cassini, kp_horizon_pcs_cassini, nullptr, nullptr, nullptr},
    {"Van_der_Grinten_I",                                kp_van_der_grinten_i_fwd, kp_van_der_grinten_i_inv, cylindrical, kp_horizon_pcs_van_der_grinten_i, nullptr, nullptr, nullptr},
    {"Robinson",                                         kp_robinson_fwd, kp_robinson_inv, cylindrical, kp_horizon_pcs_robinson, nullptr, nullptr, kp_robinson_const},
    {"Robinson_KEL_VANE",                                kp_robinson_kv_fwd, kp_robinson_kv_inv, cylindrical, kp_horizon_pcs_robinson_kv, nullptr, nullptr, nullptr},
    {"Two_Point_Equidistant",                            kp_two_point_equidistant_fwd, kp_two_point_equidistant_inv, kp_horizon_twopoint_equidistant, kp_horizon_pcs_twopoint_equidistant, nullptr, nullptr, nullptr},
    {"Azimuthal_Equidistant",                            kp_azimuthal_equidistant_fwd, kp_azimuthal_equidistant_inv, kp_horizon_azimuthal_equidistant, kp_horizon_pcs_azimuthal_equidistant, nullptr, nullptr, kp_azimuthal_equidistant_const},
    {"Lambert_Azimuthal_Equal_Area",                     kp_lambert_azimuthal_eqarea_fwd, kp_lambert_azimuthal_eqarea_inv, kp_horizon_lambert_azimuthal_eqarea, kp_horizon_pcs_lambert_azimuthal_eqarea, nullptr, nullptr, kp_lambert_azimuthal_eqarea_const},
    {"Cylindrical_Equal_Area",                           kp_cylindrical_eqarea_fwd, kp_cylindrical_eqarea_inv, cylindrical, kp_horizon_pcs_cylindrical_eqarea, nullptr, nullptr, kp_cylindrical_eqarea_const},
    {"Double_Stereographic",                             kp_double_stereographic_fwd, kp_double_stereographic_inv, kp_horizon_stereographic, kp_horizon_pcs_double_stereographic, nullptr, nullptr, kp_double_stereographic_const},
    {"Krovak",                                           kp_krovak_fwd, kp_krovak_inv, kp_horizon_krovak, kp_horizon_pcs_krovak, nullptr, nullptr, nullptr},
    {"New_Zealand_Map_Grid",                             kp_new_zealand_map_grid_fwd, kp_new_zealand_map_grid_inv, kp_horizon_new_zealand_map_grid, kp_horizon_pcs_new_zealand_map_grid, nullptr, nullptr, nullptr},
    {"Orthographic",                                     kp_orthographic_fwd, kp_orthographic_inv, kp_horizon_orthographic, kp_horizon_pcs_orthographic, nullptr, nullptr, kp_orthographic_const},
    {"Winkel_Tripel",                                    kp_winkel_tripel_fwd, kp_winkel_tripel_inv, cylindrical, kp_horizon_pcs_winkel_tripel, nullptr, nullptr, kp_winkel_tripel_const},
    {"Aitoff",                                           kp_aitoff_fwd, kp_aitoff_inv, cylindrical, kp_horizon_pcs_aitoff, nullptr, nullptr, nullptr},
    {"Hammer_Aitoff",                                    kp_hammer_aitoff_fwd, kp_hammer_aitoff_inv, cylindrical, kp_horizon_pcs_hammer_aitoff, nullptr, nullptr, nullptr},
    {"Flat_Polar_Quartic",                               kp_flat_polar_quartic_fwd, kp_flat_polar_quartic_inv, cylindrical, kp_horizon_pcs_flat_polar_quartic, nullptr, nullptr, kp_flat_polar_quartic_const},
    {"Craster_Parabolic",                                kp_craster_parabolic_fwd, kp_craster_parabolic_inv, cylindrical, kp_horizon_pcs_craster_parabolic, nullptr, nullptr, kp_craster_parabolic_const},
    {"Gnomonic",                                         kp_gnomonic_fwd, kp_gnomonic_inv, kp_horizon_gnomonic, kp_horizon_pcs_gnomonic, nullptr, nullptr, kp_gnomonic_const},
    {"Times",                                            kp_times_fwd, kp_times_inv, cylindrical, kp_horizon_pcs_times, nullptr, nullptr, kp_times_const},
    {"Vertical_Near_Side_Perspective",                   kp_vertical_ns_perspective_fwd, kp_vertical_ns_perspective_inv, kp_horizon_vertical_ns_perspective, kp_horizon_pcs_vertical_ns_perspective, nullptr, nullptr, kp_vertical_ns_perspective_const},
    {"Fuller",                                           kp_fuller_fwd, kp_fuller_inv, kp_horizon_fuller, kp_horizon_pcs_fuller, nullptr, nullptr, nullptr},
    {"Rectified_Skew_Orthomorphic_Natural_Origin",       kp_rso_natorigin_fwd, kp_rso_natorigin_inv, kp_horizon_hotine_azimuth, kp_horizon_pcs_rso_natorigin, nullptr, nullptr, kp_hotine_azimuth_const},
    {"Rectified_Skew_Orthomorphic_Center",               kp_rso_center_fwd, kp_rso_center_inv, kp_horizon_hotine_azimuth, kp_horizon_pcs_rso_center, nullptr, nullptr, kp_hotine_azimuth_const},
    {"Cube",                                             kp_cube_fwd, kp_cube_inv, kp_horizon_cube, kp_horizon_pcs_cube, kp_horizon_gcs_raster_cube, kp_horizon_pcs_raster_cube, nullptr},
    {"Local",                                            kp_local_fwd, kp_local_inv, kp_horizon_local, kp_horizon_pcs_local, nullptr, nullptr, kp_local_const},
    {"Albers_Equal_Area_Conic",                          kp_albers_fwd, kp_albers_inv, kp_horizon_albers, kp_horizon_pcs_albers, nullptr, nullptr, kp_albers_const},
    {"Albers_Conical_Equal_Area",                        kp_albers_fwd, kp_albers_inv, kp_horizon_albers, kp_horizon_pcs_albers, nullptr, nullptr, kp_albers_const},
    {"Gall",                                             kp_gall_stereographic_fwd, kp_gall_stereographic_inv, cylindrical, kp_horizon_pcs_gall_stereographic, nullptr, nullptr, kp_gall_stereographic_const},
    {"Hotine_Oblique_Mercator",                          kp_hotine_azimuth_natorigin_fwd, kp_hotine_azimuth_natorigin_inv, kp_horizon_hotine_azimuth, kp_horizon_pcs_hotine_azimuth_natorigin, nullptr, nullptr, kp_hotine_azimuth_const},
};
// clang-format on

} // namespace

const ProjectionRow *find_projection_row(const char *name)
{
  for (const ProjectionRow &row : kProjectionTable)
    if (kp_strcmp_ci(row.name, name) == 0)
      return &row;
  return nullptr;
}

KP_PROJECTION projection_from_row(const ProjectionRow &row, const char *name)
{
  return kp_projection_new_extended(name, row.forward, row.inverse, row.horizon, row.horizon_pcs,
                                    row.horizon_gcs_raster, row.horizon_pcs_raster, row.constants);
}

} // namespace kp
