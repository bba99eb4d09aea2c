// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { expect, test } from 'vitest';
import { observable, useObservable } from './observable';

test('a value replaced after the draw but before the subscription still redraws', () => {
  const location = observable('/');
  const Shown = () => <p>{useObservable(location)}</p>;
  const host = document.createElement('div');
  // The change lands in the component's first draw, before any effect of it has run.
  const Changer = () => {
    location.set('/customers');
    return null;
  };
  act(() => render(<><Shown /><Changer /></>, host));
  expect(host.textContent).toBe('/customers');
  act(() => location.set('/products'));
  expect(host.textContent).toBe('/products');
  act(() => render(null, host));
});
