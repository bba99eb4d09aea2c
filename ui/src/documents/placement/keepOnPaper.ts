// A stamp or a sign-off group placed freely on one paper may lie off
// another: placed at 140 mm on A4 it hangs past the edge of A5, and a
// printed page that overflows is shrunk whole by the browser. These are the
// design fields that bring both back inside the content box of the printed
// page the sign-off falls on, measured on the drawn page.
import { paperDimensions, type InvoiceDesign } from '../../records/design';
import { clampStampBox, roundTenth } from './geometry';
import { measureGroup, measureStamp, pictureAspect } from './measure';
import { printedSignOff } from './printedPage';

/** Differences below this are rounding, not a piece off the paper. */
const TOLERANCE_MM = 0.05;

/**
 * The fields that keep the free pieces on `paper`, or null when they already
 * lie on it. Measured only on a paper laid out at its own width: one squeezed
 * into a narrow column is far longer than printed.
 */
export function fieldsKeepingOnPaper(paper: HTMLElement, design: InvoiceDesign): Partial<InvoiceDesign> | null {
  const paperWidthMm = paperDimensions(design).width;
  if (Math.abs(paper.offsetWidth - (paperWidthMm * 96) / 25.4) > 1) return null;
  const fields: Partial<InvoiceDesign> = {};
  const stamp = design.companyStampPlacement === 'free' ? paper.querySelector<HTMLElement>('.doc-stamp-free') : null;
  const group = design.signOffPosition === 'free' ? paper.querySelector<HTMLElement>('.doc-signoff-group.free') : null;
  if (!stamp && !group) return null;
  // The printed pages are laid out once for both pieces.
  const place = printedSignOff(paper, design);

  if (stamp) {
    const box = { x: design.stampX, y: design.stampY, width: design.stampWidth, rotation: design.stampRotation };
    const kept = clampStampBox(box, measureStamp(stamp, design, place).limits, pictureAspect(stamp.querySelector('img')));
    const off = (a: number, b: number) => Math.abs(a - b) > TOLERANCE_MM;
    if (off(kept.x, box.x) || off(kept.y, box.y) || off(kept.width, box.width)) {
      Object.assign(fields, { stampX: kept.x, stampY: kept.y, stampWidth: kept.width });
    }
  }

  const measured = group ? measureGroup(group, design, place) : null;
  if (measured) {
    const { room } = measured;
    // The page draws the group inside the section's width (its lead gives way); the design follows.
    const x = design.signatureX - measured.x > TOLERANCE_MM ? measured.x : design.signatureX;
    const down = room.down < -TOLERANCE_MM ? room.down : 0;
    const up = room.up + down < -TOLERANCE_MM ? -(room.up + down) : 0;
    const y = roundTenth(design.signatureY + down + up);
    if (x !== design.signatureX || y !== roundTenth(design.signatureY)) Object.assign(fields, { signatureX: x, signatureY: y });
  }
  return Object.keys(fields).length > 0 ? fields : null;
}
