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
