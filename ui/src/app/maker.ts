// The maker's card on the About page. Every detail is a placeholder on the
// reserved example domains and the 555-01xx fictional telephone range.
import type { TranslationKey } from '../i18n';

export const maker = {
  name: 'ZEPHRANE',
  offices: [
    {
      label: 'about:addressNorthvale',
      lines: ['ZEPHRANE Software Studio', '100 Example Avenue, Suite 4', 'Northvale 00000', 'Exampleland'],
    },
    {
      label: 'about:addressEastport',
      lines: ['ZEPHRANE Eastport Office', '27 Sample Street, Floor 2', 'Eastport 00000', 'Exampleland'],
    },
  ],
  phones: ['+1 (555) 010-0142', '+1 (555) 010-0187'],
  email: 'hello@zephrane.example.com',
  website: 'https://zephrane.example.com/',
} as const satisfies { offices: ReadonlyArray<{ label: TranslationKey; lines: readonly string[] }> } & Record<string, unknown>;

/** "tel:" followed by the number with everything but digits and "+" removed. */
export const telUrl = (phone: string) => `tel:${phone.replace(/[^\d+]/g, '')}`;

/** The address without its scheme and trailing slash. */
export const bareAddress = (url: string) => url.replace(/^https?:\/\//i, '').replace(/\/$/, '');
