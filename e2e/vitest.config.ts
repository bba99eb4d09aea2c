import { defineConfig } from 'vitest/config';

// Each file starts its own app and browser; files run one at a time so two
// Chromiums do not fight over the machine's two cores.
export default defineConfig({
  test: {
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**'],
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // The machine is shared and busy: a screen may take seconds to answer.
    expect: { poll: { timeout: 10_000 } },
  },
});
