// The two placeable pieces of the sign-off section. Here they are drawn where
// the design puts them; moving them on the page arrives with their receivers.
import type { ComponentChildren } from 'preact';
import type { PaperDimensions, SignatureOffset, StampBox } from '../records/design';

export type { SignatureOffset, StampBox };

interface SignoffGroupProps {
  free: boolean;
  offset: SignatureOffset;
  paperWidthMm: number;
  onChange?: (offset: SignatureOffset) => void;
  children: ComponentChildren;
}

/** The signature block with its attached stamp; a free group sits at its own offset. */
export function SignoffGroup({ free, offset, children }: SignoffGroupProps) {
  if (!free) return <div class="doc-signoff-group">{children}</div>;
  return (
    <div class="doc-signoff-group free" style={{ marginLeft: `${offset.x}mm`, top: `${offset.y}mm` }}>
      {children}
    </div>
  );
}

interface FreeStampProps {
  src: string;
  box: StampBox;
  paperWidthMm: number;
  /** The paper's content box (mm), the room a moved stamp may use. */
  area: PaperDimensions;
  onChange?: (box: StampBox) => void;
}

/** A company stamp placed anywhere against the sign-off section. */
export function FreeStamp({ src, box }: FreeStampProps) {
  return (
    <img
      class="doc-stamp-free"
      src={src}
      alt=""
      style={{ left: `${box.x}mm`, top: `${box.y}mm`, width: `${box.width}mm`, transform: `rotate(${box.rotation}deg)` }}
    />
  );
}
