// A company stamp placed anywhere against the sign-off section. With a
// receiver it behaves like a picture in a word processor: drag to move, a
// corner to resize, the round handle to rotate (Shift: 15° steps), arrow
// keys to nudge; the box is reported once, when the gesture ends.
import type { JSX } from 'preact';
import { useRef } from 'preact/hooks';
import type { InvoiceDesign } from '../../records/design';
import {
  clampStampBox,
  CORNERS,
  limitsHolding,
  pointerAngle,
  resizeFromCorner,
  type Corner,
  type StampBox,
  type StampLimits,
} from './geometry';
import { centreOf, measureStamp, pictureAspect } from './measure';
import { nudgeKeys, usePlacementGesture, type Gesture } from './usePlacementGesture';
import { useSelection } from './useSelection';
import './placement.css';

interface FreeStampProps {
  src: string;
  box: StampBox;
  /** The design the page is drawn in: its paper gives the room the stamp may use. */
  design: InvoiceDesign;
  /** Makes the stamp movable; receives the box after each gesture or key. */
  onChange?: (box: StampBox) => void;
}

type Handle = 'body' | 'rotate' | Corner;

interface StampDrag extends Gesture<StampBox> {
  handle: Handle;
  start: StampBox;
  limits: StampLimits;
  aspect: number;
  centre: { x: number; y: number };
}

/** The box a gesture on `handle` gives after the pointer moved (dx, dy) mm. */
function followStamp({ start, handle, limits, aspect, centre }: StampDrag, dx: number, dy: number, event: PointerEvent): StampBox {
  const next =
    handle === 'body'
      ? { ...start, x: start.x + dx, y: start.y + dy }
      : handle === 'rotate'
        ? { ...start, rotation: pointerAngle(centre, { x: event.clientX, y: event.clientY }, event.shiftKey) }
        : resizeFromCorner(start, handle, dx, limits, aspect);
  return clampStampBox(next, limits, aspect);
}

export function FreeStamp({ src, box, design, onChange }: FreeStampProps) {
  const element = useRef<HTMLDivElement>(null);
  const picture = useRef<HTMLImageElement>(null);
  const { pending, start: follow, handlers } = usePlacementGesture<StampBox, StampDrag>(onChange, followStamp);
  const { selected, select, deselect } = useSelection(element);
  const editable = onChange !== undefined;

  const begin = (handle: Handle) => (event: JSX.TargetedPointerEvent<HTMLElement>) => {
    if (!onChange || event.button !== 0) return;
    // A handle's press is the handle's alone, not the body's or the group's.
    event.stopPropagation();
    event.preventDefault();
    const stamp = element.current!;
    select();
    const { pxPerMm, limits } = measureStamp(stamp, design);
    const aspect = pictureAspect(picture.current);
    follow(stamp, event, {
      handle,
      start: box,
      pxPerMm,
      limits: limitsHolding(limits, box, aspect),
      aspect,
      centre: centreOf(stamp),
    });
  };

  const key = nudgeKeys(deselect, (dx, dy, piece) => {
    const { limits } = measureStamp(piece, design);
    const aspect = pictureAspect(picture.current);
    onChange?.(clampStampBox({ ...box, x: box.x + dx, y: box.y + dy }, limitsHolding(limits, box, aspect), aspect));
  });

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
      {...handlers}
      onKeyDown={editable ? key : undefined}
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
