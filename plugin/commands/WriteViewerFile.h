// Turning a translated scene into its result: the export parameters, the stamp, and the viewer
// file, a package made by the converter, or the scene handed to the viewer.
#pragma once

#include <vexcore/ExportParams.h>
#include <vexcore/Outcome.h>

#include "ProEString.h"

class ProEDocument;
class VXScene;
struct ProEUnit;
struct PublishOptions;

// Fills the parameters from the settings and the document.
void initExportParams(ProEDocument* document, ExportParams& params);
// Interactive writer: publishes to the viewer (export mode 1) or saves under the settings'
// output name; tells the user the outcome, and returns whether the file was written.
bool write_vmodel(ProEDocument* document, VXScene* scene);
// Non-interactive writer driven by the record; the outcome of the write (1 success).
OUTCOME batch_write_vmodel(ProEDocument* document, VXScene* scene, PublishOptions* options);
// The file a non-interactive write makes of `output`: with save type 0 the tag is appended unless
// the name ends in it already (in any case); ".zip" or ".exe" is appended to a package.
ProEString batchTargetName(const ProEString& output, const ProEString& tag, int saveType);
// The same for the settings' output name and the document's tag; the output name as it is
// without a document.
ProEString batchTargetOf(ProEDocument* document, const PublishOptions& options);
// Adds the settings' image stamp to the scene when its image exists.
void set_stamp(VXScene* scene);
// Writes the scene to a temporary viewer file and has the converter "VexWrap" beside the
// plug-in package it under `target`. 1 only when the converter ended well and wrote the target.
// `fault` (when given) gets why the package was not made, where the reason is the converter's
// and not the scene library's.
OUTCOME save_as_exe(VXScene* scene, const ProEString& target, const ProEString& tag,
                    ExportParams& params, ProEString* fault = nullptr);
// The scene library's unit code of a length unit; -1 for units it has none for.
int get_kw_unittype(const ProEUnit& unit);

// The converter's parameter text: a quote, the temporary file, three quotes, a blank, a quote
// and the target, with no closing quote.
ProEString converterParameters(const ProEString& tempFile, const ProEString& target);
// How long save_as_exe waits for the converter (milliseconds, scaled like Sleep in tests, with a
// floor of about 3 s of real time for the converter's own work); past it the converter is stopped.
inline constexpr unsigned kConverterTimeLimitMs = 180000;
