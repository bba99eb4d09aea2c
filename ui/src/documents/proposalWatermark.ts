// The status watermark of a printed proposal: its status in both languages,
// in the status's ink. A sent proposal carries none.
import { fixedT } from '../i18n';
import type { ShownProposalStatus } from '../records/proposals';
import type { StatusWatermark } from './DocumentPage';

const INK: Partial<Record<ShownProposalStatus, string>> = {
  draft: '#64748b',
  accepted: '#15803d',
  rejected: '#b91c1c',
  expired: '#b45309',
  converted: '#1d4ed8',
};

const english = fixedT('en', 'proposal', 'status');
const arabic = fixedT('ar', 'proposal', 'status');

/** The watermark for the effective status; null (no status watermark) for a status without ink. */
export function proposalWatermark(status: ShownProposalStatus): StatusWatermark | null {
  const color = INK[status];
  return color ? { en: english(status), ar: arabic(status), color } : null;
}
