// The argument record of the exported headless publish: which model data goes into the file.
// Fields in their interface order; the layout is the natural one of this platform.
#pragma once

struct PublishOptions {
  int version = 0;  // 300 from every writer
  int measure = 0;
  int saveType = 0;  // 0 viewer file, 1 ".zip" package, 2 self-viewing ".exe"
  int reserved1 = 0;
  int exportSTL = 0;
  int reserved2 = 0;
  int exportShaded = 0;
  int exportHidden = 0;
  int useDefaultQuality = 0;  // nonzero: quality 25; zero: from `quality`
  double quality = 0.0;       // a fraction, normally 0 to 1
  int exportConfigs = 0;
  const char* password = nullptr;
  int stamp = 0;
  int exportDatums = 0;
  int datumsWithNode = 0;
  int exportMass = 0;
  int exportBOM = 0;
  int bomTopLevelOnly = 0;
  int exportAsPart = 0;
  int doNotResize = 0;
  int maintainAspectRatio = 0;
  int stampAlignment = 0;
  const char* stampFile = nullptr;
};
