#!/usr/bin/python3
"""Writes form_cases.h: shapes read from text and well-known binary by
GEOS through its Python binding (Debian packages libgeos-c1v5 and
python3-shapely), with GEOS's well-known binary of each, and malformed
inputs GEOS refuses.

Run it with the system interpreter after editing TEXTS or WKBS:
    /usr/bin/python3 make_form_cases.py > form_cases.h

The library keeps a multipart shape of one part as that part and writes
outer rings clockwise, holes counter-clockwise: the binary written for a
case is GEOS's of the shape so settled. Its rules refuse some texts and
binaries GEOS reads; each such row names the rule.
"""
import shapely
from shapely import geos, wkb, wkt
from shapely.geometry import MultiLineString, MultiPoint, MultiPolygon, Polygon, polygon

SAME = None

# name, text, None when the library reads it as GEOS does, else the rule
# by which the library refuses (or reads) it where GEOS reads (or refuses);
# "reads:" when both read it to different shapes.
TEXTS = [
    ("point", "POINT(1 2)", SAME),
    ("point_mixed_case_and_blanks", "PoInT \t(\n 1   2 )", SAME),
    ("point_exponents", "POINT(1.5e3 -2E-1)", SAME),
    ("point_signed_exponents", "POINT(+2.5E+2 -7.25e-0)", SAME),
    ("point_bare_decimal_points", "POINT(.5 -1.)", SAME),
    ("point_z", "POINT Z (1 2 3)", SAME),
    ("point_lower_case_z", "point z(1 2 3.5)", SAME),
    ("multipoint_bare", "MULTIPOINT(1 2,3 4,-5 6)", SAME),
    ("multipoint_parenthesised", "MULTIPOINT((1 2),(3 4))", SAME),
    ("multipoint_of_one", "MULTIPOINT((1 2))", SAME),
    ("multipoint_z", "MULTIPOINT Z ((1 2 3),(4 5 6))", SAME),
    ("linestring", "LINESTRING(0 0,10 0,10 10)", SAME),
    ("linestring_z", "LINESTRING Z (0 0 1,10 0 2,10 10 3)", SAME),
    ("linestring_closed", "LINESTRING(0 0,10 0,10 10,0 0)", SAME),
    ("multilinestring", "MULTILINESTRING((0 0,10 0),(20 0,20 10,30 10))", SAME),
    ("multilinestring_of_one", "MULTILINESTRING((0 0,1e1 0,10 1E1))", SAME),
    ("polygon", "POLYGON((0 0,10 0,10 10,0 10,0 0))", SAME),
    ("polygon_clockwise", "POLYGON((0 0,0 10,10 10,10 0,0 0))", SAME),
    ("polygon_with_two_holes",
     "POLYGON((0 0,30 0,30 20,0 20,0 0),(5 5,5 15,10 15,10 5,5 5),(15 5,25 5,25 15,15 15,15 5))", SAME),
    ("polygon_z", "POLYGON Z ((0 0 1,10 0 2,10 10 3,0 0 1))", SAME),
    ("multipolygon", "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((20 0,30 0,30 10,20 10,20 0)))", SAME),
    ("multipolygon_of_one", "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2)))", SAME),
    ("multipolygon_blank_inside", "MULTIPOLYGON ((( 0 0 , 10 0 , 0 10 , 0 0 ) ) , ( (20 20,30 20,20 30,20 20)))",
     SAME),
    ("multipolygon_parts_touching_at_a_vertex",
     "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((10 10,20 10,20 20,10 20,10 10)))", SAME),
    ("island_in_a_hole",
     "MULTIPOLYGON(((0 0,20 0,20 20,0 20,0 0),(5 5,15 5,15 15,5 15,5 5)),((8 8,12 8,12 12,8 12,8 8)))", SAME),
    ("hole_touching_the_shell_at_a_vertex", "POLYGON((0 0,10 0,10 5,10 10,0 10,0 0),(10 5,4 3,4 7,10 5))", SAME),
    ("holes_touching_at_a_vertex",
     "POLYGON((0 0,20 0,20 20,0 20,0 0),(2 2,10 2,10 10,2 10,2 2),(10 10,18 10,18 18,10 18,10 10))", SAME),
    ("ring_with_a_repeated_point", "POLYGON((0 0,10 0,10 0,10 10,0 10,0 0))", SAME),
    ("line_crossing_itself", "LINESTRING(0 0,10 10,10 0,0 10)", SAME),
    ("multilinestring_parts_crossing", "MULTILINESTRING((0 0,10 10),(0 10,10 0))", SAME),
    ("multipoint_with_a_repeated_point", "MULTIPOINT(1 2,1 2,3 4)", SAME),
    ("point_empty", "POINT EMPTY", SAME),
    ("multipoint_empty", "multipoint empty", SAME),
    ("linestring_empty", "LINESTRING EMPTY", SAME),
    ("polygon_empty", "POLYGON EMPTY", SAME),
    ("multilinestring_empty", "MULTILINESTRING EMPTY", SAME),
    ("multipolygon_empty", "MULTIPOLYGON Z EMPTY", SAME),
    # Malformed texts GEOS refuses.
    ("two_decimal_points", "POINT(1.5.3 2)", SAME),
    ("exponent_without_digits", "POINT(1e 2)", SAME),
    ("sign_inside_a_number", "POINT(1-2 3)", SAME),
    ("keyword_longer_than_a_type", "POINTS(1 2)", SAME),
    ("unknown_keyword", "CIRCLE(1 2)", SAME),
    ("multipoint_mixing_notations", "MULTIPOINT((1 2),3 4)", SAME),
    ("line_of_one_point", "LINESTRING(1 2)", SAME),
    ("ring_not_closed", "POLYGON((0 0,1 0,1 1,0 1))", SAME),
    ("unclosed_parenthesis", "POINT(1 2", SAME),
    ("comma_before_the_end", "LINESTRING(1 2,)", SAME),
    ("too_many_ordinates", "LINESTRING(1 2 3 4 5,6 7 8 9 10)", SAME),
    ("comma_between_ordinates", "POINT(1,2)", SAME),
    ("no_ordinates", "POINT()", SAME),
    ("one_ordinate", "POINT(1)", SAME),
    ("empty_line_list", "LINESTRING()", SAME),
    ("empty_ring", "POLYGON(())", SAME),
    ("missing_ring_parentheses", "POLYGON(0 0,1 0,1 1,0 0)", SAME),
    ("missing_polygon_parentheses", "MULTIPOLYGON((0 0,1 0,1 1,0 0))", SAME),
    ("nothing", "", SAME),
    ("keyword_only", "POLYGON", SAME),
    ("polygon_of_a_line", "POLYGON((0 0,10 0,10 10))", SAME),
    # GEOS reads these; the library's rules refuse them.
    ("text_after_the_shape", "POINT(1 2) x", "nothing may follow the shape"),
    ("closing_parenthesis_too_many", "POINT(1 2))", "parentheses must balance"),
    ("hexadecimal_number", "POINT(0x10 2)", "numbers are decimal"),
    ("z_without_the_word", "POINT(1 2 3)", "z values need the dimension word"),
    ("empty_part_in_a_multipoint", "MULTIPOINT(EMPTY,(1 2))", "EMPTY stands for the whole shape"),
    ("number_out_of_range", "POINT(1e400 2)", "coordinates must fit the grid"),
    ("not_a_number", "POINT(nan 2)", "coordinates must fit the grid"),
    ("ring_of_three_points", "POLYGON((0 0,1 0,0 0))", "a ring encloses an area"),
    ("collection", "GEOMETRYCOLLECTION(POINT(1 2))", "the six families only"),
    ("hole_touching_inside_a_shell_edge", "POLYGON((0 0,10 0,10 10,0 10,0 0),(10 5,4 3,4 7,10 5))",
     "rings touch only at vertices of both"),
    ("z_missing_after_the_word", "POINT Z (1 2)", "the dimension word asks for z values"),
    ("hole_outside_its_shell",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(20 20,21 20,21 21,20 20))",
     "reads: the polygon generator nests the rings, the second one a part of its own"),
    # GEOS refuses it; the library reads z and measures in that order.
    ("dimension_word_mz", "POINT MZ (1 2 3 4)", "MZ is read as ZM"),
]


