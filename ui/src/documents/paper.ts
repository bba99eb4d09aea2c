import { contentArea, FONT_SIZE_PX, type InvoiceDesign } from '../records/design';

/**
 * Style values as one declaration text. Written as text so that custom
 * properties and dashed names reach the element exactly as given.
 */
export function styleText(values: Record<string, string | number | undefined | null>): string {
  return Object.entries(values)
    .filter(([, value]) => value !== undefined && value !== null && value !== '')
    .map(([name, value]) => `${name}: ${value}`)
    .join('; ');
}

/**
 * Below this width, in the paper's own text size, an items table leaves its
 * description too narrow for ordinary words beside four columns of figures
 * (a roll, A5 with wide margins and large text): the items are listed instead.
 */
const LIST_ITEMS_BELOW_EM = 31;

/** True when the design's paper lists its items rather than tables them. */
export function listsItems(design: InvoiceDesign): boolean {
  const widthPx = (contentArea(design).width * 96) / 25.4;
  return widthPx / (FONT_SIZE_PX[design.fontSize] ?? FONT_SIZE_PX.medium) < LIST_ITEMS_BELOW_EM;
}
