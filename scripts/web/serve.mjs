// Serves the browser build: node serve.mjs FOLDER [PORT]. Compresses what the
// browser accepts compressed and never lets it cache without asking, so a
// rebuild shows at the next reload (the service worker keeps the offline copy).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.json': 'application/json',
};
const gzipped = new Map();  // path -> { mtime, bytes }

function send(folder, request, response) {
  const url = new URL(request.url, 'http://localhost');
  const relative = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.resolve(folder, relative);
  if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain' });
    return response.end('not found\n');
  }
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
  let bytes = fs.readFileSync(file);
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    const mtime = fs.statSync(file).mtimeMs;
    let cached = gzipped.get(file);
    if (!cached || cached.mtime !== mtime) gzipped.set(file, cached = { mtime, bytes: zlib.gzipSync(bytes, { level: 9 }) });
    bytes = cached.bytes;
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = bytes.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : bytes);
}

// Starts serving `folder`; resolves to the server once it listens (port 0: any free one).
export function serve(folder, port, quiet = false) {
  folder = path.resolve(folder);
  const server = http.createServer((request, response) => send(folder, request, response));
  return new Promise((resolve) => server.listen(port, () => {
    const actual = server.address().port;
    if (!quiet) {
      console.log(`zombie-arena: open http://localhost:${actual}/`);
      for (const addresses of Object.values(os.networkInterfaces())) {
        for (const a of addresses || []) {
          if (a.family === 'IPv4' && !a.internal) console.log(`  from a phone on the same network: http://${a.address}:${actual}/`);
        }
      }
    }
    resolve(server);
  }));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  serve(process.argv[2] || 'build/web', Number(process.argv[3] || process.env.PORT || 8080));
}
