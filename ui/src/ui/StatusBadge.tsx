import { t, type TranslationKey } from '../i18n';

export type DocumentKind = 'invoice' | 'proposal';

/** A status pill; the invoice and proposal dictionaries each name their own statuses. */
export function StatusBadge({ status, kind = 'invoice' }: { status: string; kind?: DocumentKind }) {
  return <span class={`badge badge-${status}`}>{t(`${kind}:status.${status}` as TranslationKey)}</span>;
}
