/* Geodetic numeric routines and geodesics on a spheroid.
 *
 * Angles are radians, lengths are in the unit of the semi-major axis `a`.
 * A spheroid is passed as `a` and its squared eccentricity `e2`.
 */
#ifndef KP_GEODETIC_H
#define KP_GEODETIC_H

#ifdef __cplusplus
extern "C" {
#endif

/* Tolerance shared by the numeric routines: 2^-48. */
#define KP_GEODETIC_TOLERANCE 3.552713678800501e-15

/* Angle wrapped into [-pi, pi]; both ends are kept as they are. */
double kp_delta(double angle);
/* 1 when x and y are finite and agree within 2^-48 * (1 + (|x| + |y|) / 2),
 * else 0. */
int kp_eq(double x, double y);

/* sqrt(1 - e2 sin^2 phi) and the meridian and prime-vertical radii. */
double kp_w(double e2, double phi);
double kp_m(double a, double e2, double phi);
double kp_n(double a, double e2, double phi);

/* Auxiliary latitudes from the geodetic latitude and back. */
double kp_phi_to_chi(double e2, double phi);   /* conformal */
double kp_chi_to_phi(double e2, double chi);
double kp_phi_to_beta(double e2, double phi);  /* authalic */
double kp_beta_to_phi(double e2, double beta);
double kp_phi_to_mu(double e2, double phi);    /* rectifying */
double kp_mu_to_phi(double e2, double mu);
double kp_phi_to_eta(double e2, double phi);   /* reduced */
double kp_eta_to_phi(double e2, double eta);
double kp_phi_to_phig(double e2, double phi);  /* geocentric */
double kp_phig_to_phi(double e2, double phig);
/* Reduced latitude of the geocentric latitude phig, on an ellipse of squared
 * eccentricity e2. */
double kp_phig_to_eta(double e2, double phig);

/* Meridian arc from the equator to phi, and to the pole. */
double kp_q(double a, double e2, double phi);
double kp_q90(double a, double e2);
/* Radius of the sphere with the spheroid's surface area. */
double kp_auth_r(double a, double e2);

/* Geodetic (latitude, longitude, height) to geocentric X, Y, Z and back. */
void kp_curv_to_cart(double a, double e2, double phi, double lambda, double h,
                     double *x, double *y, double *z);
void kp_cart_to_curv(double a, double e2, double x, double y, double z,
                     double *phi, double *lambda, double *h);

/* Root of f(x, params) on [0, pi/2] by Brent's method. f must change sign
 * over the interval. Returns NaN when f yields NaN or the search does not
 * settle within its iteration limit. */
double kp_zeroin(double *params, double (*f)(double x, double *params));

/* Inverse geodesic problem: distance and azimuths (clockwise from north)
 * between two points. Every output may be null. */
void kp_geodesic_distance(double a, double e2, double lambda1, double phi1,
                          double lambda2, double phi2,
                          double *s, double *az12, double *az21);
/* Direct geodesic problem: the point reached from (lambda1, phi1) along
 * azimuth az12 over distance s. Every output may be null. */
void kp_geodesic_coordinate(double a, double e2, double lambda1, double phi1,
                            double s, double az12,
                            double *lambda2, double *phi2);

#ifdef __cplusplus
}
#endif

#endif
