// Fuzz target of the host's model-file loader: any bytes load a part or are refused with the
// place and the fault, and so is every family-table instance and simplified representation of
// a part that loads. STEP files the input names are looked up beside model_file/files/fuzz.prt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ModelFile.h"

namespace {

// A refusal names the file and says why.
void checkRefusal(const vexhost::LoadError& error, const std::string& path) {
  if (error.file != path || error.fault.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = VEX_FUZZ_MODEL_FOLDER "/fuzz.prt";
  const std::string text(reinterpret_cast<const char*>(data), size);
  vexhost::LoadError error;
  auto part = vexhost::loadPartText(text, path, &error);
  if (!part) {
    checkRefusal(error, path);
    return 0;
  }
  for (const auto& instance : part->instances) {
    auto built = vexhost::buildFamilyInstance(*part, instance.name, &error);
    if (!built) checkRefusal(error, path);
  }
  for (const auto& rep : part->simpreps) {
    auto built = vexhost::buildRepresentation(*part, rep.id, &error);
    if (!built) checkRefusal(error, path);
  }
  return 0;
}
