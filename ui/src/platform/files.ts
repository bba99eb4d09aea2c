// Saving and opening user files, whichever host runs the interface: the
// desktop window asks with its native dialogs and lets the core work on the
// chosen path; the browser host downloads what the core produced and streams
// what the user picked in the page's own file chooser to a file the core reads.
import { chooseOpenPath, chooseSavePath, type FileFilter } from './desktop';
import { isDesktop } from './host';
import { uploadFile } from './transport';

export interface SaveRequest {
  defaultName: string;
  filter: FileFilter;
  /** Desktop: the core writes the file at the chosen path. */
  writeTo(path: string): Promise<void>;
  /** Browser: the file's contents, downloaded under `defaultName`. */
  contents(): Promise<Blob>;
}

/** False when the user cancelled the save dialog; fails with the host's or the core's text. */
export async function saveFile(request: SaveRequest): Promise<boolean> {
  if (isDesktop()) {
    const path = await chooseSavePath({ defaultPath: request.defaultName, filters: [request.filter] });
    if (!path) return false;
    await request.writeTo(path);
    return true;
  }
  const url = URL.createObjectURL(await request.contents());
  try {
    const link = document.createElement('a');
    link.href = url;
    link.download = request.defaultName;
    link.style.display = 'none';
    document.body.append(link);
    link.click();
    link.remove();
  } finally {
    // The download has taken its copy once the click was handled.
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
  return true;
}

/** A file the user picked: a path on the desktop, the file itself in the browser. */
export type PickedFile = { path: string } | { file: File };

/** One file with the filter's extensions, or null when the user cancelled. */
export async function pickFile(filter: FileFilter): Promise<PickedFile | null> {
  if (isDesktop()) {
    const path = await chooseOpenPath({ multiple: false, directory: false, filters: [filter] });
    return path ? { path } : null;
  }
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = filter.extensions.map((extension) => `.${extension}`).join(',');
    input.style.display = 'none';
    const finish = (picked: PickedFile | null) => {
      input.remove();
      resolve(picked);
    };
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      finish(file ? { file } : null);
    });
    input.addEventListener('cancel', () => finish(null));
    document.body.append(input);
    input.click();
  });
}

/** A picked file as a path the core reads: the desktop's own, or the browser host's copy of the file. */
export async function pickedPath(picked: PickedFile): Promise<{ path: string }> {
  return 'path' in picked ? picked : uploadFile(picked.file);
}

/** Decodes base64 into a blob of the given type. */
export function base64Blob(base64: string, type: string): Blob {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type });
}
