#!/usr/bin/env python3
"""Writes epsg_reference.txt: the reference's definition of every catalogue
object whose source is the EPSG record of its own code, from the proj.db of
Debian's proj-data (read-only, through sqlite3), and points of every such
projected system computed by `proj` of the Debian package proj-bin (9.1.1)
from the system's definition as `projinfo -o PROJ` writes it. Run from this
folder with those tools on the PATH and keep the output as the fixture:

    python3 make_epsg_reference.py > epsg_reference.txt

Lines (degrees, metres, radians per angular unit, metres per linear unit):
  spheroid CODE A INVERSE_F (0 for a sphere)
  primem CODE LONGITUDE
  unit CODE FACTOR
  geogcs CODE A INVERSE_F PRIMEM_LONGITUDE UNIT_FACTOR
  geogtran CODE METHOD SOURCE TARGET DX DY DZ [RX RY RZ DS [XO YO ZO]]
                       (the methods 9603, 9606, 9607 and 9636: metres,
                        arc-seconds, parts per million; rows that join
                        the systems the record joins)
  projcs CODE
  point LON LAT X Y   (Greenwich longitude and latitude; x and y in the
                       system's unit, as proj writes them with -f %.6f)
  text CODE TEXT      (every eighth projected system and every fourth
                       geographic system: its bracketed text as
                       `projinfo -o WKT1_ESRI` writes it)
Rows whose source remarks that the catalogue keeps values of its own (and
systems on geographic systems that do) are left out. The points are the centre of the system's area of use and two points
between it and the area's corners. Projected systems whose definition proj
writes as a pipeline or with an axis order, without an area of use, or whose points it cannot
convert, are left out.
"""
import math
import os
import re
import sqlite3
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")
DB = sqlite3.connect("file:/usr/share/proj/proj.db?mode=ro", uri=True)


def rows(name):
    with open(os.path.join(DATA, name)) as f:
        lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    header = lines[0][0].lstrip("# ").split("\t") if len(lines[0]) == 1 else None
    columns = [c.lstrip("# ") for c in lines[0]]
    for fields in lines[1:]:
        if not fields[0].startswith("#"):
            yield dict(zip(columns, fields))


def own_record(row, code):
    """True when the row's source is the EPSG record of `code`: a source
    that starts with that record, or names it in a later part of its own
    that starts so (the HARN and feet codes of a state plane zone)."""
    source = row.get("source", "")
    if not source.startswith("EPSG:"):
        return False
    for part in source.split(";"):
        part = part.strip()
        if re.match(r"EPSG:%s\b(?!-)" % code, part):
            return True
        ranged = re.match(r"EPSG:(\d+)-(\d+)", part)
        if ranged and int(ranged.group(1)) <= int(code) <= int(ranged.group(2)):
            return True
    return False


def one(query, *args):
    return DB.execute(query, args).fetchone()


def factor(uom_code):
    return one("select conv_factor from unit_of_measure where auth_name='EPSG' and code=?",
               uom_code)[0]


def ellipsoid(code):
    a, uom, inverse_f, b = one("select semi_major_axis, uom_code, inv_flattening, "
                               "semi_minor_axis from ellipsoid where auth_name='EPSG' "
                               "and code=?", code)
    a_m = a * factor(uom)
    if inverse_f is None:
        inverse_f = 0.0 if b == a else a / (a - b)
    return a_m, inverse_f


def meridian(code):
    longitude, uom = one("select longitude, uom_code from prime_meridian where "
                         "auth_name='EPSG' and code=?", code)
    if uom == 9110:  # sexagesimal DMS: DDD.MMSSsss
        sign = -1.0 if longitude < 0 else 1.0
        text = "%.10f" % abs(longitude)
        degrees, fraction = text.split(".")
        return sign * (int(degrees) + int(fraction[:2]) / 60.0 +
                       float(fraction[2:4] + "." + fraction[4:]) / 3600.0)
    return longitude * factor(uom) / factor(9102)


