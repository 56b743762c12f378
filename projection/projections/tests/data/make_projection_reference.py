#!/usr/bin/env python3
"""Writes projection_reference.txt: coordinates of the normal cylindrical,
stereographic, conic, azimuthal, perspective, polyconic, Bonne, oblique
Mercator, Krovak, New Zealand Map Grid and world projections computed by `proj` of
the Debian package proj-bin (9.1.1), printed with -f %.6f.
Run with that tool on the PATH and keep the output as the fixture:

    python3 make_projection_reference.py > projection_reference.txt

Each block starts with a `system` line: a label, the projection's name in
the projection table, the semi-major axis, the inverse flattening (0 for a
sphere), then Name=value parameters in degrees, metres and plain ratios
(only the New Zealand grid has a false origin). It is followed by the `proj`
command that computed its `point` lines: longitude and latitude in degrees,
then x and y in metres.
Every point lies in the domain where the projection's forward and inverse
hold to a millimetre (Cassini's series within a degree of its meridian; the
authalic-latitude series of the ellipsoidal Albers and Lambert azimuthal
inverses to 3 mm).
"""
import math
import subprocess

WGS84 = (6378137.0, "298.257223563")
CLARKE1866 = (6378206.4, "294.9786982")
INTERNATIONAL = (6378388.0, "297")
BESSEL = (6377397.155, "299.1528128")
SPHERE = (6371000.0, "0")
GRS80 = (6378137.0, "298.257222101")
EVEREST1967 = (6377298.556, "300.8017")


def grid(lons, lats):
    return [(lon, lat) for lat in lats for lon in lons]


WORLD = grid((-179.5, -120.0, -45.0, 0.0, 10.0, 75.0, 179.5),
             (-89.0, -60.0, -30.0, -1.0, 0.0, 20.0, 45.0, 70.0, 89.0))

