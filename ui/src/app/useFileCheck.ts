// The whole-file check the core runs after an unclean close, followed while
// it runs: the screens work meanwhile, and a damaged file ends the run as a
// failed start does.
import { useEffect, useState } from 'preact/hooks';
import { call } from '../platform/bridge';
import { errorText } from '../platform/errorText';

const ASK_EVERY_MS = 1000;

export interface FileCheck {
  checking: boolean;
  /** The check's finding once it has failed; null otherwise. */
  failure: string | null;
}

export function useFileCheck(active: boolean): FileCheck {
  const [state, setState] = useState<FileCheck>({ checking: false, failure: null });
  useEffect(() => {
    if (!active) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let current = true;
    const ask = () =>
      call<boolean>('databaseChecking').then(
        (checking) => {
          if (!current) return;
          setState({ checking, failure: null });
          if (checking) timer = setTimeout(ask, ASK_EVERY_MS);
        },
        (failure: unknown) => current && setState({ checking: false, failure: errorText(failure) }),
      );
    void ask();
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [active]);
  return state;
}
