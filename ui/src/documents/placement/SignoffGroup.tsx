// The signature block with its attached stamp. With a receiver it can be
// dragged (or moved with the arrow keys) anywhere across the sign-off
// section and up or down within the paper's content box; the offset is
// reported once, when the drag ends.
import type { ComponentChildren, JSX } from 'preact';
import { useRef } from 'preact/hooks';
import type { InvoiceDesign } from '../../records/design';
import { moveGroup, type GroupRoom, type SignatureOffset } from './geometry';
import { measureGroup } from './measure';
import { nudgeKeys, usePlacementGesture, type Gesture } from './usePlacementGesture';
import { useSelection } from './useSelection';
import './placement.css';

interface SignoffGroupProps {
  /** Placed by its own offset rather than by the section's alignment. */
  free: boolean;
  offset: SignatureOffset;
  /** The design the page is drawn in: its paper gives the room the group may use. */
  design: InvoiceDesign;
  /** Makes the group movable; receives the offset after each drag or key. */
  onChange?: (offset: SignatureOffset) => void;
  children: ComponentChildren;
}

interface GroupDrag extends Gesture<SignatureOffset> {
  start: SignatureOffset;
  room: GroupRoom;
}

export function SignoffGroup({ free, offset, design, onChange, children }: SignoffGroupProps) {
  const element = useRef<HTMLDivElement>(null);
  const { pending, start: follow, handlers } = usePlacementGesture<SignatureOffset, GroupDrag>(onChange, (drag, dx, dy) =>
    moveGroup(drag.start, dx, dy, drag.room),
  );
  const { selected, select, deselect } = useSelection(element);
  const editable = onChange !== undefined;

  /** Where a move starts: the design's offset, or, before the group is free, where it stands. */
  const startFrom = (x: number): SignatureOffset => (free ? offset : { x, y: 0 });

  const press = (event: JSX.TargetedPointerEvent<HTMLDivElement>) => {
    // A press on the attached stamp detaches the stamp instead.
    if (!onChange || event.button !== 0 || (event.target as Element).closest('.doc-company-stamp')) return;
    const measured = measureGroup(event.currentTarget, design);
    if (!measured) return;
    event.preventDefault();
    select();
    const start = startFrom(measured.x);
    if (!free) onChange(start);
    follow(event.currentTarget, event, { start, ...measured });
  };

  const key = nudgeKeys(deselect, (dx, dy, piece) => {
    const measured = measureGroup(piece, design);
    if (measured) onChange?.(moveGroup(startFrom(measured.x), dx, dy, measured.room));
  });

  const shown = pending ?? (free ? offset : null);
  const classes = ['doc-signoff-group', shown && 'free', editable && 'editable', selected && 'selected'].filter(Boolean).join(' ');
  return (
    <>
      {/* Stands before a free group as wide as its offset, and gives way when
          the group would pass the section's far edge: the group is drawn on
          the paper whatever offset it was given. */}
      {shown && <span class="doc-signoff-lead" style={{ flexBasis: `${shown.x}mm` }} />}
      <div
        ref={element}
        class={classes}
        style={shown ? { '--sig-x': `${shown.x}mm`, '--sig-y': `${shown.y}mm` } : undefined}
        tabIndex={editable ? 0 : undefined}
        onPointerDown={press}
        {...handlers}
        onKeyDown={editable ? key : undefined}
      >
        {children}
      </div>
    </>
  );
}