# (label, table name, spheroid, parameters, proj arguments, points)
SYSTEMS = [
    # Snyder, PP 1395, chapter 7.
    ("mercator-snyder", "Mercator", CLARKE1866, {"Central_Meridian": -180.0},
     "+proj=merc +lon_0=-180", [(-75.0, 35.0)]),
    ("mercator-wgs84", "Mercator", WGS84, {"Central_Meridian": 10.0},
     "+proj=merc +lon_0=10", WORLD),
    ("mercator-wgs84-parallel", "Mercator", WGS84,
     {"Central_Meridian": -60.0, "Standard_Parallel_1": 40.0},
     "+proj=merc +lon_0=-60 +lat_ts=40", WORLD),
    ("mercator-sphere", "Mercator", SPHERE,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": 60.0},
     "+proj=merc +lon_0=0 +lat_ts=60", WORLD),
    # Snyder, chapter 13: the published example is (-73, 43) about (-75, 40).
    ("cassini-snyder", "Cassini", CLARKE1866,
     {"Central_Meridian": -75.0, "Latitude_Of_Origin": 40.0},
     "+proj=cass +lon_0=-75 +lat_0=40", [(-73.0, 43.0)]),
    ("cassini-wgs84", "Cassini", WGS84,
     {"Central_Meridian": 15.0, "Latitude_Of_Origin": 45.0},
     "+proj=cass +lon_0=15 +lat_0=45",
     grid((14.0, 14.5, 15.0, 15.25, 16.0), (-80.0, -45.0, 0.0, 30.0, 45.0, 60.0, 80.0))),
    ("cassini-sphere", "Cassini", SPHERE,
     {"Central_Meridian": 15.0, "Latitude_Of_Origin": -20.0},
     "+proj=cass +lon_0=15 +lat_0=-20",
     grid((-60.0, 0.0, 14.0, 40.0, 100.0), (-75.0, -20.0, 0.0, 45.0, 80.0))),
    ("miller", "Miller_Cylindrical", WGS84, {"Central_Meridian": -100.0},
     "+proj=mill +R=6378137 +lon_0=-100", WORLD),
    ("plate-carree", "Plate_Carree", WGS84, {"Central_Meridian": 30.0},
     "+proj=eqc +R=6378137 +lon_0=30", WORLD),
    ("equidistant-cylindrical", "Equidistant_Cylindrical", WGS84,
     {"Central_Meridian": 30.0, "Standard_Parallel_1": 52.5},
     "+proj=eqc +R=6378137 +lon_0=30 +lat_ts=52.5", WORLD),
    ("gall-stereographic", "Gall_Stereographic", WGS84, {"Central_Meridian": 0.0},
     "+proj=gall +R=6378137", WORLD),
    ("cylindrical-equal-area", "Cylindrical_Equal_Area", WGS84,
     {"Central_Meridian": -45.0, "Standard_Parallel_1": 45.0},
     "+proj=cea +lon_0=-45 +lat_ts=45", WORLD),
    ("cylindrical-equal-area-sphere", "Cylindrical_Equal_Area", SPHERE,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": -20.0},
     "+proj=cea +lat_ts=-20", WORLD),
    ("behrmann", "Behrmann", WGS84, {"Central_Meridian": 0.0},
     "+proj=cea +lat_ts=30", WORLD),
    ("behrmann-sphere", "Behrmann", SPHERE, {"Central_Meridian": 100.0},
     "+proj=cea +lat_ts=30 +lon_0=100", WORLD),
    # Times on its sphere of radius (a + b) / 2 for WGS 84; the y of the
    # two agree, the x differ through the coefficients of the easting.
    ("times", "Times", WGS84, {"Central_Meridian": 0.0},
     "+proj=times +R=6367444.65712259", WORLD),
    # Snyder, chapter 21: the oblique ellipsoidal example.
    ("stereographic-snyder", "Stereographic", CLARKE1866,
     {"Central_Meridian": -100.0, "Latitude_Of_Origin": 40.0, "Scale_Factor": 0.9999},
     "+proj=stere +lon_0=-100 +lat_0=40 +k_0=0.9999", [(-90.0, 30.0)]),
    ("stereographic-oblique", "Stereographic", WGS84,
     {"Central_Meridian": 5.0, "Latitude_Of_Origin": 52.0, "Scale_Factor": 0.9999},
     "+proj=stere +lon_0=5 +lat_0=52 +k_0=0.9999",
     grid((-60.0, -20.0, 0.0, 5.0, 20.0, 60.0), (-30.0, 0.0, 30.0, 52.0, 70.0, 89.0))),
    ("stereographic-equatorial", "Stereographic", WGS84,
     {"Central_Meridian": -30.0, "Latitude_Of_Origin": 0.0},
     "+proj=stere +lon_0=-30 +lat_0=0",
     grid((-110.0, -60.0, -30.0, 0.0, 50.0), (-80.0, -40.0, 0.0, 10.0, 85.0))),
    ("stereographic-north", "Stereographic", WGS84,
     {"Central_Meridian": 0.0, "Latitude_Of_Origin": 90.0, "Scale_Factor": 0.994},
     "+proj=stere +lat_0=90 +k_0=0.994", grid((-179.5, -90.0, 0.0, 45.0, 180.0), (0.0, 60.0, 84.0, 90.0))),
    ("stereographic-south", "Stereographic", WGS84,
     {"Central_Meridian": 0.0, "Latitude_Of_Origin": -90.0, "Scale_Factor": 0.994},
     "+proj=stere +lat_0=-90 +k_0=0.994", grid((-179.5, -90.0, 0.0, 45.0, 180.0), (-90.0, -80.0, -60.0, 0.0))),
    ("stereographic-sphere", "Stereographic", SPHERE,
     {"Central_Meridian": 20.0, "Latitude_Of_Origin": -35.0, "Scale_Factor": 1.0},
     "+proj=stere +lon_0=20 +lat_0=-35",
     grid((-40.0, 0.0, 20.0, 60.0, 100.0), (-85.0, -35.0, 0.0, 30.0))),
    # Snyder, chapter 21: the polar example with a latitude of true scale.
    ("south-pole-snyder", "Stereographic_South_Pole", INTERNATIONAL,
     {"Central_Meridian": -100.0, "Standard_Parallel_1": -71.0},
     "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=-100", [(150.0, -75.0)]),
    ("north-pole", "Stereographic_North_Pole", WGS84,
     {"Central_Meridian": -45.0, "Standard_Parallel_1": 70.0},
     "+proj=stere +lat_0=90 +lat_ts=70 +lon_0=-45",
     grid((-179.5, -45.0, 0.0, 100.0, 180.0), (0.0, 45.0, 70.0, 89.5, 90.0))),
    ("south-pole", "Stereographic_South_Pole", WGS84,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": -71.0},
     "+proj=stere +lat_0=-90 +lat_ts=-71",
     grid((-179.5, -45.0, 0.0, 100.0, 180.0), (-90.0, -89.5, -71.0, -45.0, 0.0))),
    ("north-pole-sphere", "Stereographic_North_Pole", SPHERE,
     {"Central_Meridian": 10.0, "Standard_Parallel_1": 60.0},
     "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=10",
     grid((-120.0, 10.0, 170.0), (0.0, 60.0, 88.0))),
    # EPSG Guidance Note 7-2, method 9809 (its example is (6E, 53N)).
    ("double-stereographic-epsg", "Double_Stereographic", BESSEL,
     {"Central_Meridian": 5.38763888888889, "Latitude_Of_Origin": 52.15616055555555,
      "Scale_Factor": 0.9999079},
     "+proj=sterea +lon_0=5.38763888888889 +lat_0=52.15616055555555 +k_0=0.9999079",
     [(6.0, 53.0)] + grid((-20.0, 0.0, 5.0, 20.0, 60.0), (-20.0, 20.0, 45.0, 52.0, 70.0, 89.0))),
    ("double-stereographic-south", "Double_Stereographic", WGS84,
     {"Central_Meridian": 25.0, "Latitude_Of_Origin": -30.0, "Scale_Factor": 1.0},
     "+proj=sterea +lon_0=25 +lat_0=-30",
     grid((-30.0, 0.0, 25.0, 60.0, 100.0), (-89.0, -60.0, -30.0, 0.0, 30.0))),
    # Origins at the poles, where the conformal sphere's K is a limit.
    ("double-stereographic-north-pole", "Double_Stereographic", WGS84,
     {"Central_Meridian": 0.0, "Latitude_Of_Origin": 90.0, "Scale_Factor": 0.994},
     "+proj=sterea +lat_0=90 +k_0=0.994",
     grid((-179.5, -45.0, 0.0, 100.0), (0.0, 45.0, 80.0, 90.0))),
    ("double-stereographic-south-pole", "Double_Stereographic", WGS84,
     {"Central_Meridian": -45.0, "Latitude_Of_Origin": -90.0, "Scale_Factor": 1.0},
     "+proj=sterea +lat_0=-90 +lon_0=-45",
     grid((-179.5, -45.0, 0.0, 100.0), (-90.0, -80.0, -45.0, 0.0))),
    # Snyder, chapter 15: two standard parallels.
    ("lcc-snyder", "Lambert_Conformal_Conic", CLARKE1866,
     {"Central_Meridian": -96.0, "Standard_Parallel_1": 33.0, "Standard_Parallel_2": 45.0,
      "Latitude_Of_Origin": 23.0},
     "+proj=lcc +lon_0=-96 +lat_1=33 +lat_2=45 +lat_0=23", [(-75.0, 35.0)]),
    ("lcc-wgs84", "Lambert_Conformal_Conic", WGS84,
     {"Central_Meridian": 3.0, "Standard_Parallel_1": 44.0, "Standard_Parallel_2": 49.0,
      "Latitude_Of_Origin": 46.5},
     "+proj=lcc +lon_0=3 +lat_1=44 +lat_2=49 +lat_0=46.5",
     grid((-170.0, -60.0, 0.0, 3.0, 20.0, 90.0, 179.5), (-60.0, -20.0, 0.0, 30.0, 46.5, 70.0, 89.0, 90.0))),
    ("lcc-one-parallel", "Lambert_Conformal_Conic", WGS84,
     {"Central_Meridian": -100.0, "Standard_Parallel_1": 45.0, "Standard_Parallel_2": 45.0,
      "Latitude_Of_Origin": 45.0, "Scale_Factor": 0.9996},
     "+proj=lcc +lon_0=-100 +lat_1=45 +lat_0=45 +k_0=0.9996",
     grid((-170.0, -100.0, -60.0, 0.0), (-45.0, 0.0, 45.0, 80.0))),
    ("lcc-south", "Lambert_Conformal_Conic", WGS84,
     {"Central_Meridian": 135.0, "Standard_Parallel_1": -30.0, "Standard_Parallel_2": -60.0,
      "Latitude_Of_Origin": -45.0},
     "+proj=lcc +lon_0=135 +lat_1=-30 +lat_2=-60 +lat_0=-45",
     grid((0.0, 90.0, 135.0, 170.0, -100.0), (-90.0, -80.0, -45.0, 0.0, 40.0))),
    ("lcc-sphere", "Lambert_Conformal_Conic", SPHERE,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": 20.0, "Standard_Parallel_2": 60.0,
      "Latitude_Of_Origin": 0.0},
     "+proj=lcc +lat_1=20 +lat_2=60 +lat_0=0",
     grid((-179.5, -90.0, 0.0, 45.0, 179.5), (-60.0, 0.0, 40.0, 85.0))),
    # Snyder, chapter 14: the ellipsoidal example.
    ("albers-snyder", "Albers", CLARKE1866,
     {"Central_Meridian": -96.0, "Standard_Parallel_1": 29.5, "Standard_Parallel_2": 45.5,
      "Latitude_Of_Origin": 23.0},
     "+proj=aea +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +lat_0=23", [(-75.0, 35.0)]),
    ("albers-wgs84", "Albers_Conical_Equal_Area", WGS84,
     {"Central_Meridian": 10.0, "Standard_Parallel_1": 40.0, "Standard_Parallel_2": 60.0,
      "Latitude_Of_Origin": 50.0},
     "+proj=aea +lon_0=10 +lat_1=40 +lat_2=60 +lat_0=50",
     grid((-170.0, -60.0, 0.0, 10.0, 45.0, 179.5), (-89.0, -45.0, 0.0, 30.0, 50.0, 75.0, 89.0))),
    ("albers-one-parallel", "Albers_Equal_Area_Conic", WGS84,
     {"Central_Meridian": -100.0, "Standard_Parallel_1": 45.0, "Latitude_Of_Origin": 0.0},
     "+proj=aea +lon_0=-100 +lat_1=45 +lat_2=45 +lat_0=0",
     grid((-170.0, -100.0, -40.0), (-60.0, 0.0, 45.0, 80.0))),
    ("albers-south", "Albers", WGS84,
     {"Central_Meridian": 132.0, "Standard_Parallel_1": -18.0, "Standard_Parallel_2": -36.0,
      "Latitude_Of_Origin": -27.0},
     "+proj=aea +lon_0=132 +lat_1=-18 +lat_2=-36 +lat_0=-27",
     grid((0.0, 100.0, 132.0, 160.0, -130.0), (-89.0, -60.0, -27.0, 0.0, 40.0))),
    ("albers-sphere", "Albers", SPHERE,
     {"Central_Meridian": -96.0, "Standard_Parallel_1": 29.5, "Standard_Parallel_2": 45.5,
      "Latitude_Of_Origin": 23.0},
     "+proj=aea +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +lat_0=23",
     grid((-179.5, -120.0, -96.0, -75.0, 0.0, 84.0), (-89.0, -30.0, 0.0, 23.0, 35.0, 60.0, 89.0))),
    # The same parallels and origin as Snyder's Albers example.
    ("equidistant-conic-clarke", "Equidistant_Conic", CLARKE1866,
     {"Central_Meridian": -96.0, "Standard_Parallel_1": 29.5, "Standard_Parallel_2": 45.5,
      "Latitude_Of_Origin": 23.0},
     "+proj=eqdc +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +lat_0=23", [(-75.0, 35.0)]),
    ("equidistant-conic-wgs84", "Equidistant_Conic", WGS84,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": 20.0, "Standard_Parallel_2": 60.0,
      "Latitude_Of_Origin": 40.0},
     "+proj=eqdc +lon_0=0 +lat_1=20 +lat_2=60 +lat_0=40",
     grid((-179.5, -90.0, 0.0, 30.0, 120.0), (-89.0, -40.0, 0.0, 20.0, 40.0, 60.0, 89.0, 90.0))),
    ("equidistant-conic-one-parallel", "Equidistant_Conic", WGS84,
     {"Central_Meridian": 20.0, "Standard_Parallel_1": 50.0, "Latitude_Of_Origin": 50.0},
     "+proj=eqdc +lon_0=20 +lat_1=50 +lat_2=50 +lat_0=50",
     grid((-100.0, 20.0, 60.0), (-30.0, 0.0, 50.0, 85.0))),
    ("equidistant-conic-south", "Equidistant_Conic", WGS84,
     {"Central_Meridian": -60.0, "Standard_Parallel_1": -20.0, "Standard_Parallel_2": -60.0,
      "Latitude_Of_Origin": -40.0},
     "+proj=eqdc +lon_0=-60 +lat_1=-20 +lat_2=-60 +lat_0=-40",
     grid((-170.0, -90.0, -60.0, 0.0, 100.0), (-90.0, -70.0, -40.0, 0.0, 50.0))),
    ("equidistant-conic-sphere", "Equidistant_Conic", SPHERE,
     {"Central_Meridian": 100.0, "Standard_Parallel_1": 20.0, "Standard_Parallel_2": 60.0,
      "Latitude_Of_Origin": 0.0},
     "+proj=eqdc +lon_0=100 +lat_1=20 +lat_2=60 +lat_0=0",
     grid((-80.5, 0.0, 100.0, 150.0), (-80.0, 0.0, 40.0, 89.0))),
    # Snyder, chapter 24: the ellipsoidal example.
    ("laea-snyder", "Lambert_Azimuthal_Equal_Area", CLARKE1866,
     {"Central_Meridian": -100.0, "Latitude_Of_Origin": 40.0},
     "+proj=laea +lon_0=-100 +lat_0=40", [(-110.0, 30.0)]),
    # EPSG Guidance Note 7-2, method 9820 (ETRS89 / LAEA Europe without its
    # false origin; the example is (5E, 50N)).
    ("laea-epsg", "Lambert_Azimuthal_Equal_Area", GRS80,
     {"Central_Meridian": 10.0, "Latitude_Of_Origin": 52.0},
     "+proj=laea +lon_0=10 +lat_0=52",
     [(5.0, 50.0)] + grid((-150.0, -60.0, -10.0, 10.0, 40.0, 120.0),
                          (-60.0, -20.0, 0.0, 52.0, 70.0, 89.0, 90.0))),
    # Not the poles: proj's equatorial aspect places them up to 0.3 m apart
    # by longitude.
    ("laea-equatorial", "Lambert_Azimuthal_Equal_Area", WGS84,
     {"Central_Meridian": -20.0, "Latitude_Of_Origin": 0.0},
     "+proj=laea +lon_0=-20 +lat_0=0",
     grid((-170.0, -100.0, -20.0, 0.0, 60.0), (-89.0, -60.0, 0.0, 30.0, 89.0))),
    ("laea-north", "Lambert_Azimuthal_Equal_Area", WGS84,
     {"Central_Meridian": -40.0, "Latitude_Of_Origin": 90.0},
     "+proj=laea +lon_0=-40 +lat_0=90",
     grid((-179.5, -40.0, 0.0, 135.0, 180.0), (-80.0, -30.0, 0.0, 45.0, 89.0, 90.0))),
    ("laea-south", "Lambert_Azimuthal_Equal_Area", WGS84,
     {"Central_Meridian": 0.0, "Latitude_Of_Origin": -90.0},
     "+proj=laea +lat_0=-90",
     grid((-179.5, -90.0, 0.0, 45.0), (-90.0, -89.0, -45.0, 0.0, 60.0))),
    ("laea-sphere", "Lambert_Azimuthal_Equal_Area", SPHERE,
     {"Central_Meridian": 120.0, "Latitude_Of_Origin": -35.0},
     "+proj=laea +lon_0=120 +lat_0=-35",
     grid((-100.0, 0.0, 80.0, 120.0, 170.0), (-90.0, -35.0, 0.0, 40.0, 90.0))),
    ("laea-sphere-north", "Lambert_Azimuthal_Equal_Area", SPHERE,
     {"Central_Meridian": 0.0, "Latitude_Of_Origin": 90.0},
     "+proj=laea +lat_0=90", grid((-135.0, 0.0, 90.0), (-80.0, 0.0, 60.0, 90.0))),
    ("laea-sphere-equatorial", "Lambert_Azimuthal_Equal_Area", SPHERE,
     {"Central_Meridian": 0.0, "Latitude_Of_Origin": 0.0},
     "+proj=laea +lat_0=0", grid((-170.0, -45.0, 0.0, 90.0), (-89.0, 0.0, 45.0, 90.0))),
    # EPSG Guidance Note 7-2, methods 9812 and 9815 (Timbalai 1948 / RSO
    # Borneo without its false origin; the example is 115d48'19.8196"E,
    # 5d23'14.1129"N). XY_Plane_Rotation is the rectification angle.
    ("rso-epsg-natural-origin", "Rectified_Skew_Orthomorphic_Natural_Origin", EVEREST1967,
     {"Latitude_Of_Center": 4.0, "Longitude_Of_Center": 115.0,
      "Azimuth": 53.31582047222222, "XY_Plane_Rotation": 53.13010236111111,
      "Scale_Factor": 0.99984},
     "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.31582047222222 +gamma=53.13010236111111"
     " +k_0=0.99984 +no_uoff",
     [(115.80550544444444, 5.387253583333333)]
     + grid((105.0, 110.0, 115.0, 120.0, 125.0), (-5.0, 0.0, 4.0, 10.0, 15.0))),
    ("rso-epsg-center", "Rectified_Skew_Orthomorphic_Center", EVEREST1967,
     {"Latitude_Of_Center": 4.0, "Longitude_Of_Center": 115.0,
      "Azimuth": 53.31582047222222, "XY_Plane_Rotation": 53.13010236111111,
      "Scale_Factor": 0.99984},
     "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.31582047222222 +gamma=53.13010236111111"
     " +k_0=0.99984",
     [(115.80550544444444, 5.387253583333333)]
     + grid((105.0, 110.0, 115.0, 120.0, 125.0), (-5.0, 0.0, 4.0, 10.0, 15.0))),
    # The Hotine rows rotate by the azimuth at the centre (proj's default
    # gamma for the azimuth form, and its rotation in the two-point form).
    ("hotine-azimuth-natural-origin", "Hotine_Oblique_Mercator_Azimuth_Natural_Origin", WGS84,
     {"Latitude_Of_Center": 57.0, "Longitude_Of_Center": -133.66666666666667,
      "Azimuth": -36.86989764584402, "Scale_Factor": 0.9999},
     "+proj=omerc +lat_0=57 +lonc=-133.66666666666667 +alpha=-36.86989764584402"
     " +k_0=0.9999 +no_uoff",
     grid((-160.0, -145.0, -133.0, -120.0, -110.0), (40.0, 50.0, 57.0, 65.0, 75.0))),
    ("hotine", "Hotine_Oblique_Mercator", WGS84,
     {"Latitude_Of_Center": 57.0, "Longitude_Of_Center": -133.66666666666667,
      "Azimuth": -36.86989764584402, "Scale_Factor": 0.9999},
     "+proj=omerc +lat_0=57 +lonc=-133.66666666666667 +alpha=-36.86989764584402"
     " +k_0=0.9999 +no_uoff", grid((-145.0, -133.0), (50.0, 65.0))),
    ("hotine-azimuth-center", "Hotine_Oblique_Mercator_Azimuth_Center", BESSEL,
     {"Latitude_Of_Center": -20.0, "Longitude_Of_Center": 30.0, "Azimuth": 75.0,
      "Scale_Factor": 1.0},
     "+proj=omerc +lat_0=-20 +lonc=30 +alpha=75",
     grid((0.0, 15.0, 30.0, 45.0, 60.0), (-50.0, -35.0, -20.0, -5.0, 10.0))),
    # proj offsets the two-point form to its centre whatever no_uoff says,
    # so the two-point rows are compared at their centre only.
    ("hotine-two-point-center-wgs84", "Hotine_Oblique_Mercator_Two_Point_Center", WGS84,
     {"Latitude_Of_1st_Point": 40.0, "Longitude_Of_1st_Point": -100.0,
      "Latitude_Of_2nd_Point": 50.0, "Longitude_Of_2nd_Point": -80.0,
      "Latitude_Of_Center": 45.0, "Scale_Factor": 0.9996},
     "+proj=omerc +lat_1=40 +lon_1=-100 +lat_2=50 +lon_2=-80 +lat_0=45 +k_0=0.9996",
     grid((-120.0, -100.0, -90.0, -80.0, -60.0), (25.0, 40.0, 45.0, 50.0, 65.0))),
    ("hotine-two-point-center", "Hotine_Oblique_Mercator_Two_Point_Center", INTERNATIONAL,
     {"Latitude_Of_1st_Point": -10.0, "Longitude_Of_1st_Point": 170.0,
      "Latitude_Of_2nd_Point": 10.0, "Longitude_Of_2nd_Point": -170.0,
      "Latitude_Of_Center": 0.0, "Scale_Factor": 1.0},
     "+proj=omerc +lat_1=-10 +lon_1=170 +lat_2=10 +lon_2=-170 +lat_0=0",
     grid((150.0, 170.0, 180.0, -170.0, -150.0), (-25.0, -10.0, 0.0, 10.0, 25.0))),
    ("hotine-sphere", "Hotine_Oblique_Mercator_Azimuth_Center", SPHERE,
     {"Latitude_Of_Center": 30.0, "Longitude_Of_Center": 0.0, "Azimuth": 45.0,
      "Scale_Factor": 1.0},
     "+proj=omerc +lat_0=30 +lonc=0 +alpha=45",
     grid((-40.0, -20.0, 0.0, 20.0, 40.0), (0.0, 15.0, 30.0, 45.0, 60.0))),
    # Snyder, chapter 18: the ellipsoidal example.
    ("polyconic-snyder", "Polyconic", CLARKE1866,
     {"Central_Meridian": -96.0, "Latitude_Of_Origin": 30.0},
     "+proj=poly +lon_0=-96 +lat_0=30", [(-75.0, 40.0)]),
    ("polyconic-wgs84", "Polyconic", WGS84,
     {"Central_Meridian": 20.0, "Latitude_Of_Origin": -10.0},
     "+proj=poly +lon_0=20 +lat_0=-10",
     grid((-40.0, 0.0, 19.0, 20.0, 45.0, 80.0), (-80.0, -45.0, -10.0, 0.0, 0.5, 30.0, 60.0, 85.0))),
    ("polyconic-sphere", "Polyconic", SPHERE,
     {"Central_Meridian": -100.0, "Latitude_Of_Origin": 40.0},
     "+proj=poly +lon_0=-100 +lat_0=40",
     grid((-179.5, -160.0, -100.0, -60.0, 0.0), (-85.0, -40.0, 0.0, 40.0, 85.0))),
    ("bonne-wgs84", "Bonne", WGS84,
     {"Central_Meridian": 10.0, "Standard_Parallel_1": 45.0},
     "+proj=bonne +lon_0=10 +lat_1=45",
     grid((-170.0, -60.0, 0.0, 10.0, 45.0, 179.5), (-89.0, -45.0, 0.0, 45.0, 70.0, 89.0))),
    ("bonne-south", "Bonne", INTERNATIONAL,
     {"Central_Meridian": -60.0, "Standard_Parallel_1": -30.0},
     "+proj=bonne +lon_0=-60 +lat_1=-30",
     grid((-170.0, -90.0, -60.0, 0.0, 100.0), (-89.0, -30.0, 0.0, 45.0, 89.0))),
    ("bonne-sphere", "Bonne", SPHERE,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": 60.0},
     "+proj=bonne +lat_1=60",
     grid((-179.5, -90.0, 0.0, 30.0, 179.5), (-89.0, -30.0, 0.0, 60.0, 89.0))),
    # Snyder, chapter 20, on the earth's radius: the perspective projections
    # use a as the radius whatever the flattening.
    ("orthographic", "Orthographic", WGS84,
     {"Longitude_Of_Center": -100.0, "Latitude_Of_Center": 40.0},
     "+proj=ortho +lon_0=-100 +lat_0=40 +R=6378137",
     grid((-170.0, -140.0, -100.0, -80.0, -40.0), (-10.0, 10.0, 40.0, 60.0, 89.0))),
    ("orthographic-south-pole", "Orthographic", SPHERE,
     {"Longitude_Of_Center": 30.0, "Latitude_Of_Center": -90.0},
     "+proj=ortho +lon_0=30 +lat_0=-90",
     grid((-179.5, -45.0, 0.0, 30.0, 120.0), (-90.0, -60.0, -20.0, -1.0))),
    ("gnomonic", "Gnomonic", WGS84,
     {"Longitude_Of_Center": 20.0, "Latitude_Of_Center": -35.0},
     "+proj=gnom +lon_0=20 +lat_0=-35 +R=6378137",
     grid((-20.0, 0.0, 20.0, 45.0, 60.0), (-85.0, -60.0, -35.0, -10.0, 10.0))),
    ("gnomonic-north-pole", "Gnomonic", SPHERE,
     {"Longitude_Of_Center": 0.0, "Latitude_Of_Center": 90.0},
     "+proj=gnom +lat_0=90",
     grid((-179.5, -90.0, 0.0, 45.0, 180.0), (10.0, 45.0, 80.0, 90.0))),
    ("vertical-perspective-sphere", "Vertical_Near_Side_Perspective", SPHERE,
     {"Longitude_Of_Center": 10.0, "Latitude_Of_Center": 50.0, "Height": 35785831.0},
     "+proj=nsper +lon_0=10 +lat_0=50 +h=35785831",
     grid((-40.0, -10.0, 10.0, 30.0, 60.0), (0.0, 20.0, 50.0, 70.0, 89.0))),
    ("azimuthal-equidistant-wgs84", "Azimuthal_Equidistant", WGS84,
     {"Central_Meridian": 10.0, "Latitude_Of_Origin": 50.0},
     "+proj=aeqd +lon_0=10 +lat_0=50",
     grid((-170.0, -100.0, -20.0, 10.0, 11.0, 60.0, 150.0), (-60.0, -20.0, 0.0, 50.0, 51.0, 70.0, 89.0))),
    ("azimuthal-equidistant-equator", "Azimuthal_Equidistant", GRS80,
     {"Central_Meridian": -60.0, "Latitude_Of_Origin": 0.0},
     "+proj=aeqd +lon_0=-60 +lat_0=0",
     grid((-150.0, -90.0, -60.0, 0.0, 60.0), (-80.0, -30.0, 0.0, 30.0, 80.0))),
    ("azimuthal-equidistant-north", "Azimuthal_Equidistant", WGS84,
     {"Central_Meridian": -45.0, "Latitude_Of_Origin": 90.0},
     "+proj=aeqd +lon_0=-45 +lat_0=90",
     grid((-179.5, -45.0, 0.0, 100.0, 180.0), (-80.0, -30.0, 0.0, 45.0, 80.0, 89.5, 90.0))),
    ("azimuthal-equidistant-south", "Azimuthal_Equidistant", BESSEL,
     {"Central_Meridian": 0.0, "Latitude_Of_Origin": -90.0},
     "+proj=aeqd +lat_0=-90",
     grid((-179.5, -90.0, 0.0, 45.0), (-90.0, -80.0, -45.0, 0.0, 60.0))),
    ("azimuthal-equidistant-sphere", "Azimuthal_Equidistant", SPHERE,
     {"Central_Meridian": 100.0, "Latitude_Of_Origin": -30.0},
     "+proj=aeqd +lon_0=100 +lat_0=-30",
     grid((-100.0, 0.0, 80.0, 100.0, 170.0), (-90.0, -30.0, 0.0, 40.0, 80.0))),
    # Distances on the sphere of radius a whatever the flattening; not at the
    # control points, whose y proj leaves up to 0.1 m off the line.
    ("two-point-equidistant", "Two_Point_Equidistant", WGS84,
     {"Latitude_Of_1st_Point": 40.0, "Longitude_Of_1st_Point": -100.0,
      "Latitude_Of_2nd_Point": 50.0, "Longitude_Of_2nd_Point": 10.0},
     "+proj=tpeqd +lat_1=40 +lon_1=-100 +lat_2=50 +lon_2=10 +R=6378137",
     grid((-150.0, -101.0, -60.0, 0.0, 11.0, 60.0), (-60.0, 0.0, 40.0, 50.0, 80.0))),
    # Control points across the antimeridian: proj does not reduce the
    # difference of their longitudes, so it is given the second one unreduced.
    ("two-point-equidistant-sphere", "Two_Point_Equidistant", SPHERE,
     {"Latitude_Of_1st_Point": -30.0, "Longitude_Of_1st_Point": 170.0,
      "Latitude_Of_2nd_Point": 10.0, "Longitude_Of_2nd_Point": -150.0},
     "+proj=tpeqd +lat_1=-30 +lon_1=170 +lat_2=10 +lon_2=210",
     grid((120.0, 171.0, 180.0, -151.0, -100.0), (-60.0, -30.0, 0.0, 10.0, 45.0))),
    # EPSG Guidance Note 7-2, method 9819 (its example is 16d50'59.179"E,
    # 50d12'32.442"N). proj gives the cone's coordinates negated and
    # swapped (east, north), as X_Scale -1 and XY_Plane_Rotation 90 do.
    ("krovak-epsg", "Krovak", BESSEL,
     {"Longitude_Of_Center": 24.833333333333332, "Latitude_Of_Center": 49.5,
      "Azimuth": 30.288139752777778, "Pseudo_Standard_Parallel_1": 78.5,
      "Scale_Factor": 0.9999, "X_Scale": -1.0, "XY_Plane_Rotation": 90.0},
     "+proj=krovak +lon_0=24.833333333333332 +lat_0=49.5 +alpha=30.288139752777778"
     " +lat_ts=78.5 +k=0.9999",
     [(16.849771944444444, 50.209011666666664)]
     + grid((12.0, 14.5, 17.0, 19.0, 23.0), (47.0, 48.5, 50.0, 51.5, 55.0))),
    # The grid's published definition; proj adds its false origin whatever
    # it is given, so the system has it too.
    ("new-zealand-map-grid", "New_Zealand_Map_Grid", INTERNATIONAL,
     {"Central_Meridian": 173.0, "Latitude_Of_Origin": -41.0,
      "False_Easting": 2510000.0, "False_Northing": 6023150.0},
     "+proj=nzmg +lon_0=173 +lat_0=-41",
     [(175.0, -40.0)] + grid((166.0, 169.0, 172.0, 175.0, 178.5), (-47.0, -44.0, -41.0, -38.0, -34.5))),
    # The world projections: Snyder's spherical examples (PP 1395, appendix
    # A: R 1, lambda0 -90) on the sphere of radius a, and world grids. All
    # but Sinusoidal are spherical with radius a whatever the flattening.
    ("sinusoidal-snyder", "Sinusoidal", SPHERE, {"Central_Meridian": -90.0},
     "+proj=sinu +lon_0=-90", [(-75.0, -50.0)]),
    ("sinusoidal-wgs84", "Sinusoidal", WGS84, {"Central_Meridian": 15.0},
     "+proj=sinu +lon_0=15", WORLD),
    ("mollweide", "Mollweide", WGS84, {"Central_Meridian": -90.0},
     "+proj=moll +R=6378137 +lon_0=-90", [(-75.0, -50.0)] + WORLD),
    ("eckert-i", "Eckert_I", SPHERE, {"Central_Meridian": 20.0},
     "+proj=eck1 +lon_0=20", WORLD),
    ("eckert-ii", "Eckert_II", SPHERE, {"Central_Meridian": -20.0},
     "+proj=eck2 +lon_0=-20", WORLD),
    ("eckert-iii", "Eckert_III", WGS84, {"Central_Meridian": 0.0},
     "+proj=eck3 +R=6378137", WORLD),
    ("eckert-iv", "Eckert_IV", WGS84, {"Central_Meridian": -90.0},
     "+proj=eck4 +R=6378137 +lon_0=-90", [(-75.0, -50.0)] + WORLD),
    ("eckert-v", "Eckert_V", SPHERE, {"Central_Meridian": 100.0},
     "+proj=eck5 +lon_0=100", WORLD),
    ("eckert-vi", "Eckert_VI", WGS84, {"Central_Meridian": -90.0},
     "+proj=eck6 +R=6378137 +lon_0=-90", [(-75.0, -50.0)] + WORLD),
    ("quartic-authalic", "Quartic_Authalic", SPHERE, {"Central_Meridian": 10.0},
     "+proj=qua_aut +lon_0=10", WORLD),
    ("flat-polar-quartic", "Flat_Polar_Quartic", WGS84, {"Central_Meridian": -30.0},
     "+proj=mbtfpq +R=6378137 +lon_0=-30", WORLD),
    ("craster-parabolic", "Craster_Parabolic", SPHERE, {"Central_Meridian": 0.0},
     "+proj=crast", WORLD),
    ("loximuthal", "Loximuthal", WGS84,
     {"Central_Meridian": 10.0, "Central_Parallel": 40.0},
     "+proj=loxim +R=6378137 +lon_0=10 +lat_1=40", WORLD),
    ("aitoff", "Aitoff", SPHERE, {"Central_Meridian": 0.0},
     "+proj=aitoff", WORLD),
    ("hammer-aitoff", "Hammer_Aitoff", WGS84, {"Central_Meridian": 45.0},
     "+proj=hammer +R=6378137 +lon_0=45", WORLD),
    ("winkel-i", "Winkel_I", SPHERE,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": 50.467},
     "+proj=wink1 +lat_ts=50.467", WORLD),
    ("winkel-tripel", "Winkel_Tripel", WGS84,
     {"Central_Meridian": 0.0, "Standard_Parallel_1": 50.467},
     "+proj=wintri +R=6378137 +lat_1=50.467", WORLD),
    ("winkel-tripel-shifted", "Winkel_Tripel", SPHERE,
     {"Central_Meridian": -120.0, "Standard_Parallel_1": 30.0},
     "+proj=wintri +lon_0=-120 +lat_1=30", WORLD),
    ("van-der-grinten", "Van_der_Grinten_I", SPHERE, {"Central_Meridian": -90.0},
     "+proj=vandg +lon_0=-90", [(-160.0, 50.0)] + WORLD),
]


