import { defineConfig } from 'vitest/config';

// Two scripts (a small first one, which asks for the settings, and the
// interface it loads), one stylesheet and hashed assets under /assets/, all
// embedded in the executable; nothing is inlined so the logo keeps its own file.
export default defineConfig({
  base: '/',
  esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
  build: {
    target: 'es2022',
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
  },
  server: { port: 1420, strictPort: true },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
  },
});
