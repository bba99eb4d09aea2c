// Dictionary lookup with keys typed from the English dictionary, so a key
// that does not exist fails to compile. Keys read "namespace:dotted.path".
import en from './en.json';

type Dictionary = typeof en;
type Leaves<T, P extends string = ''> = {
  [K in keyof T & string]: T[K] extends string ? `${P}${K}` : Leaves<T[K], `${P}${K}.`>;
}[keyof T & string];
type Namespaced<D> = { [N in keyof D & string]: `${N}:${Leaves<D[N]>}` }[keyof D & string];

export type TranslationKey = Namespaced<Dictionary>;

let dictionary: Dictionary = en;

export function setDictionary(next: Dictionary): void {
  dictionary = next;
}

/** The text of `key`, with each {{name}} replaced by its value, unescaped. */
export function t(key: TranslationKey, values: Record<string, string | number> = {}): string {
  const [namespace, path] = key.split(':') as [keyof Dictionary, string];
  let node: unknown = dictionary[namespace];
  for (const part of path.split('.')) node = (node as Record<string, unknown> | undefined)?.[part];
  return interpolate(typeof node === 'string' ? node : key, values);
}

/** Replaces each {{name}} by its value as plain text; unknown names stay as written. */
export function interpolate(text: string, values: Record<string, string | number>): string {
  return text.replace(/\{\{\s*(\w+)\s*\}\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
}
