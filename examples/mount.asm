{
  "type": "assembly",
  "units": {"length": "mm", "mass": "kg", "system": "millimeter Kilogram Sec (mmKs)"},
  "appearances": {
    "signal": {"color": [0.95, 0.55, 0.1]},
    "cable": {"color": [0.1, 0.1, 0.1], "shininess": 0.2}
  },
  "exploded": true,
  "components": [
    {"id": 101, "name": "BASE", "file": "plate.prt", "explode": [0, 0, -40]},
    {"id": 102, "name": "SHAFT_LEFT", "file": "shaft.prt", "placement": {"origin": [12, 12, 20]},
     "explode": [0, 0, 120]},
    {"id": 103, "name": "SPARE_FLANGE", "file": "flange.prt", "status": "suppressed",
     "placement": {"origin": [50, 30, 20]}},
    {"id": 104, "name": "SHAFT_RIGHT", "file": "shaft.prt", "placement": {"origin": [88, 48, 20]},
     "explode": [0, 0, 120], "appearance": "signal"},
    {"id": 105, "name": "BRACKETS", "file": "bracket_pair.asm",
     "placement": {"origin": [0, 60, 20], "x_direction": [1, 0, 0], "y_direction": [0, 0, 1]},
     "explode": [0, 80, 0]},
    {"id": 106, "name": "DATUM_PART", "file": "datums.prt", "placement": {"origin": [0, -90, 0]}}
  ],
  "features": [
    {"id": 201, "type": "datum_plane", "name": "ASM_MID", "origin": [50, 30, 10], "normal": [1, 0, 0],
     "x_direction": [0, 1, 0], "size": [80, 40]},
    {"id": 202, "type": "curve", "name": "ASM_PATH", "curve": {"line": {"from": [0, 0, 25], "to": [100, 60, 25]}}},
    {"id": 203, "type": "quilt", "name": "COVER",
     "plane": {"origin": [50, 30, 70], "normal": [0, 0, 1], "x_direction": [1, 0, 0], "width": 100, "height": 60}}
  ],
  "layers": [{"name": "HIDDEN_PARTS", "status": "hidden", "items": [106]}],
  "harnesses": [
    {"name": "MOUNT_CABLE", "appearance": "cable", "radius": 2,
     "points": [[12, 12, 60], [50, 30, 80], [88, 48, 60]]}
  ],
  "simplified_reps": [
    {"name": "NO_SHAFTS", "exclude": [102, 104]},
    {"name": "BASE_ONLY", "exclude": [102, 104, 105, 106]}
  ]
}
