// Fuzz target of the viewer-file reader: any bytes are read or refused with a sentence, and a
// scene that was read can be written again. Protected files are refused at once (no password),
// since deriving a key per input would stall the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "file/ViewerFile.h"
#include "model/SceneModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vexcore::model::Scene scene;
  std::string error;
  if (!vexcore::file::decodeViewerFile(bytes, "", &scene, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::string again;
  // Writing may refuse what was read (a non-finite coordinate), but must not crash.
  vexcore::file::encodeViewerFile(scene, "", &again, &error);
  return 0;
}
