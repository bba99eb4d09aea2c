// The design editor's changes to its working copy that are more than one
// field: placing the stamp and the sign-off group, and whether anything
// differs from the stored design.
import {
  DEFAULT_DESIGN,
  defaultSignatureOffset,
  defaultStampBox,
  type CompanyStampPlacement,
  type InvoiceDesign,
  type SignatureOffset,
  type SignOffPosition,
  type StampBox,
} from '../../records/design';
import type { DocumentLanguage } from '../../records/money';

/** The stamp placed freely with this box. */
export function withStampBox(design: InvoiceDesign, box: StampBox): InvoiceDesign {
  return {
    ...design,
    companyStampPlacement: 'free',
    stampX: box.x,
    stampY: box.y,
    stampWidth: box.width,
    stampRotation: box.rotation,
  };
}

/** The sign-off group placed freely at this offset. */
export function withSignatureOffset(design: InvoiceDesign, offset: SignatureOffset): InvoiceDesign {
  return { ...design, signOffPosition: 'free', signatureX: offset.x, signatureY: offset.y };
}

/** Choosing "free" starts from the default box; going back beside the signature keeps the box for later. */
export function withStampPlacement(design: InvoiceDesign, placement: CompanyStampPlacement): InvoiceDesign {
  return placement === 'free' ? withStampBox(design, defaultStampBox(design)) : { ...design, companyStampPlacement: placement };
}

/**
 * Choosing "free" keeps the group where it appeared: on a right-to-left
 * preview the start side is the right, so start and end swap.
 */
export function withSignOffPosition(design: InvoiceDesign, position: SignOffPosition, preview: DocumentLanguage): InvoiceDesign {
  if (position !== 'free') return { ...design, signOffPosition: position };
  const shown = design.signOffPosition;
  const seen = preview === 'ar' && shown === 'start' ? 'end' : preview === 'ar' && shown === 'end' ? 'start' : shown;
  return withSignatureOffset(design, defaultSignatureOffset(design, seen));
}

const FIELDS = Object.keys(DEFAULT_DESIGN) as Array<keyof InvoiceDesign>;

/** True when the two designs differ in any field. */
export function designChanged(working: InvoiceDesign, stored: InvoiceDesign): boolean {
  return FIELDS.some((field) => working[field] !== stored[field]);
}
