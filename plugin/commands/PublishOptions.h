// The argument record of the exported headless publish (SAVE_VEXTRA): which model data goes into
// the file. Public: J-Link, batch and outside callers fill it. Fields keep their interface order;
// the layout is this platform's natural one (on the 32-bit host it is 100 bytes: password at
// byte 52, stampFile at 96).
#pragma once

// The version every writer puts; records from before 300 lack exportHidden and the stamp
// fields, records from before 200 also exportConfigs and password.
inline constexpr int kRecordVersion = 300;
inline constexpr int kRecordVersionWithConfigs = 200;

// Flags count only when they equal 1. The record is borrowed for one call: the callee keeps no
// pointer into it and frees none of its texts.
struct PublishOptions {
  int version = 0;                  // kRecordVersion from every writer
  int measure = 0;                  // the file allows measuring
  int saveType = 0;                 // a SaveType: 0 viewer file, 1 ".zip", 2 self-viewing ".exe"
  int reserved1 = 0;                // writers put 1; nothing reads it
  int exportSTL = 0;                // STL data
  int reserved2 = 0;                // writers put 1; nothing reads it
  int exportShaded = 0;             // shaded data
  int exportHidden = 0;             // hidden components too
  int useDefaultQuality = 0;        // nonzero: tessellation quality 25; zero: from `quality`
  double quality = 0.0;             // tessellation quality as a fraction, normally 0 to 1
  int exportConfigs = 0;            // every family-table instance and simplified representation
  const char* password = nullptr;   // file password, or null
  int stamp = 0;                    // put the stamp image into the file
  int exportDatums = 0;             // datums
  int datumsWithNode = 0;           // datums under a node of their own
  int exportMass = 0;               // mass properties
  int exportBOM = 0;                // bill of materials
  int bomTopLevelOnly = 0;          // 1: top level only; 0: all parts
  int exportAsPart = 0;             // an assembly is written as one part
  int doNotResize = 0;              // the stamp image is not resized
  int maintainAspectRatio = 0;      // the stamp image keeps its aspect ratio
  int stampAlignment = 0;           // stamp alignment code, passed on
  const char* stampFile = nullptr;  // path of the stamp image, or null
};
