// The signature block with its attached stamp. With a receiver it can be
// dragged (or moved with the arrow keys) anywhere across the sign-off
// section and up or down within the paper's content box; the offset is
// reported once, when the drag ends.
import type { ComponentChildren, JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { keyStep, moveGroup, type GroupRoom, type SignatureOffset } from './geometry';
import { measureGroup } from './measure';
import { arrowDirection, useSelection } from './useSelection';
import './placement.css';

interface SignoffGroupProps {
  /** Placed by its own offset rather than by the section's alignment. */
  free: boolean;
  offset: SignatureOffset;
  paperWidthMm: number;
  /** Makes the group movable; receives the offset after each drag or key. */
  onChange?: (offset: SignatureOffset) => void;
  children: ComponentChildren;
}

interface GroupDrag {
  pointerId: number;
  startX: number;
  startY: number;
  start: SignatureOffset;
  pxPerMm: number;
  room: GroupRoom;
  /** The offset shown, reported on release. */
  shown?: SignatureOffset;
}

export function SignoffGroup({ free, offset, paperWidthMm, onChange, children }: SignoffGroupProps) {
  const element = useRef<HTMLDivElement>(null);
  const drag = useRef<GroupDrag | null>(null);
  const [pending, setPending] = useState<SignatureOffset | null>(null);
  const { selected, select, deselect } = useSelection(element);
  const editable = onChange !== undefined;

  /** Where a move starts: the design's offset, or, before the group is free, where it stands. */
  const startFrom = (x: number): SignatureOffset => (free ? offset : { x, y: 0 });

  const press = (event: JSX.TargetedPointerEvent<HTMLDivElement>) => {
    // A press on the attached stamp detaches the stamp instead.
    if (!onChange || event.button !== 0 || (event.target as Element).closest('.doc-company-stamp')) return;
    const measured = measureGroup(event.currentTarget, paperWidthMm);
    if (!measured) return;
    event.preventDefault();
    select();
    const start = startFrom(measured.x);
    if (!free) onChange(start);
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { pointerId: event.pointerId, startX: event.clientX, startY: event.clientY, start, ...measured };
  };

  const move = (event: JSX.TargetedPointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    const dx = (event.clientX - current.startX) / current.pxPerMm;
    const dy = (event.clientY - current.startY) / current.pxPerMm;
    current.shown = moveGroup(current.start, dx, dy, current.room);
    setPending(current.shown);
  };

  const release = (event: JSX.TargetedPointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    drag.current = null;
    if (current.shown) onChange?.(current.shown);
    setPending(null);
  };

  const key = (event: JSX.TargetedKeyboardEvent<HTMLDivElement>) => {
    if (!onChange) return;
    if (event.key === 'Escape') return deselect();
    const direction = arrowDirection(event.key);
    if (!direction) return;
    event.preventDefault();
    const measured = measureGroup(event.currentTarget, paperWidthMm);
    if (!measured) return;
    const step = keyStep(event.shiftKey);
    onChange(moveGroup(startFrom(measured.x), direction[0] * step, direction[1] * step, measured.room));
  };

  const shown = pending ?? (free ? offset : null);
  const classes = ['doc-signoff-group', shown && 'free', editable && 'editable', selected && 'selected'].filter(Boolean).join(' ');
  return (
    <div
      ref={element}
      class={classes}
      style={shown ? { '--sig-x': `${shown.x}mm`, '--sig-y': `${shown.y}mm` } : undefined}
      tabIndex={editable ? 0 : undefined}
      onPointerDown={press}
      onPointerMove={move}
      onPointerUp={release}
      onPointerCancel={release}
      onKeyDown={key}
    >
      {children}
    </div>
  );
}
