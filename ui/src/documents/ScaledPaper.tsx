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

interface ScaledPaperProps {
  design: InvoiceDesign;
  /** Told the zoom each time the page has been fitted to a measured width. */
  onFit?: (zoom: number) => void;
  children: ComponentChildren;
}

export function ScaledPaper({ design, onFit, children }: ScaledPaperProps) {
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
  useLayoutEffect(() => {
    if (width > 0) onFit?.(zoom);
  }, [width > 0, zoom]);
  return (
    <div class="scaled-paper" ref={frame}>
      <div class="scaled-paper-inner" style={{ zoom: String(zoom) }}>
        {children}
      </div>
    </div>
  );
}