# Rings touching each other, which the library rebuilds: the same point
# set, its rings started where the rebuild starts them.
REBUILT = {"holes_touching_at_a_vertex"}

POINT_12 = wkb.dumps(wkt.loads("POINT(1 2)"), hex=True)
LINE = wkb.dumps(wkt.loads("LINESTRING(0 0,1 1)"), hex=True)
RING = wkb.dumps(wkt.loads("POLYGON((0 0,1 0,1 1,0 0))"), hex=True)
MULTIPOINT = wkb.dumps(wkt.loads("MULTIPOINT(1 2,3 4)"), hex=True)

# name, well-known binary in hexadecimal, None or the library's rule.
WKBS = [
    ("point_big_endian", wkb.dumps(wkt.loads("POINT(1 2)"), hex=True, big_endian=True), SAME),
    ("type_zero", "0100000000" + POINT_12[10:], SAME),
    ("type_eight", "0108000000" + POINT_12[10:], SAME),
    ("line_claiming_three_points", LINE[:10] + "03000000" + LINE[18:], SAME),
    ("line_of_one_point", LINE[:10] + "01000000" + LINE[18:50], SAME),
    ("ring_not_closed", RING[:18] + "03000000" + RING[26:26 + 96], SAME),
    ("multipoint_holding_a_line", MULTIPOINT[:10] + "01000000" + LINE, SAME),
    ("point_cut_short", POINT_12[:-2], SAME),
    ("no_bytes", "", SAME),
    ("point_z_extended", wkb.dumps(wkt.loads("POINT Z (1 2 3)"), hex=True, output_dimension=3),
     "two dimensions only"),
    ("point_z_iso", "01e9030000" + POINT_12[10:] + "0000000000000840", "two dimensions only"),
    ("point_with_srid", wkb.dumps(wkt.loads("POINT(1 2)"), hex=True, srid=4326), "two dimensions only"),
    ("byte_order_two", "02" + POINT_12[2:], "byte order 0 or 1"),
    ("collection", "010700000001000000" + POINT_12, "the six families only"),
    ("empty_line", LINE[:10] + "00000000", "a line has two points"),
    ("polygon_without_rings", RING[:10] + "00000000", "an area has a ring"),
    ("multipoint_of_none", MULTIPOINT[:10] + "00000000", "a multipoint has a point"),
    ("ring_of_three_points", wkb.dumps(wkt.loads("POLYGON((0 0,1 0,0 0))"), hex=True), "a ring has four points"),
]


