#!/usr/bin/env python3
"""Writes ntv2_reference.txt: a small NTv2 grid (a parent and a child
sub-grid with shifts that vary non-linearly from node to node) and points
moved through it, both ways, by `cct` of the Debian package proj-bin (9.1.1)
with +proj=hgridshift. The grid file is written to a private temporary
folder for the tool and removed; the test writes the same grid again from
the `subgrid` and `node` lines. Run with that tool on the PATH and keep the
output as the fixture:

    python3 make_ntv2_reference.py > ntv2_reference.txt

subgrid NAME PARENT S_LAT N_LAT E_LONG W_LONG LAT_INC LONG_INC: bounds in
arc-seconds, longitudes positive west. node I J LAT_SHIFT LON_SHIFT: node I
from the east in row J from the south, arc-seconds (longitude positive
west), float values. forward and inverse LON LAT LON2 LAT2: degrees.
"""
import math
import os
import shutil
import struct
import subprocess
import tempfile

SEC = 3600.0

# (name, parent, s_lat, n_lat, e_long, w_long, lat_inc, long_inc) in seconds.
SUBGRIDS = [
    ("PARENT", "NONE", 40 * SEC, 42 * SEC, 100 * SEC, 103 * SEC, 0.5 * SEC, 0.5 * SEC),
    ("CHILD", "PARENT", 40.5 * SEC, 41.5 * SEC, 101 * SEC, 102 * SEC, 0.25 * SEC, 0.25 * SEC),
]


def count(low, high, inc):
    return int(abs(high - low) / inc + 1.5)


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def shift(grid, i, j):
    """(latitude, longitude) shift of a node in seconds, rounded to float."""
    k = 0.0 if grid == "PARENT" else 2.0
    return (f32(1.5 + 0.3 * math.sin(0.7 * i + 1.3 * j + k)),
            f32(-2.0 + 0.4 * math.cos(1.1 * i - 0.6 * j + k)))


def record_text(key, text):
    return key.ljust(8).encode() + text.ljust(8).encode()


def record_int(key, value):
    return key.ljust(8).encode() + struct.pack("<i", value) + b"\0" * 4


def record_double(key, value):
    return key.ljust(8).encode() + struct.pack("<d", value)


def grid_bytes():
    out = [record_int("NUM_OREC", 11), record_int("NUM_SREC", 11),
           record_int("NUM_FILE", len(SUBGRIDS)), record_text("GS_TYPE", "SECONDS"),
           record_text("VERSION", "NTv2.0"), record_text("SYSTEM_F", "OLD"),
           record_text("SYSTEM_T", "NEW")]
    out += [record_double(k, 6378137.0) for k in ("MAJOR_F", "MINOR_F", "MAJOR_T", "MINOR_T")]
    for name, parent, s_lat, n_lat, e_long, w_long, lat_inc, long_inc in SUBGRIDS:
        rows, cols = count(s_lat, n_lat, lat_inc), count(e_long, w_long, long_inc)
        out += [record_text("SUB_NAME", name), record_text("PARENT", parent),
                record_text("CREATED", "20260101"), record_text("UPDATED", "20260101"),
                record_double("S_LAT", s_lat), record_double("N_LAT", n_lat),
                record_double("E_LONG", e_long), record_double("W_LONG", w_long),
                record_double("LAT_INC", lat_inc), record_double("LONG_INC", long_inc),
                record_int("GS_COUNT", rows * cols)]
        for j in range(rows):
            for i in range(cols):
                lat, lon = shift(name, i, j)
                out.append(struct.pack("<ffff", lat, lon, 0.01, 0.01))
    out.append(record_text("END", ""))
    return b"".join(out)


# Inside the parent only, inside the child, on the child's edges, on nodes;
# then on the parent's last row and column (north and west, where no cell
# lies beyond), its other edges and corners, and a hair inside them.
POINTS = [(-100.2, 40.1), (-100.75, 41.3), (-102.9, 41.95), (-101.3, 41.2), (-101.6, 40.9),
          (-101.0, 41.0), (-102.0, 40.5), (-101.5, 41.5), (-100.5, 41.5), (-102.37, 40.63),
          (-101.3, 42.0), (-103.0, 41.2), (-103.0, 42.0), (-100.0, 40.0), (-100.0, 41.7),
          (-102.2, 40.0), (-103.0, 40.0), (-100.0, 42.0), (-102.99999, 41.99999)]


def run(path, points, inverse):
    operation = ["cct", "-d", "12", "+proj=hgridshift", f"+grids={path}"]
    if inverse:
        operation.insert(3, "-I")
    text = "".join(f"{lon!r} {lat!r} 0 0\n" for lon, lat in points)
    out = subprocess.run(operation, input=text, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    return [tuple(float(v) for v in line.split()[:2]) for line in out]


def main():
    folder = tempfile.mkdtemp()
    try:
        path = os.path.join(folder, "reference.gsb")
        with open(path, "wb") as f:
            f.write(grid_bytes())
        forward = run(path, POINTS, False)
        inverse = run(path, POINTS, True)
    finally:
        shutil.rmtree(folder)
    print("# An NTv2 grid and points moved through it by cct +proj=hgridshift")
    print("# (Debian proj-bin 9.1.1). Made by make_ntv2_reference.py.")
    for name, parent, *bounds in SUBGRIDS:
        print("subgrid %s %s %s" % (name, parent, " ".join(repr(b) for b in bounds)))
        s_lat, n_lat, e_long, w_long, lat_inc, long_inc = bounds
        for j in range(count(s_lat, n_lat, lat_inc)):
            for i in range(count(e_long, w_long, long_inc)):
                lat, lon = shift(name, i, j)
                print("node %d %d %.9g %.9g" % (i, j, lat, lon))
    for (lon, lat), (lon2, lat2) in zip(POINTS, forward):
        print("forward %r %r %.12f %.12f" % (lon, lat, lon2, lat2))
    for (lon, lat), (lon2, lat2) in zip(POINTS, inverse):
        print("inverse %r %r %.12f %.12f" % (lon, lat, lon2, lat2))


if __name__ == "__main__":
    main()