def authalic_radius(spheroid):
    """The radius of the sphere of the ellipsoid's area."""
    a, inverse_f = spheroid
    f = 1.0 / float(inverse_f)
    e2 = f * (2.0 - f)
    e = math.sqrt(e2)
    qp = 1.0 + (1.0 - e2) / (2.0 * e) * math.log((1.0 + e) / (1.0 - e))
    return a * math.sqrt(qp / 2.0)


US_FOOT = 1200.0 / 3937.0
FOOT = 0.3048
# The length of a degree of the equator of WGS 84: degrees as projected units.
DEGREE = 6378137.0 * 3.141592653589793 / 180.0

# Aliases, unusual parameters, other units (Linear_Unit: metres per unit of
# the system; false origins in that unit, proj's x_0 and y_0 in metres), and
# points near the limits of each domain: the poles, the antimeridian, the
# edge of a transverse Mercator zone, the horizons of the azimuthal and
# perspective projections, the antipode.
SYSTEMS += [
    ("gall", "Gall", WGS84, {"Central_Meridian": 0.0}, "+proj=gall +R=6378137", WORLD),
    # Robinson interpolates its columns on parabolas, proj on cubics: the two
    # agree at the nodes, every 5 degrees, on the sphere of equal area (its
    # radius exact here, where proj's +R_A is a series).
    ("robinson-nodes", "Robinson", WGS84, {"Central_Meridian": 20.0},
     "+proj=robin +lon_0=20 +R=%r" % authalic_radius(WGS84),
     grid((-160.0, -100.0, 0.0, 20.0, 90.0, 199.5 - 360.0),
          (-90.0, -85.0, -60.0, -30.0, -5.0, 0.0, 5.0, 20.0, 45.0, 70.0, 90.0))),
    ("transverse-mercator-us-feet", "Transverse_Mercator", GRS80,
     {"Central_Meridian": -115.58333333333333, "Latitude_Of_Origin": 34.0,
      "Scale_Factor": 0.9999, "False_Easting": 700000.0 / US_FOOT,
      "False_Northing": 500000.0 / US_FOOT, "Linear_Unit": US_FOOT},
     "+proj=tmerc +lon_0=-115.58333333333333 +lat_0=34 +k_0=0.9999 +x_0=700000"
     " +y_0=500000 +units=us-ft",
     grid((-121.0, -118.0, -115.58333333333333, -114.0, -110.0), (30.0, 34.0, 37.5, 42.0))),
    # A southern zone with its false northing, out to and past the zone's
    # edge three degrees from its meridian.
    ("gauss-kruger-south", "Gauss_Kruger", INTERNATIONAL,
     {"Central_Meridian": -45.0, "Scale_Factor": 0.9996, "False_Easting": 500000.0,
      "False_Northing": 10000000.0},
     "+proj=tmerc +lon_0=-45 +k_0=0.9996 +x_0=500000 +y_0=10000000",
     grid((-53.0, -48.0, -48.000001, -45.0, -42.0, -41.999999, -37.0),
          (-80.0, -35.0, -10.0, -0.000001, 0.0, 5.0))),
    ("gauss-kruger-north-pole", "Gauss_Kruger", BESSEL,
     {"Central_Meridian": 12.0, "Latitude_Of_Origin": -20.0, "Scale_Factor": 1.0,
      "False_Easting": -300000.0, "False_Northing": -1000000.0},
     "+proj=tmerc +lon_0=12 +lat_0=-20 +x_0=-300000 +y_0=-1000000",
     grid((-168.0, 9.0, 12.0, 15.0, 192.0 - 360.0), (84.0, 89.0, 89.999, 90.0))),
    # Standard parallels on both sides of the equator, in feet.
    ("lcc-across-equator-feet", "Lambert_Conformal_Conic", CLARKE1866,
     {"Central_Meridian": -60.0, "Standard_Parallel_1": -10.0, "Standard_Parallel_2": 20.0,
      "Latitude_Of_Origin": -5.0, "False_Easting": 1000000.0, "False_Northing": -200000.0,
      "Linear_Unit": FOOT},
     "+proj=lcc +lon_0=-60 +lat_1=-10 +lat_2=20 +lat_0=-5 +x_0=304800 +y_0=-60960"
     " +units=ft",
     grid((-179.5, -100.0, -60.0, -20.0, 100.0), (-80.0, -10.0, 0.0, 20.0, 70.0, 90.0))),
    ("lcc-across-equator-south", "Lambert_Conformal_Conic", BESSEL,
     {"Central_Meridian": 100.0, "Standard_Parallel_1": 10.0, "Standard_Parallel_2": -25.0,
      "Latitude_Of_Origin": 0.0},
     "+proj=lcc +lon_0=100 +lat_1=10 +lat_2=-25 +lat_0=0",
     grid((-80.5, 0.0, 100.0, 150.0), (-90.0, -70.0, -25.0, 0.0, 10.0, 60.0))),
    # Origins at the apex: the south pole of a southern cone.
    ("lcc-south-apex-origin", "Lambert_Conformal_Conic", WGS84,
     {"Central_Meridian": -158.5, "Standard_Parallel_1": -10.0, "Standard_Parallel_2": -10.0,
      "Latitude_Of_Origin": -90.0},
     "+proj=lcc +lon_0=-158.5 +lat_1=-10 +lat_2=-10 +lat_0=-90",
     grid((-179.5, -158.5, -100.0, 0.0, 120.0), (-90.0, -60.0, -10.0, 0.0, 40.0))),
    ("albers-across-equator", "Albers", INTERNATIONAL,
     {"Central_Meridian": 25.0, "Standard_Parallel_1": 30.0, "Standard_Parallel_2": -20.0,
      "Latitude_Of_Origin": 0.0},
     "+proj=aea +lon_0=25 +lat_1=30 +lat_2=-20 +lat_0=0",
     grid((-154.5, -60.0, 0.0, 25.0, 60.0, 204.5 - 360.0), (-89.0, -45.0, -20.0, 0.0, 30.0, 60.0))),
    ("equidistant-conic-across-equator", "Equidistant_Conic", GRS80,
     {"Central_Meridian": 150.0, "Standard_Parallel_1": -40.0, "Standard_Parallel_2": 10.0,
      "Latitude_Of_Origin": -15.0},
     "+proj=eqdc +lon_0=150 +lat_1=-40 +lat_2=10 +lat_0=-15",
     grid((-30.5, 90.0, 150.0, -170.0), (-90.0, -60.0, -15.0, 10.0, 60.0))),
    # Degrees of the equator as projected units, a southern latitude of true
    # scale.
    ("mercator-degrees", "Mercator", WGS84,
     {"Central_Meridian": -170.0, "Standard_Parallel_1": -40.0, "False_Easting": 10.0,
      "False_Northing": -5.0, "Linear_Unit": DEGREE},
     "+proj=merc +lon_0=-170 +lat_ts=-40 +x_0=%r +y_0=%r +to_meter=%r"
     % (10.0 * DEGREE, -5.0 * DEGREE, DEGREE),
     grid((9.5, 179.999, -179.999, -170.0, -100.0), (-89.9, -60.0, 0.0, 85.0, 89.9))),
    # Horizons: the perspective projections up to their edge.
    ("orthographic-horizon", "Orthographic", SPHERE,
     {"Longitude_Of_Center": 40.0, "Latitude_Of_Center": 30.0},
     "+proj=ortho +lon_0=40 +lat_0=30",
     [(40.0, -59.9), (40.0, -59.999), (130.0, 0.0), (129.9, 0.0), (-140.0, 60.1),
      (-50.0, 0.0), (-49.9, 0.0), (40.0, 90.0), (-140.0, 60.0)]),
    ("gnomonic-horizon", "Gnomonic", SPHERE,
     {"Longitude_Of_Center": -100.0, "Latitude_Of_Center": -60.0},
     "+proj=gnom +lon_0=-100 +lat_0=-60",
     [(-100.0, 29.0), (-100.0, 29.9), (-10.5, 0.0), (-100.0, -90.0), (80.0, -30.5),
      (80.0, -30.1), (-20.0, -20.0)]),
    ("vertical-perspective-horizon", "Vertical_Near_Side_Perspective", SPHERE,
     {"Longitude_Of_Center": -75.0, "Latitude_Of_Center": -10.0, "Height": 1000000.0},
     "+proj=nsper +lon_0=-75 +lat_0=-10 +h=1000000",
     [(-75.0, -10.0), (-75.0, 19.0), (-75.0, 19.5), (-75.0, -39.5), (-45.5, -10.0),
      (-104.0, -10.0), (-60.0, 5.0), (-90.0, -25.0)]),
    # Up to the antipode of the centre.
    ("stereographic-far", "Stereographic", GRS80,
     {"Central_Meridian": 10.0, "Latitude_Of_Origin": 45.0, "Scale_Factor": 1.0},
     "+proj=stere +lon_0=10 +lat_0=45",
     [(-170.0, -40.0), (-170.0, -42.0), (-173.0, -45.0), (-167.0, -46.0), (10.0, -89.0),
      (-170.0, 89.0), (100.0, -44.0)]),
    ("laea-far", "Lambert_Azimuthal_Equal_Area", SPHERE,
     {"Central_Meridian": -30.0, "Latitude_Of_Origin": 20.0},
     "+proj=laea +lon_0=-30 +lat_0=20",
     [(150.0, -19.0), (149.0, -20.0), (151.0, -20.5), (-30.0, -89.0),
      (150.0, -70.0)]),
    # Local's tangent plane seen along the centre's normal: the ellipsoidal
    # orthographic projection, out to 85 degrees from the centre.
    ("local-wgs84", "Local", WGS84,
     {"Longitude_Of_Center": 5.0, "Latitude_Of_Center": 45.0},
     "+proj=ortho +lon_0=5 +lat_0=45",
     grid((-40.0, 0.0, 5.0, 5.001, 30.0, 50.0), (-35.0, 0.0, 44.999, 45.0, 60.0, 89.0, 90.0))),
    ("local-south", "Local", BESSEL,
     {"Longitude_Of_Center": -60.0, "Latitude_Of_Center": -35.0},
     "+proj=ortho +lon_0=-60 +lat_0=-35",
     grid((-140.0, -100.0, -60.0, -20.0, 20.0), (-90.0, -60.0, -35.0, 0.0))
     + [(-60.0, 54.9), (-60.0, 30.0), (-80.0, 20.0), (-30.0, 10.0)]),
    ("azimuthal-equidistant-far", "Azimuthal_Equidistant", SPHERE,
     {"Central_Meridian": 60.0, "Latitude_Of_Origin": -40.0},
     "+proj=aeqd +lon_0=60 +lat_0=-40",
     [(-120.0, 39.0), (-120.0, 39.9), (-121.0, 40.0), (-119.0, 40.5), (60.0, 89.0),
      (-120.0, -89.0)]),
]

