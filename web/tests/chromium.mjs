// What the browser tests share: Debian's Chromium, found on this machine, with the options that
// give it WebGL 2 in software, and a folder served on a loopback port.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

// Chromium from CHROMIUM or the PATH; empty when there is none.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}
export const executablePath = findChromium();
// The reason to skip, said once, or false.
export const skip = executablePath ? false : 'no Chromium on this machine (install Debian\'s chromium): browser tests skipped';

export const browserArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                            '--disable-component-update', '--disable-sync', '--no-first-run'];

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };

// Serves the folder; resolves to the server and the list of paths asked for.
export function serve(folder) {
  const requests = [];
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    const file = path.join(folder, path.normalize(name));
    requests.push(name);
    if (!file.startsWith(folder) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, requests })));
}
