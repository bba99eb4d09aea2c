// @vitest-environment jsdom
import { expect, test } from 'vitest';
import { applyTheme, type Theme } from './applyTheme';

test('the theme is set on the document root, and anything but dark is light', () => {
  applyTheme('dark');
  expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
  applyTheme('light');
  expect(document.documentElement.dataset.theme).toBe('light');
  applyTheme('"><script>' as Theme);
  expect(document.documentElement.dataset.theme).toBe('light');
});