def number(v):
    return repr(float(v))


def spheroids():
    for row in rows("spheroids.tsv"):
        if own_record(row, row["code"]) and one("select 1 from ellipsoid where auth_name='EPSG' "
                                                "and code=?", row["code"]):
            a, inverse_f = ellipsoid(row["code"])
            print(f"spheroid {row['code']} {number(a)} {number(inverse_f)}")


def primems():
    for row in rows("prime_meridians.tsv"):
        if own_record(row, row["code"]):
            print(f"primem {row['code']} {number(meridian(row['code']))}")


def units():
    for row in rows("units.tsv"):
        if own_record(row, row["code"]):
            found = one("select conv_factor from unit_of_measure where auth_name='EPSG' "
                        "and code=?", row["code"])
            if found and found[0] is not None:
                print(f"unit {row['code']} {number(found[0])}")


def geogcs():
    # Datums that keep another spheroid than the EPSG record's say so.
    recorded = geogcs_as_recorded()
    for row in rows("geogcs.tsv"):
        code = row["code"]
        if code not in recorded:
            continue
        found = one("select datum_code, coordinate_system_code from geodetic_crs where "
                    "auth_name='EPSG' and code=? and type='geographic 2D'", code)
        if not found:
            continue
        datum, cs = found
        ellipsoid_code, pm = one("select ellipsoid_code, prime_meridian_code from "
                                 "geodetic_datum where auth_name='EPSG' and code=?", datum)
        uom = one("select uom_code from axis where coordinate_system_auth_name='EPSG' and "
                  "coordinate_system_code=? and coordinate_system_order=1", cs)[0]
        a, inverse_f = ellipsoid(ellipsoid_code)
        # Sexagesimal axis units (no factor) hold degrees.
        unit = factor(uom) or factor(9102)
        print(f"geogcs {code} {number(a)} {number(inverse_f)} {number(meridian(pm))} "
              f"{number(unit)}")
        if int(code) % 4 == 0:
            print_text(code)


# Remarks of a row that keeps values of its own where the record differs.
OWN_VALUES = ("as the catalogue defines", "EPSG rounds", "EPSG has", "EPSG names",
              "EPSG's record has")


def own_values(row):
    return any(remark in row.get("source", "") for remark in OWN_VALUES)


def geogcs_as_recorded():
    """Codes of the geographic systems whose record the catalogue follows,
    datum and all."""
    datums = {r["code"]: r for r in rows("datums.tsv")}
    return {r["code"] for r in rows("geogcs.tsv")
            if own_record(r, r["code"]) and not own_values(r)
            and r["datum_code"] in datums and not own_values(datums[r["datum_code"]])}


HELMERT_METHODS = ("9603", "9606", "9607", "9636")


def geogtran():
    recorded = geogcs_as_recorded()
    for row in rows("geogtran.tsv"):
        code = row["code"]
        if (row["method_code"] not in HELMERT_METHODS or not own_record(row, code)
                or own_values(row) or row["source_code"] not in recorded
                or row["target_code"] not in recorded):
            continue
        found = one("select method_code, source_crs_code, target_crs_code, tx, ty, tz, "
                    "translation_uom_code, rx, ry, rz, rotation_uom_code, scale_difference, "
                    "scale_difference_uom_code, px, py, pz, pivot_uom_code from "
                    "helmert_transformation where auth_name='EPSG' and code=?", code)
        if not found:
            continue
        (method, source, target, tx, ty, tz, t_uom, rx, ry, rz, r_uom, ds, s_uom,
         px, py, pz, p_uom) = found
        # Rows that join other geographic systems than the record's are the
        # catalogue's own.
        if (str(source), str(target)) != (row["source_code"], row["target_code"]):
            continue
        values = [v * factor(t_uom) for v in (tx, ty, tz)]
        if method != 9603:
            seconds = factor(r_uom) / factor(9104)
            values += [v * seconds for v in (rx, ry, rz)]
            values.append(ds * factor(s_uom) / factor(9202))
        if method == 9636:
            values += [v * factor(p_uom) for v in (px, py, pz)]
        print(f"geogtran {code} {method} {source} {target} "
              + " ".join(number(v) for v in values))


