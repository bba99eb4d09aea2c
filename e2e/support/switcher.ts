// The company switcher in the sidebar, as a user works it: the field shows the
// active company's name, the list opens under it.
import type { Locator, Page } from 'playwright-core';

export function switcherField(page: Page): Locator {
  return page.locator('.company-switcher [role="combobox"]');
}

export function switcherOptions(page: Page): Locator {
  return page.locator('.company-switcher [role="listbox"] [role="option"]');
}

/** The names the list offers, in order; the list is closed again afterwards. */
export async function switcherNames(page: Page): Promise<string[]> {
  const field = switcherField(page);
  await field.click();
  await switcherOptions(page).first().waitFor();
  const names = await switcherOptions(page).allTextContents();
  await field.press('Escape');
  return names;
}

/** Chooses a company by its name with the pointer. */
export async function chooseCompany(page: Page, name: string): Promise<void> {
  await switcherField(page).click();
  await switcherOptions(page).getByText(name, { exact: true }).click();
}
