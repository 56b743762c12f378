// Building blocks of the elliptic functions, shared inside the library.
#ifndef KP_GEODESY_ELLIPTIC_INTERNAL_H
#define KP_GEODESY_ELLIPTIC_INTERNAL_H

extern "C" {

// Arithmetic-geometric mean over arrays of n terms; a[0] and b[0] are set by
// the caller. Returns the index of the last term computed.
int kp_agm(double *a, double *b, double *c, int n);

// Carlson's symmetric integrals. NaN when an argument leads to NaN or the
// duplication does not settle (for instance two zero arguments).
double kp_carlson_rf(double x, double y, double z);
double kp_carlson_rd(double x, double y, double z);
}

namespace kp {

struct Jacobi {
    double sn, cn, dn;
    double am;  // the amplitude, unwrapped: am(u + 2K) = am(u) + pi
};

// sn, cn, dn and the amplitude of a real argument from one descending Landen
// sequence.
Jacobi jacobi(double u, double m);

}  // namespace kp

#endif
