// ProEApp: what the plug-in knows of the host (version and build texts, the remembered current
// model, the current mode) and where the plug-in itself lives. One per process, created on
// first use and destroyed at library unload.
#pragma once

#include <ProToolkit.h>

#include "ProEString.h"

class ProEDocument;

class ProEApp {
 public:
  static ProEApp& getInstance();

  ProEApp(const ProEApp&) = delete;
  ProEApp& operator=(const ProEApp&) = delete;

  // Stores the host's version and build texts; the version number becomes the leading integer
  // of the version text (0 when it does not begin with a digit). Returns that number.
  int setVersion(const ProEString& version, const ProEString& build);
  const ProEString& getVersion() const { return version_; }
  const ProEString& getBuild() const { return build_; }
  // -1 until setVersion.
  int getVersionNumber() const { return versionNumber_; }

  // Writes the host's current model when the host has one, else the remembered model when
  // there is one; otherwise leaves `model` as it was. Does not change the remembered model.
  void getCurrent(ProMdl& model);

  // The document wrapper of the host's current model, which becomes the remembered model; of
  // the remembered model when the host has none; null when there is neither (or the model is
  // of no kind the plug-in wraps). Defined beside the wrappers (CurrentDocument.cpp).
  ProEDocument* getCurrent();

  // Makes `model` the remembered one (headless and batch publishing load their model so).
  void setCurrent(ProMdl model) { current_ = model; }

  // The host's current mode (ProModeCurrentGet), PRO_MODE_NO_MODEL when the host would not tell
  // it; then `told`, when given, is set false. Asked only while a model is current.
  int getCurrentMode(bool* told = nullptr);

  // The folder of the plug-in library, without a trailing separator.
  static ProEString getAddinLocation();

 private:
  ProEApp() = default;
  ~ProEApp() = default;

  ProEString version_;
  ProEString build_;
  ProMdl current_ = nullptr;
  int versionNumber_ = -1;
};
