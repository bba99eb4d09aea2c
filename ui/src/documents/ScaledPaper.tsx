// Fits a page of real paper width into the space the screen gives it: shrunk
// to the available width, never enlarged. Print resets the zoom to 1.
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { paperDimensions, type InvoiceDesign } from '../records/design';

const PX_PER_MM = 96 / 25.4;

/** The zoom that fits a paper `paperWidthMm` wide into `availablePx` CSS px; 1 before measuring. */
export function paperZoom(availablePx: number, paperWidthMm: number): number {
  if (availablePx <= 0) return 1;
  return Math.min(1, availablePx / (paperWidthMm * PX_PER_MM));
}

export function ScaledPaper({ design, children }: { design: InvoiceDesign; children: ComponentChildren }) {
  const frame = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = frame.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => setWidth(entries[0].contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const zoom = paperZoom(width, paperDimensions(design).width);
  return (
    <div class="scaled-paper" ref={frame}>
      <div class="scaled-paper-inner" style={{ zoom: String(zoom) }}>
        {children}
      </div>
    </div>
  );
}
