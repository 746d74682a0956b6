{
  "type": "assembly",
  "units": {"length": "mm", "mass": "kg", "system": "millimeter Kilogram Sec (mmKs)"},
  "components": [
    {"id": 11, "name": "BRACKET_A", "file": "bracket.prt", "group": "BRACKET_PAIR"},
    {"id": 12, "name": "BRACKET_B", "file": "bracket.prt", "group": "BRACKET_PAIR",
     "placement": {"origin": [100, 40, 0], "x_direction": [-1, 0, 0], "y_direction": [0, -1, 0]},
     "explode": [30, 0, 0]}
  ]
}
