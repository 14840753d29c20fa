"""Prints the entities of a DXF file as an independent reader (ezdxf) sees them, one per line."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        print("LINE", d.layer, d.start.x, d.start.y, d.end.x, d.end.y)
    elif t == "ARC":
        print("ARC", d.layer, d.center.x, d.center.y, d.radius, d.start_angle, d.end_angle)
    elif t == "TEXT":
        print("TEXT", d.layer, d.insert.x, d.insert.y, d.text)
    elif t == "ATTDEF":
        print("ATTDEF", d.layer, d.insert.x, d.insert.y, d.tag)
    else:
        print(t, d.layer)
