// Validates one glTF or GLB file with the Khronos glTF validator and prints its report as JSON.
// The validator is found under $VEXTRA_TOOLS/node_modules (scripts/setup installs it there).
// Exit code: 0 no errors and no warnings, 1 the report has some, 2 the file or validator failed.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const file = process.argv[2];
if (!file) {
  console.error('usage: validate-gltf.mjs FILE');
  process.exit(2);
}
const tools = process.env.VEXTRA_TOOLS || path.join(path.dirname(new URL(import.meta.url).pathname),
                                                   '../../../build/tools');
let validator;
try {
  validator = createRequire(path.join(path.resolve(tools), 'node_modules') + '/')('gltf-validator');
} catch (err) {
  console.error(`cannot load gltf-validator from ${tools}: ${err.message}`);
  process.exit(2);
}
let bytes;
try {
  bytes = new Uint8Array(readFileSync(file));
} catch (err) {
  console.error(`cannot read ${file}: ${err.message}`);
  process.exit(2);
}
try {
  const report = await validator.validateBytes(bytes, {
    uri: path.basename(file),
    maxIssues: 0,
    writeTimestamp: false,
  });
  console.log(JSON.stringify(report, null, 2));
  process.exit(report.issues.numErrors === 0 && report.issues.numWarnings === 0 ? 0 : 1);
} catch (err) {
  console.error(`validation of ${file} failed: ${err}`);
  process.exit(2);
}