# The world and normal cylindrical projections again at the poles and the
# antimeridian, and a hair inside them. Not here: Mollweide and Eckert IV,
# whose iterations proj ends short of the pole (by 0.02 m and 10 m at
# 1e-4 degrees from it); Loximuthal's poles, which ours takes at the pole
# substitute, a line of some 500 km; the inverses that the closeness rules
# of their iterations or series leave up to decimetres off at the pole
# itself (Cylindrical Equal Area and Behrmann on the ellipsoid, Polyconic,
# Van der Grinten, the ellipsoidal Albers).
POLES = grid((-180.0, -179.9999, 0.0, 179.9999, 180.0), (-90.0, -89.9999, 0.0, 89.9999, 90.0))
POLE_ROWS = ("sinusoidal-wgs84", "eckert-i", "eckert-ii", "eckert-iii", "eckert-v", "eckert-vi",
             "quartic-authalic", "flat-polar-quartic", "craster-parabolic", "aitoff",
             "hammer-aitoff", "winkel-i", "winkel-tripel", "miller", "plate-carree",
             "equidistant-cylindrical", "gall-stereographic", "cylindrical-equal-area-sphere",
             "bonne-wgs84", "equidistant-conic-wgs84")
SYSTEMS += [(label + "-poles", name, spheroid, parameters, arguments, POLES)
            for label, name, spheroid, parameters, arguments, _ in SYSTEMS if label in POLE_ROWS]
