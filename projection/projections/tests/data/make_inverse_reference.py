#!/usr/bin/env python3
"""Writes inverse_reference.txt: the inverse of every point of
projection_reference.txt, computed by `proj -I` of the Debian package
proj-bin (9.1.1) from the printed x and y with the command that made them,
printed with -f %.12f. Run it next to projection_reference.txt with that
tool on the PATH and keep the output as the fixture:

    python3 make_inverse_reference.py > inverse_reference.txt

Each `system LABEL` line is followed by one `inverse LON LAT` line per point
of that system, in the same order; `*` where proj gives no inverse.
"""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def blocks():
    """(label, proj arguments, [(x, y)]) of each system of the fixture."""
    label, arguments, points = None, None, []
    with open(os.path.join(HERE, "projection_reference.txt")) as f:
        for line in f:
            fields = line.split()
            if fields[:1] == ["system"]:
                if label:
                    yield label, arguments, points
                label, arguments, points = fields[1], None, []
            elif fields[:2] == ["#", "proj"] and label:
                arguments = [v for v in fields[2:] if v.startswith("+")]
            elif fields[:1] == ["point"]:
                points.append((fields[3], fields[4]))
    if label:
        yield label, arguments, points


print("# Inverses of projection_reference.txt's x and y by proj -I (Debian proj-bin")
print("# 9.1.1), -f %.12f. Made by make_inverse_reference.py. system LABEL, then")
print("# inverse LON LAT (degrees) per point in the fixture's order, * for none.")
for label, arguments, points in blocks():
    print(f"system {label}")
    command = ["proj", "-I", "-f", "%.12f"] + arguments
    text = "".join(f"{x} {y}\n" for x, y in points)
    out = subprocess.run(command, input=text, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    for line in out:
        lon, lat = line.split()[:2]
        print(f"inverse {lon} {lat}")
