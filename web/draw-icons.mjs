// Draws the site's icons (192 and 512 px PNG) from the game's own looks: the mint floor with its
// grid lines, the candy wall around it, and a round berry character with its belly in the middle.
// The colours are read from the game data's materials, so the icon follows them.
//   node draw-icons.mjs OUTPUT_FOLDER
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const materials = readFileSync(path.join(here, '../data/assets/Materials.yaml'), 'utf8');

function colour(material, field) {
  const block = materials.split('- kind:').find((b) => new RegExp(`name: ${material}\\b`).test(b));
  const hex = block && block.match(new RegExp(`${field}: "#([0-9A-Fa-f]{6})"`));
  if (!hex) throw new Error(`draw-icons: no ${field} in the material ${material}`);
  return [0, 2, 4].map((i) => parseInt(hex[1].slice(i, i + 2), 16));
}

const floor = colour('FloorMint', '_Color'), line = colour('FloorMint', '_LineColor');
const wall = colour('WallCandy', '_Color'), body = colour('WallBerry', '_Color');
const belly = colour('WallBerry', '_StripeColor');

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (const b of bytes) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function png(size, pixel) {
  const rows = Buffer.alloc(size * (size * 3 + 1));
  for (let y = 0; y < size; ++y) {
    rows[y * (size * 3 + 1)] = 0;
    for (let x = 0; x < size; ++x) {
      const [r, g, b] = pixel((x + 0.5) / size, (y + 0.5) / size);
      rows.set([r, g, b], y * (size * 3 + 1) + 1 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const mix = (a, b, t) => a.map((v, i) => Math.round(v + (b[i] - v) * t));
const smooth = (edge, d, width) => Math.min(Math.max((d - edge) / width + 0.5, 0), 1);

// u, v in 0..1 over the icon; shapes with soft edges a pixel wide.
function icon(size) {
  const px = 1 / size;
  return (u, v) => {
    const gx = Math.abs(((u * 4) % 1) - 0.5), gy = Math.abs(((v * 4) % 1) - 0.5);
    let c = Math.max(gx, gy) > 0.47 ? line : floor;
    const edge = Math.min(u, v, 1 - u, 1 - v);
    c = mix(wall, c, smooth(0.08, edge, px));
    const dx = u - 0.5, dy = v - 0.52, r = Math.hypot(dx, dy);
    c = mix(c, body, 1 - smooth(0.3, r, px));
    c = mix(c, belly, 1 - smooth(0.15, Math.hypot(dx, dy - 0.06), px));
    for (const ex of [-0.1, 0.1]) c = mix(c, [40, 30, 50], 1 - smooth(0.035, Math.hypot(dx - ex, dy + 0.14), px));
    return c;
  };
}

const out = process.argv[2] || '.';
for (const size of [192, 512]) writeFileSync(path.join(out, `icon-${size}.png`), png(size, icon(size)));
