// What the screen benchmarks share: their command line, and the page-side
// helpers they time with (installed before the interface loads).
import { join, resolve } from 'node:path';
import { root } from './servedApp.mjs';

/**
 * `[--smoke] [--runs N] [--invoices N] [build-dir]`: `smoke`, `option(name,
 * fallback)` for a number given after its name, and `build` (the build
 * folder, `build/` of the repository by default).
 */
export function benchArgs(argv = process.argv.slice(2)) {
  const option = (name, fallback) => {
    const at = argv.indexOf(name);
    return at >= 0 ? Number(argv[at + 1]) : fallback;
  };
  const positional = argv.filter((arg, i) => !arg.startsWith('--') && !argv[i - 1]?.startsWith('--'));
  return { smoke: argv.includes('--smoke'), option, build: resolve(positional[0] ?? join(root, 'build')) };
}

/**
 * An init script: records every bridge call's round trip as the page sees it
 * in `window.__calls` ({op, ms}), and gives the timed code
 * `window.__settled(test)` (resolves once `test()` holds after a change of
 * the document) and `window.__drawn()` (resolves after the next frame).
 */
export const pageTimingScript = () => {
  const plain = window.fetch.bind(window);
  window.__calls = [];
  window.fetch = async (input, init) => {
    if (!String(input).endsWith('/bridge')) return plain(input, init);
    const op = JSON.parse(String(init?.body ?? '{}')).op;
    const start = performance.now();
    const response = await plain(input, init);
    await response.clone().arrayBuffer();
    window.__calls.push({ op, ms: performance.now() - start });
    return response;
  };
  window.__settled = (test) =>
    new Promise((done) => {
      if (test()) return done();
      const watch = new MutationObserver(() => test() && (watch.disconnect(), done()));
      watch.observe(document.body, { childList: true, subtree: true, attributes: true });
    });
  window.__drawn = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
};
