// Dictionary lookup with keys typed from the English dictionary, so a key
// that does not exist fails to compile. Keys read "namespace:dotted.path".
// The current language lives here; `applyLanguage` is the one place that
// switches it and sets the document's `lang` and `dir`.
import en from './en.json';
import ar from './ar.json';

type Dictionary = typeof en;
export type Namespace = keyof Dictionary;
type Leaves<T, P extends string = ''> = {
  [K in keyof T & string]: T[K] extends string ? `${P}${K}` : Leaves<T[K], `${P}${K}.`>;
}[keyof T & string];
type Namespaced<D> = { [N in keyof D & string]: `${N}:${Leaves<D[N]>}` }[keyof D & string];

export type TranslationKey = Namespaced<Dictionary>;
/** The dotted keys of one namespace, optionally below a prefix. */
export type KeysOf<N extends Namespace, P extends string = ''> = P extends ''
  ? Leaves<Dictionary[N]>
  : Leaves<Dictionary[N]> extends infer L
    ? L extends `${P}.${infer Rest}`
      ? Rest
      : never
    : never;
export type Values = Record<string, string | number>;

// The Arabic dictionary must have the English shape; a missing key fails here.
const arabic: Dictionary = ar;
const dictionaries: Record<string, Dictionary> = { en, ar: arabic };

export type Language = 'en' | 'ar';

let language = 'en';

/** The interface language as applied (may be a code without a dictionary). */
export function currentLanguage(): string {
  return language;
}

/** True exactly for Arabic. */
export function isRtl(code: string = language): boolean {
  return code === 'ar';
}

/**
 * Switches the dictionaries to `code` and sets the document root's `lang`
 * and `dir`. A code without a dictionary shows English texts, left to right.
 */
export function applyLanguage(code: string): void {
  language = code;
  if (typeof document !== 'undefined') {
    document.documentElement.lang = code;
    document.documentElement.dir = isRtl(code) ? 'rtl' : 'ltr';
  }
}

function lookup(dictionary: Dictionary | undefined, namespace: string, path: string): string | undefined {
  let node: unknown = dictionary?.[namespace as Namespace];
  for (const part of path.split('.')) node = (node as Record<string, unknown> | undefined)?.[part];
  return typeof node === 'string' ? node : undefined;
}

function translate(code: string, namespace: string, path: string, values: Values, key: string): string {
  const text = lookup(dictionaries[code], namespace, path) ?? lookup(en, namespace, path) ?? key;
  return interpolate(text, values);
}

/** The text of `key` in the current language (else English, else the key), placeholders filled. */
export function t(key: TranslationKey, values: Values = {}): string {
  const colon = key.indexOf(':');
  return translate(language, key.slice(0, colon), key.slice(colon + 1), values, key);
}

/**
 * A translator fixed to one language and namespace (and optionally a key
 * prefix), whatever the interface language is; printed documents use it.
 */
export function fixedT<N extends Namespace, P extends string = ''>(
  code: string,
  namespace: N,
  prefix?: P,
): (key: KeysOf<N, P>, values?: Values) => string {
  return (key, values = {}) => {
    const path = prefix ? `${prefix}.${key}` : key;
    return translate(code, namespace, path, values, `${namespace}:${path}`);
  };
}

/** Replaces each {{name}} by its value as plain text; unknown names stay as written. */
export function interpolate(text: string, values: Values): string {
  return text.replace(/\{\{\s*(\w+)\s*\}\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
}

/** Every key of a dictionary as "namespace:path"; for checks and tests. */
export function dictionaryKeys(code: Language): string[] {
  const keys: string[] = [];
  const walk = (node: Record<string, unknown>, path: string) => {
    for (const [name, value] of Object.entries(node)) {
      const next = path.endsWith(':') ? path + name : `${path}.${name}`;
      if (typeof value === 'string') keys.push(next);
      else walk(value as Record<string, unknown>, next);
    }
  };
  for (const [namespace, tree] of Object.entries(dictionaries[code])) walk(tree as Record<string, unknown>, `${namespace}:`);
  return keys;
}
