// Interface locations live in the address fragment ("#/invoices/12?page=2"),
// so moving between screens never reloads the page.
import { useObservable, observable } from './observable';

export interface Location {
  path: string;
  query: URLSearchParams;
  /** The fragment as written, without "#". */
  href: string;
}

function normalisePath(path: string): string {
  const withSlash = path.startsWith('/') ? path : `/${path}`;
  return withSlash.length > 1 ? withSlash.replace(/\/+$/, '') || '/' : withSlash;
}

export function parseLocation(fragment: string): Location {
  const raw = fragment.replace(/^#/, '');
  const mark = raw.indexOf('?');
  const path = normalisePath(mark < 0 ? raw : raw.slice(0, mark));
  const query = new URLSearchParams(mark < 0 ? '' : raw.slice(mark + 1));
  const search = query.toString();
  return { path, query, href: search ? `${path}?${search}` : path };
}

const current = observable<Location>(parseLocation(typeof window === 'undefined' ? '' : window.location.hash));

/** Asked before the user leaves the current screen; resolves true to let them go. */
export type LeaveGuard = () => Promise<boolean>;

let leaveGuard: LeaveGuard | null = null;

/**
 * Holds the current screen (a form with unsaved changes) until `guard`
 * agrees to let the user leave by a link, the history or `mayLeave`.
 * Returns the release, which a screen calls when it closes.
 */
export function holdScreen(guard: LeaveGuard): () => void {
  leaveGuard = guard;
  return () => {
    if (leaveGuard === guard) leaveGuard = null;
  };
}

/** True when no screen is held, or its guard lets the user leave. */
export function mayLeave(): Promise<boolean> {
  return leaveGuard ? leaveGuard() : Promise.resolve(true);
}

const urlOf = (href: string) => `${window.location.pathname}${window.location.search}#${href}`;

// Moving through the history fires both popstate and hashchange: one question is enough.
let asking = false;

async function sync(): Promise<void> {
  const next = parseLocation(window.location.hash);
  if (asking || next.href === current.get().href) return;
  if (leaveGuard) {
    asking = true;
    const leave = await mayLeave().finally(() => {
      asking = false;
    });
    if (!leave) {
      // The history has moved already: write the held screen's entry again.
      window.history.pushState(null, '', urlOf(current.get().href));
      return;
    }
  }
  current.set(next);
}

/** A plain click on an in-page link ("#/…") while a screen is held asks before following it. */
async function guardLink(event: MouseEvent): Promise<void> {
  if (!leaveGuard || event.defaultPrevented || event.button !== 0) return;
  if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
  const link = (event.target as Element | null)?.closest?.('a[href^="#"]');
  if (!link) return;
  event.preventDefault();
  if (await mayLeave()) navigate(link.getAttribute('href')!.slice(1));
}

if (typeof window !== 'undefined') {
  window.addEventListener('hashchange', () => void sync());
  window.addEventListener('popstate', () => void sync());
  document.addEventListener('click', (event) => void guardLink(event));
}

export function getLocation(): Location {
  return current.get();
}

/** Goes to `to` (a path with an optional query); `replace` keeps the history length. */
export function navigate(to: string, options: { replace?: boolean } = {}): void {
  const target = parseLocation(to);
  const url = urlOf(target.href);
  if (options.replace) window.history.replaceState(null, '', url);
  else if (target.href !== current.get().href) window.history.pushState(null, '', url);
  current.set(target);
}

/** Replaces the current entry's query with the given parameters (empty values removed). */
export function replaceQuery(changes: Record<string, string | null>): void {
  const { path, query } = current.get();
  const next = new URLSearchParams(query);
  for (const [name, value] of Object.entries(changes)) {
    if (value === null || value === '') next.delete(name);
    else next.set(name, value);
  }
  const search = next.toString();
  navigate(search ? `${path}?${search}` : path, { replace: true });
}

export function useLocation(): Location {
  return useObservable(current);
}

/** Parameters of `pattern` ("/invoices/:id/edit") in `path`, or null when it does not match. */
export function matchPath(pattern: string, path: string): Record<string, string> | null {
  const want = pattern.split('/').filter(Boolean);
  const have = path.split('/').filter(Boolean);
  if (want.length !== have.length) return null;
  const params: Record<string, string> = {};
  for (let i = 0; i < want.length; i++) {
    if (want[i].startsWith(':')) params[want[i].slice(1)] = decodeURIComponent(have[i]);
    else if (want[i] !== have[i]) return null;
  }
  return params;
}

/** True when `path` is `base` or below it; "/" matches only itself. */
export function isWithin(base: string, path: string): boolean {
  if (base === '/') return path === '/';
  return path === base || path.startsWith(`${base}/`);
}
