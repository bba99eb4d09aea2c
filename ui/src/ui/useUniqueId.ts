// Element ids unique in the whole document. Preact's useId counts per render
// root, and a dialog is drawn through a Portal, a root of its own: its ids
// would repeat the screen's, and its labels would name the screen's fields.
import { useState } from 'preact/hooks';

let issued = 0;

export function useUniqueId(): string {
  const [id] = useState(() => `uid-${++issued}`);
  return id;
}
