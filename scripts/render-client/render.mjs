// Renders a viewer file to a PNG as a generic glTF client shows it: serves page.html, three.js
// and the file from a local server on a free port, opens the page in headless Chromium (the
// system's, driven by playwright-core) and takes the picture.
// Usage: node render.mjs MODULES FILE PNG WIDTH HEIGHT FLAT
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [modules, file, png, width, height, flat] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(path.join(modules, 'x.js'))('playwright-core');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.glb': 'model/gltf-binary' };

// Only the page, three.js's files and the model; nothing outside those folders.
function resolve(url) {
  const name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  if (name === '/page.html') return path.join(here, 'page.html');
  if (name === '/model.glb') return path.resolve(file);
  if (name.startsWith('/three/')) {
    const root = path.join(modules, 'three');
    const target = path.resolve(root, '.' + name.slice('/three'.length));
    return target.startsWith(root + path.sep) ? target : null;
  }
  return null;
}

const server = createServer(async (request, response) => {
  const target = resolve(request.url);
  try {
    if (!target) throw new Error('not served');
    const body = await readFile(target);
    response.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const port = server.address().port;

let browser;
try {
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage({ viewport: { width: Number(width), height: Number(height) } });
  const messages = [];
  page.on('console', (m) => messages.push(m.text()));
  page.on('pageerror', (e) => messages.push(String(e)));
  await page.goto(`http://127.0.0.1:${port}/page.html?width=${width}&height=${height}&flat=${flat}`);
  await page.waitForFunction(() => document.title !== '', null, { timeout: 60000 });
  const title = await page.title();
  if (title !== 'rendered') throw new Error(`${file}: ${title}\n${messages.join('\n')}`);
  await page.locator('canvas').screenshot({ path: png });
} catch (error) {
  console.error(`render: ${error.message}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  server.close();
}
