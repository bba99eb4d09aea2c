// HarfBuzz's shaping of a text with one of the interface's fonts: what a
// correct shaper draws, to hold the printed glyphs against.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';

const fontFiles = resolve(__dirname, '../../ui/node_modules/@fontsource');
const folder = mkdtempSync(join(tmpdir(), 'tallyvane-fonts-'));

/** The font inside a WOFF 1 file as a plain OpenType file (its tables inflated, in the same order). */
function openTypeOf(woff: Buffer): Buffer {
  const count = woff.readUInt16BE(12);
  const tables = Array.from({ length: count }, (_, i) => {
    const entry = 44 + i * 20;
    const [offset, compressed, length] = [woff.readUInt32BE(entry + 4), woff.readUInt32BE(entry + 8), woff.readUInt32BE(entry + 12)];
    const stored = woff.subarray(offset, offset + compressed);
    return { tag: woff.subarray(entry, entry + 4), checksum: woff.readUInt32BE(entry + 16), data: compressed < length ? inflateSync(stored) : stored };
  });
  const power = 2 ** Math.floor(Math.log2(count));
  const header = Buffer.alloc(12 + 16 * count);
  header.writeUInt32BE(woff.readUInt32BE(4), 0);
  header.writeUInt16BE(count, 4);
  header.writeUInt16BE(power * 16, 6);
  header.writeUInt16BE(Math.log2(power), 8);
  header.writeUInt16BE(count * 16 - power * 16, 10);
  const bodies: Buffer[] = [];
  let offset = header.length;
  tables.forEach((table, i) => {
    table.tag.copy(header, 12 + i * 16);
    header.writeUInt32BE(table.checksum, 12 + i * 16 + 4);
    header.writeUInt32BE(offset, 12 + i * 16 + 8);
    header.writeUInt32BE(table.data.length, 12 + i * 16 + 12);
    const padded = Buffer.alloc(Math.ceil(table.data.length / 4) * 4);
    table.data.copy(padded);
    bodies.push(padded);
    offset += padded.length;
  });
  return Buffer.concat([header, ...bodies]);
}

export interface ShapedGlyph {
  name: string;
  /** Advance in ems. */
  advance: number;
}

/**
 * HarfBuzz's glyphs for `text` in a font of the interface (`family`, the
 * fontsource file name without its extension, such as cairo-arabic-400-normal),
 * with `features` as hb-shape takes them (for example -rlig).
 */
export function harfBuzzShape(family: string, file: string, text: string, features = ''): ShapedGlyph[] {
  const font = join(folder, `${file}.otf`);
  const openType = openTypeOf(readFileSync(join(fontFiles, family, 'files', `${file}.woff`)));
  writeFileSync(font, openType);
  const head = openType.indexOf('head', 12);
  const unitsPerEm = openType.readUInt16BE(openType.readUInt32BE(head + 8) + 18);
  const shaped = execFileSync('hb-shape', ['--output-format=json', '--no-positions', `--features=${features}`, font, text], {
    encoding: 'utf8',
  });
  const advances = execFileSync('hb-shape', ['--output-format=json', `--features=${features}`, font, text], { encoding: 'utf8' });
  const names = (JSON.parse(shaped) as { g: string }[]).map((glyph) => glyph.g);
  return (JSON.parse(advances) as { ax: number }[]).map((glyph, i) => ({ name: names[i], advance: glyph.ax / unitsPerEm }));
}
