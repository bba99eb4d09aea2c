// A company stamp placed anywhere against the sign-off section. With a
// receiver it behaves like a picture in a word processor: drag to move, a
// corner to resize, the round handle to rotate (Shift: 15° steps), arrow
// keys to nudge; the box is reported once, when the gesture ends.
import type { JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';
import type { PaperDimensions } from '../../records/design';
import {
  clampStampBox,
  CORNERS,
  keyStep,
  pointerAngle,
  resizeFromCorner,
  type Corner,
  type StampBox,
  type StampLimits,
} from './geometry';
import { measureStamp, pictureAspect } from './measure';
import { arrowDirection, useSelection } from './useSelection';
import './placement.css';

interface FreeStampProps {
  src: string;
  box: StampBox;
  paperWidthMm: number;
  /** The paper's content box (mm), the room the stamp may use. */
  area: PaperDimensions;
  /** Makes the stamp movable; receives the box after each gesture or key. */
  onChange?: (box: StampBox) => void;
}

type Handle = 'body' | 'rotate' | Corner;

interface StampDrag {
  handle: Handle;
  pointerId: number;
  startX: number;
  startY: number;
  start: StampBox;
  pxPerMm: number;
  limits: StampLimits;
  aspect: number;
  centre: { x: number; y: number };
  shown?: StampBox;
}

export function FreeStamp({ src, box, paperWidthMm, area, onChange }: FreeStampProps) {
  const element = useRef<HTMLDivElement>(null);
  const picture = useRef<HTMLImageElement>(null);
  const drag = useRef<StampDrag | null>(null);
  const [pending, setPending] = useState<StampBox | null>(null);
  const { selected, select, deselect } = useSelection(element);
  const editable = onChange !== undefined;

  const begin = (handle: Handle) => (event: JSX.TargetedPointerEvent<HTMLElement>) => {
    if (!onChange || event.button !== 0) return;
    // A handle's press is the handle's alone, not the body's or the group's.
    event.stopPropagation();
    event.preventDefault();
    const stamp = element.current!;
    select();
    const { pxPerMm, limits } = measureStamp(stamp, paperWidthMm, area);
    const rect = stamp.getBoundingClientRect();
    stamp.setPointerCapture(event.pointerId);
    drag.current = {
      handle,
      pointerId: event.pointerId,
      startX: event.clientX,
      startY: event.clientY,
      start: box,
      pxPerMm,
      limits,
      aspect: pictureAspect(picture.current),
      centre: { x: (rect.left + rect.right) / 2, y: (rect.top + rect.bottom) / 2 },
    };
  };

  const move = (event: JSX.TargetedPointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    const { start, handle, limits, aspect } = current;
    const dx = (event.clientX - current.startX) / current.pxPerMm;
    const dy = (event.clientY - current.startY) / current.pxPerMm;
    const next =
      handle === 'body'
        ? { ...start, x: start.x + dx, y: start.y + dy }
        : handle === 'rotate'
          ? { ...start, rotation: pointerAngle(current.centre, { x: event.clientX, y: event.clientY }, event.shiftKey) }
          : resizeFromCorner(start, handle, dx, limits, aspect);
    current.shown = clampStampBox(next, limits, aspect);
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
    const step = keyStep(event.shiftKey);
    const { limits } = measureStamp(event.currentTarget, paperWidthMm, area);
    const moved = { ...box, x: box.x + direction[0] * step, y: box.y + direction[1] * step };
    onChange(clampStampBox(moved, limits, pictureAspect(picture.current)));
  };

  const shown = pending ?? box;
  const classes = ['doc-stamp-free', editable && 'editable', selected && 'selected'].filter(Boolean).join(' ');
  return (
    <div
      ref={element}
      class={classes}
      style={{
        '--stamp-x': `${shown.x}mm`,
        '--stamp-y': `${shown.y}mm`,
        width: `${shown.width}mm`,
        transform: `rotate(${shown.rotation}deg)`,
      }}
      tabIndex={editable ? 0 : undefined}
      onPointerDown={begin('body')}
      onPointerMove={move}
      onPointerUp={release}
      onPointerCancel={release}
      onKeyDown={key}
    >
      <img ref={picture} src={src} alt="" draggable={false} />
      {editable && selected && (
        <>
          {CORNERS.map((corner) => (
            <span key={corner} class={`stamp-handle corner ${corner}`} onPointerDown={begin(corner)} />
          ))}
          <span class="stamp-handle rotate" onPointerDown={begin('rotate')} />
        </>
      )}
    </div>
  );
}
