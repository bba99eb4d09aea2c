// The icon set: one stroked path per icon on a 24 × 24 grid, drawn in the
// current text colour. Direction icons mirror themselves in right-to-left.
const paths = {
  dashboard: 'M3 13h8V3H3v10Zm0 8h8v-6H3v6Zm10 0h8V11h-8v10Zm0-18v6h8V3h-8Z',
  proposal: 'M6 2h9l5 5v15H6V2Zm8 1.5V8h4.5M9 14l2 2 4-4',
  invoice: 'M6 2h9l5 5v15H6V2Zm8 1.5V8h4.5M9 12h7M9 16h7M9 8h3',
  customers: 'M16 11a4 4 0 1 0-8 0 4 4 0 0 0 8 0Zm-12 10c0-3.3 3.6-5 8-5s8 1.7 8 5M19 8a3 3 0 0 1 0 6M5 8a3 3 0 0 0 0 6',
  products: 'M21 8 12 3 3 8l9 5 9-5Zm-18 0v8l9 5 9-5V8m-9 5v8',
  reports: 'M4 20V10m6 10V4m6 16v-7m4 7H2',
  settings:
    'M12 15a3 3 0 1 0 0-6 3 3 0 0 0 0 6Zm7.4-3a7.4 7.4 0 0 0-.1-1.3l2-1.6-2-3.4-2.4 1a7.5 7.5 0 0 0-2.2-1.3L14.3 3h-4l-.4 2.6a7.5 7.5 0 0 0-2.2 1.3l-2.4-1-2 3.4 2 1.6a7.4 7.4 0 0 0 0 2.6l-2 1.6 2 3.4 2.4-1a7.5 7.5 0 0 0 2.2 1.3l.4 2.6h4l.4-2.6a7.5 7.5 0 0 0 2.2-1.3l2.4 1 2-3.4-2-1.6c.1-.4.1-.9.1-1.3Z',
  plus: 'M12 5v14M5 12h14',
  search: 'm21 21-4.3-4.3M17 11a6 6 0 1 1-12 0 6 6 0 0 1 12 0Z',
  edit: 'M4 20h4L19 9l-4-4L4 16v4Zm9-13 4 4',
  trash: 'M4 7h16M10 11v6m4-6v6M6 7l1 13h10l1-13M9 7V4h6v3',
  close: 'M6 6l12 12M18 6 6 18',
  print: 'M7 9V3h10v6M7 18H4v-7h16v7h-3M7 14h10v7H7v-7Z',
  back: 'M15 18l-6-6 6-6',
  next: 'M9 18l6-6-6-6',
  chevronDown: 'm6 9 6 6 6-6',
  first: 'M17 18l-6-6 6-6M7 6v12',
  last: 'M7 18l6-6-6-6M17 6v12',
  money: 'M3 6h18v12H3V6Zm9 9a3 3 0 1 0 0-6 3 3 0 0 0 0 6ZM6 9v.01M18 15v.01',
  statement: 'M5 3h14v18H5V3Zm3 5h8M8 12h8M8 16h5',
  clock: 'M12 7v5l3 2m6-2a9 9 0 1 1-18 0 9 9 0 0 1 18 0Z',
  check: 'm5 12 5 5L20 7',
  send: 'M22 2 11 13M22 2l-7 20-4-9-9-4 20-7Z',
  ban: 'M5.6 5.6l12.8 12.8M21 12a9 9 0 1 1-18 0 9 9 0 0 1 18 0Z',
  download: 'M12 3v12m0 0 5-5m-5 5-5-5M4 21h16',
  upload: 'M12 15V3m0 0 5 5m-5-5L7 8M4 21h16',
  pin: 'M12 21s-7-6.2-7-11.5A7 7 0 0 1 19 9.5C19 14.8 12 21 12 21Zm0-9a2.5 2.5 0 1 0 0-5 2.5 2.5 0 0 0 0 5Z',
  phone: 'M5 4h3l2 5-2.5 1.5a11 11 0 0 0 6 6L15 14l5 2v3a2 2 0 0 1-2 2A16 16 0 0 1 3 6a2 2 0 0 1 2-2Z',
  mail: 'M3 6h18v12H3V6Zm0 0 9 7 9-7',
  globe:
    'M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18Zm-9-9h18M12 3c2.5 2.5 3.8 5.5 3.8 9s-1.3 6.5-3.8 9c-2.5-2.5-3.8-5.5-3.8-9S9.5 5.5 12 3Z',
  info: 'M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18Zm0-11v6m0-9h.01',
  alert: 'M12 9v4m0 4h.01M10.3 3.9 2.4 18a2 2 0 0 0 1.7 3h15.8a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0Z',
} as const;

export type IconName = keyof typeof paths;

const flipped: ReadonlySet<IconName> = new Set(['back', 'next', 'first', 'last']);

interface Props {
  name: IconName;
  size?: number;
  class?: string;
}

export function Icon({ name, size = 18, class: extra }: Props) {
  const classes = [flipped.has(name) ? 'icon-flip' : '', extra ?? ''].filter(Boolean).join(' ');
  return (
    <svg
      class={classes || undefined}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      stroke-width={1.8}
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d={paths[name]} />
    </svg>
  );
}
