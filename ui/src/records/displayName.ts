/** Anything named in both scripts: a customer, a company, a product. */
export interface Named {
  name?: string | null;
  nameArabic?: string | null;
}

/**
 * The name to show in the interface language: in Arabic the Arabic name,
 * otherwise the English one; either falls back to the other when empty.
 */
export function displayName(record: Named, language: string): string {
  const english = record.name ?? '';
  const arabic = record.nameArabic ?? '';
  if (language === 'ar') return arabic || english;
  return english || arabic;
}
