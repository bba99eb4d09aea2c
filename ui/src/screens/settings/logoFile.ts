/** The picture types the logo chooser offers. */
export const logoTypes = 'image/png,image/jpeg,image/svg+xml,image/webp';
/** The largest logo file accepted: 1 MiB. */
export const largestLogoBytes = 1048576;

/**
 * The file whole as a data URL, unscaled, or null when it is larger than
 * 1 MiB. Rejects when the file cannot be read.
 */
export function readLogoFile(file: Blob): Promise<string | null> {
  if (file.size > largestLogoBytes) return Promise.resolve(null);
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error('unreadable'));
    reader.readAsDataURL(file);
  });
}
