import { describe, expect, test } from 'vitest';
import { interpolate, t } from './index';

describe('translations', () => {
  test('look up namespaced dotted keys', () => {
    expect(t('common:messages.loading')).toBe('Loading…');
  });
  test('fill placeholders unescaped and keep unknown ones', () => {
    expect(interpolate('{{name}} <b>& {{ count }}</b> {{missing}}', { name: 'A&B', count: 3 })).toBe(
      'A&B <b>& 3</b> {{missing}}',
    );
  });
});
