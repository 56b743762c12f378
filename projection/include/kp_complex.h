/* Complex arithmetic, elliptic integrals and Jacobi elliptic functions.
 *
 * The kp_z* family passes a complex number as two doubles (real part first)
 * and writes a complex result through two required pointers. The kp_dcomp_*
 * family passes and returns KP_DCOMPLEX records by value. Elliptic functions
 * take the parameter m = k^2.
 */
#ifndef KP_COMPLEX_H
#define KP_COMPLEX_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    double re;
    double im;
} KP_DCOMPLEX;

double kp_zabs(double x, double y);
double kp_zarg(double x, double y);
void kp_zmul(double a, double b, double c, double d, double *re, double *im);
void kp_zinv(double x, double y, double *re, double *im);
void kp_zdiv(double a, double b, double c, double d, double *re, double *im);
void kp_zexp(double x, double y, double *re, double *im);
void kp_zlog(double x, double y, double *re, double *im);
void kp_zsqrt(double x, double y, double *re, double *im);
void kp_zasin(double x, double y, double *re, double *im);
void kp_zatan(double x, double y, double *re, double *im);
void kp_ztanh(double x, double y, double *re, double *im);
void kp_zatanh(double x, double y, double *re, double *im);
void kp_zsn(double x, double y, double m, double *re, double *im);
void kp_zcn(double x, double y, double m, double *re, double *im);
void kp_zdn(double x, double y, double m, double *re, double *im);
void kp_ziellint2(double x, double y, double m, double *re, double *im);

double kp_dcomp_abs(double re, double im);
double kp_dcomp_arg(double re, double im);
KP_DCOMPLEX kp_dcomp_add(KP_DCOMPLEX z, KP_DCOMPLEX w);
KP_DCOMPLEX kp_dcomp_sub(KP_DCOMPLEX z, KP_DCOMPLEX w);
KP_DCOMPLEX kp_dcomp_mult(KP_DCOMPLEX z, KP_DCOMPLEX w);
KP_DCOMPLEX kp_dcomp_div(KP_DCOMPLEX z, KP_DCOMPLEX w);
KP_DCOMPLEX kp_dcomp_conjg(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_inv(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_exp(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_log(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_sqrt(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_sin(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_cos(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_tan(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_asin(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_atan(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_cosh(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_sinh(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_tanh(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_atanh(KP_DCOMPLEX z);
KP_DCOMPLEX kp_dcomp_sn(KP_DCOMPLEX z, double m);
KP_DCOMPLEX kp_dcomp_iellint2(KP_DCOMPLEX z, double m);

/* Complete integrals K(m) and E(m). */
double kp_ellint1(double m);
double kp_ellint2(double m);
/* E(am u; m) and E(phi; m), incomplete integrals of the second kind. */
double kp_iellint2(double u, double m);
double kp_iellint2amp(double phi, double m);
/* Jacobi elliptic functions of a real argument. */
double kp_sn(double u, double m);
double kp_cn(double u, double m);
double kp_dn(double u, double m);

#ifdef __cplusplus
}
#endif

#endif
