/**
 * An invoice prefix from a company name: the upper-cased first letters of up
 * to four words that start with an ASCII letter, then a hyphen; "CO-" when no
 * word qualifies. Words are separated by white space, hyphens, underscores
 * and full stops. "Acme Trading Co." gives "ATC-".
 */
export function suggestPrefix(name: string): string {
  const initials = name
    .split(/[\s\-_.]+/)
    .filter((word) => /^[A-Za-z]/.test(word))
    .map((word) => word[0].toUpperCase())
    .join('')
    .slice(0, 4);
  return `${initials || 'CO'}-`;
}
