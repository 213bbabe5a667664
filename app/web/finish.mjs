// Completes the page after the link: node finish.mjs BUNDLE SOURCE. Draws
// the app icons, writes the manifest and the service worker (named after
// the bundle's contents, so a new build replaces the offline copy) and tells
// the loading bar how many bytes are coming.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [bundle, source] = process.argv.slice(2);
const parts = ['index.js', 'index.wasm', 'index.data'];

// --- The icon: a reticle over a zombie's head on the game's night blue.
function drawIcon(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const samples = 4;
  const shade = (x, y) => {  // x, y in [0, 1], y down; returns [r, g, b]
    let c = [0x1c, 0x2a, 0x44];
    const head = Math.abs(x - 0.5) < 0.2 && y > 0.3 && y < 0.72;
    if (head) c = [0x6c, 0xc0, 0x5a];
    const eye = (Math.abs(x - 0.42) < 0.045 || Math.abs(x - 0.58) < 0.045) && Math.abs(y - 0.46) < 0.04;
    if (eye) c = [0x20, 0x28, 0x18];
    if (head && Math.abs(x - 0.5) < 0.11 && Math.abs(y - 0.62) < 0.025) c = [0x30, 0x50, 0x28];
    const r = Math.hypot(x - 0.5, y - 0.5);
    const ring = Math.abs(r - 0.3) < 0.028;
    const cross = (Math.abs(x - 0.5) < 0.018 && (Math.abs(y - 0.5) > 0.12 && Math.abs(y - 0.5) < 0.38)) ||
                  (Math.abs(y - 0.5) < 0.018 && (Math.abs(x - 0.5) > 0.12 && Math.abs(x - 0.5) < 0.38));
    if (ring || cross) c = [0xf0, 0x44, 0x30];
    return c;
  };
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; ++sy) {
        for (let sx = 0; sx < samples; ++sx) {
          const c = shade((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
          for (let k = 0; k < 3; ++k) sum[k] += c[k];
        }
      }
      const o = (py * size + px) * 4;
      for (let k = 0; k < 3; ++k) rgba[o + k] = Math.round(sum[k] / (samples * samples));
      rgba[o + 3] = 255;
    }
  }
  return png(size, size, rgba);
}

function png(width, height, rgba) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const icons = { 'icon-192.png': 192, 'icon-512.png': 512, 'apple-touch-icon.png': 180 };
for (const [name, size] of Object.entries(icons)) fs.writeFileSync(path.join(bundle, name), drawIcon(size));

fs.copyFileSync(path.join(source, 'manifest.webmanifest'), path.join(bundle, 'manifest.webmanifest'));

// --- What the service worker keeps, under a name that changes with any of it.
const files = ['./', 'index.html', ...parts, 'manifest.webmanifest', ...Object.keys(icons)];
const hash = crypto.createHash('sha256');
for (const f of files.slice(1)) hash.update(fs.readFileSync(path.join(bundle, f)));
const version = hash.digest('hex').slice(0, 12);
const worker = fs.readFileSync(path.join(source, 'sw.js'), 'utf8')
  .replace('__VERSION__', version).replace('__FILES__', JSON.stringify(files));
fs.writeFileSync(path.join(bundle, 'sw.js'), worker);

// --- The loading bar's figures: raw sizes, as the browser counts what arrives.
const sizes = Object.fromEntries(parts.map((p) => [p, fs.statSync(path.join(bundle, p)).size]));
const page = path.join(bundle, 'index.html');
fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('__BUNDLE_SIZES__', JSON.stringify(sizes)));
