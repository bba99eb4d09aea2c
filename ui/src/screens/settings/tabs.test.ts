import { describe, expect, it } from 'vitest';
import { selectedTab, settingsTabs } from './tabs';

describe('settings tab selection', () => {
  it.each([
    ['companies', 'companies'],
    ['backup', 'backup'],
    [null, 'company'],
    ['', 'company'],
    ['Companies', 'company'],
    ['nonsense', 'company'],
  ])('the query value %j selects the %s tab', (query, expected) => {
    expect(selectedTab(query).key).toBe(expected);
  });

  it('offers six tabs in the order of the strip', () => {
    expect(settingsTabs.map((tab) => tab.key)).toEqual(['companies', 'company', 'invoice', 'design', 'language', 'backup']);
  });
});
