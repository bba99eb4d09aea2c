// What a list cell holds, drawn so that each kind of value stays readable whole: a user's text wraps
// between its words and starts at its own edge, an address breaks only after "@" or ".", a phone
// number never breaks inside.
import { Fragment, type ComponentChildren } from 'preact';

/**
 * Text a user typed, in whichever script: a block of its own direction, so an Arabic name starts at
 * the right edge of its cell and "Acme, Inc." keeps its punctuation in the Arabic interface.
 */
export function UserText({ children, strong }: { children: ComponentChildren; strong?: boolean }) {
  return (
    <div class="cell-text" dir="auto">
      {strong ? <strong>{children}</strong> : children}
    </div>
  );
}

/** An e-mail or web address: left to right, breakable after each "@" and "." only. */
export function AddressText({ text }: { text: string }) {
  const parts = text.split(/(?<=[@.])/);
  return (
    <div class="cell-address" dir="ltr">
      {parts.map((part, index) => (
        <Fragment key={index}>
          {index > 0 && <wbr />}
          {part}
        </Fragment>
      ))}
    </div>
  );
}

// Longer than any one phone number: such a text is not one number and may wrap at its spaces.
const longestNumber = 20;

/** Phone numbers, left to right, each whole; a list of them breaks after its commas. */
export function PhoneText({ text }: { text: string }) {
  const numbers = text.split(/(?<=[,;،])\s*/);
  return (
    <div class="cell-phone" dir="ltr">
      {numbers.map((number, index) => (
        <Fragment key={index}>
          {index > 0 && ' '}
          <span class={number.length <= longestNumber ? 'nowrap' : undefined}>{number}</span>
        </Fragment>
      ))}
    </div>
  );
}
