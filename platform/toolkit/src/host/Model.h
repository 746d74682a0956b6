// The host's model in session: the base every kind of model (part, assembly, drawing) derives
// from. A model's handle (ProMdl) is the address of its Model base; the session owns models and
// hands out handles only for models it holds.
#pragma once

#include <ProMdl.h>

#include <string>
#include <vector>

namespace vexhost {

struct Model {
  Model() = default;
  Model(ProMdlType type, std::wstring name) : type(type), name(std::move(name)) {}
  virtual ~Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  ProMdlType type = PRO_MDL_UNUSED;
  std::wstring name;  // model name without extension or version, as the file names it
  std::string file;   // POSIX path of the file it was read from; empty for a new model
  int version = 0;    // file version suffix (".3"), 0 when none
  int id = 0;         // session id, given by Session::addModel

  // Models this one uses (an assembly's components, a drawing's models); erasing this model
  // with ProMdlEraseAll erases them too, and ProMdlErase refuses a model another one uses.
  virtual std::vector<Model*> uses() const { return {}; }

  ProMdl handle() { return static_cast<void*>(static_cast<Model*>(this)); }
};

// The model type a file name stands for: ".prt" part, ".asm" assembly, ".drw" drawing (any
// case, with or without a version suffix ".N"); PRO_MDL_UNUSED otherwise.
ProMdlType modelTypeFromFileName(const std::string& fileName);

// Splits "plate.prt.3" into the name "plate", the extension "prt" and the version 3.
struct ModelFileName {
  std::string name;
  std::string extension;
  int version = 0;
};
ModelFileName splitModelFileName(const std::string& fileName);

}  // namespace vexhost