def without_repeats(ring):
    return [c for i, c in enumerate(ring.coords) if i == 0 or c != ring.coords[i - 1]]


def settled_polygon(p):
    p = Polygon(without_repeats(p.exterior), [without_repeats(r) for r in p.interiors])
    return polygon.orient(p, -1.0)


def settled(g):
    """The shape as the library keeps it: one part alone, outer rings
    clockwise, no point of a ring repeated."""
    if isinstance(g, (MultiPoint, MultiLineString, MultiPolygon)) and len(g.geoms) == 1:
        g = g.geoms[0]
    if g.geom_type == "Polygon":
        return settled_polygon(g)
    if g.geom_type == "MultiPolygon":
        return MultiPolygon([settled_polygon(p) for p in g.geoms])
    return g


def coords(g):
    if hasattr(g, "geoms"):
        return [c for p in g.geoms for c in coords(p)]
    if g.geom_type == "Polygon":
        return [c for r in [g.exterior] + list(g.interiors) for c in r.coords]
    return list(g.coords)


def read(text):
    try:
        return wkt.loads(text)
    except Exception:
        return None


def read_wkb(h):
    try:
        return wkb.loads(bytes.fromhex(h))
    except Exception:
        return None


def c_string(s):
    return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")


def main():
    print("/* Shapes read from text and well-known binary by GEOS %s" % geos.geos_version_string)
    print("   (Debian libgeos-c1v5 through python3-shapely %s) with" % shapely.__version__)
    print("   make_form_cases.py beside this file. Do not edit by hand. */")
    print("#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_FORM_CASES_H")
    print("#define GEOMETRY_SHAPE_TESTS_REFERENCE_FORM_CASES_H")
    print("")
    print("/* engineReads: GEOS reads the text; libraryReads: the library does. For")
    print("   a shape both read: its coordinate count as the library keeps it,")
    print("   GEOS's area, length and sum of z values, and its little- and")
    print("   big-endian binary of the shape as the")
    print('   library keeps it ("" when empty); points -1 where the two read')
    print('   different shapes by the library\'s rules; exact 0 where the library')
    print('   rebuilds touching rings, which may start them at other vertices.')
    print('   engineText: the shape as GEOS writes it. */')
    print("struct TextFormCase {")
    print("  const char *name, *text;")
    print("  int engineReads, libraryReads, empty, exact, points;")
    print("  double area, length, zSum;")
    print("  const char *wkb, *wkbBig, *engineText;")
    print("};")
    print("")
    print("inline const TextFormCase kTextFormCases[] = {")
    for name, text, rule in TEXTS:
        g = read(text)
        if rule is SAME:
            library = g is not None
        else:
            library = g is None or rule.startswith("reads:")
        if rule is not SAME and library and g is not None:
            print('    {"%s", %s, 1, 1, 0, 0, -1, 0.0, 0.0, 0.0, "", "", ""},' % (name, c_string(text)))
            continue
        if g is None or g.is_empty or not library:
            print('    {"%s", %s, %d, %d, %d, 0, 0, 0.0, 0.0, 0.0, "", "", %s},' % (
                name, c_string(text), g is not None, library, g is not None and g.is_empty,
                c_string(g.wkt) if g is not None and g.is_empty else '""'))
            continue
        s = settled(g)
        z = sum(c[2] for c in coords(g) if len(c) > 2)
        print('    {"%s",\n     %s,\n     1, 1, 0, %d, %d, %r, %r, %r,\n     "%s",\n     "%s",\n     %s},' % (
            name, c_string(text), name not in REBUILT, len(coords(s)), round(g.area, 9),
            round(g.length, 9), z,
            wkb.dumps(s, hex=True, output_dimension=2),
            wkb.dumps(s, hex=True, output_dimension=2, big_endian=True), c_string(g.wkt)))
    print("};")
    print("")
    print("struct WkbFormCase {")
    print("  const char *name, *wkb;")
    print("  int engineReads, libraryReads;")
    print("};")
    print("")
    print("inline const WkbFormCase kWkbFormCases[] = {")
    for name, h, rule in WKBS:
        g = read_wkb(h)
        library = (g is not None) if rule is SAME else (g is None)
        print('    {"%s",\n     "%s",\n     %d, %d},' % (name, h, g is not None, library))
    print("};")
    print("")
    print("#endif")


main()