SYSTEMS += [(label + "-near-poles", name, spheroid, parameters, arguments,
             grid((-180.0, -179.9999, 0.0, 179.9999, 180.0), (-89.9999, 0.0, 89.9999)))
            for label, name, spheroid, parameters, arguments, _ in SYSTEMS if label == "loximuthal"]


def spheroid_arguments(spheroid):
    a, inverse_f = spheroid
    return f"+R={a}" if inverse_f == "0" else f"+a={a} +rf={inverse_f}"


print("# Map projections computed by proj (Debian proj-bin 9.1.1), -f %.6f.")
print("# Made by make_projection_reference.py. system LABEL NAME A INVERSE_F")
print("# Name=value...; then the proj command; point LON LAT X Y (degrees, metres).")
for label, name, spheroid, parameters, arguments, points in SYSTEMS:
    a, inverse_f = spheroid
    values = " ".join(f"{k}={v}" for k, v in parameters.items())
    print(f"system {label} {name} {a} {inverse_f} {values}")
    # +R fixes the sphere of the projections that use the semi-major axis
    # as radius whatever the flattening.
    command = ["proj", "-f", "%.6f"] + arguments.split()
    if "+R=" not in arguments:
        command += spheroid_arguments(spheroid).split()
    print("# " + " ".join(command))
    text = "".join(f"{lon} {lat}\n" for lon, lat in points)
    out = subprocess.run(command, input=text, capture_output=True, text=True,
                         check=True).stdout.split("\n")
    for (lon, lat), line in zip(points, out):
        x, y = line.split()[:2]
        print(f"point {lon} {lat} {x} {y}")