def projcs_codes():
    recorded = geogcs_as_recorded()

    def usable(row, code, geogcs_code):
        return own_record(row, code) and not own_values(row) and geogcs_code in recorded

    codes = []
    for name in ("projcs_misc.tsv", "projcs_tm.tsv"):
        codes += [r["code"] for r in rows(name) if usable(r, r["code"], r["geogcs_code"])]
    for r in rows("projcs_tm_zones.tsv"):
        codes += [str(c) for c in range(int(r["first_code"]), int(r["last_code"]) + 1)
                  if usable(r, c, r["geogcs_code"])]
    for r in rows("state_plane_nad27.tsv"):
        if usable(r, r["code"], r["geogcs_code"]):
            codes.append(r["code"])
    for r in rows("state_plane_nad83.tsv"):
        for column, geogcs_code in (("code", "4269"), ("feet_code", "4269"),
                                    ("feet_intl_code", "4269"), ("harn_code", "4152"),
                                    ("harn_feet_code", "4152")):
            if r[column] != "-" and usable(r, r[column], geogcs_code):
                codes.append(r[column])
    return sorted(set(codes), key=int)


def area_points(code):
    south, north, west, east = one(
        "select e.south_lat, e.north_lat, e.west_lon, e.east_lon from usage u join extent e "
        "on u.extent_auth_name = e.auth_name and u.extent_code = e.code where "
        "u.object_table_name='projected_crs' and u.object_auth_name='EPSG' and "
        "u.object_code=?", code)
    if south is None:
        return None
    if east < west:
        east += 360.0
    points = []
    for fx, fy in ((0.5, 0.5), (0.25, 0.75), (0.75, 0.25)):
        lon = west + fx * (east - west)
        lon = lon - 360.0 if lon > 180.0 else lon
        points.append((round(lon, 6), round(south + fy * (north - south), 6)))
    return points


def print_text(code):
    written = subprocess.run(["projinfo", "-o", "WKT1_ESRI", "-q", f"EPSG:{code}"],
                             capture_output=True, text=True).stdout.strip()
    if written and "\n" not in written:
        print(f"text {code} {written}")


def projcs():
    written = 0
    for code in projcs_codes():
        if not one("select 1 from projected_crs where auth_name='EPSG' and code=?", code):
            continue
        definition = subprocess.run(["projinfo", "-o", "PROJ", "-q", f"EPSG:{code}"],
                                    capture_output=True, text=True).stdout.split()
        if (not definition or "+proj=pipeline" in definition
                or any(v.startswith("+axis=") for v in definition)):
            continue
        arguments = [v for v in definition if v not in ("+type=crs", "+no_defs")]
        points = area_points(code)
        if not points:
            continue
        text = "".join(f"{lon} {lat}\n" for lon, lat in points)
        out = subprocess.run(["proj", "-f", "%.6f"] + arguments, input=text,
                             capture_output=True, text=True).stdout.splitlines()
        if len(out) != len(points) or any("*" in line for line in out):
            continue
        print(f"projcs {code}")
        if written % 8 == 0:
            print_text(code)
        written += 1
        for (lon, lat), line in zip(points, out):
            x, y = line.split()[:2]
            print(f"point {lon} {lat} {x} {y}")


print("# The reference's definitions of the catalogue's EPSG codes: proj.db of Debian's")
print("# proj-data and points by proj (proj-bin 9.1.1), -f %.6f. Made by")
print("# make_epsg_reference.py; see it for the lines' fields.")
spheroids()
primems()
units()
geogcs()
geogtran()
projcs()
