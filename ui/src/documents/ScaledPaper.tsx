// Fits a page of real paper width into the space the screen gives it: shrunk
// to the available width, never enlarged. Shrunk by a transform, not by CSS
// `zoom`: WebKit keeps zoomed text at its minimum font size (9 px), which set
// the screen's lines longer than the paper's, and reports rectangles inside a
// zoom unzoomed. Under a transform the page is laid out exactly as printed and
// every engine reports it as drawn, in the pointer's own pixels. The box
// around it takes the size the page is drawn at.
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { paperDimensions, type InvoiceDesign } from '../records/design';

const PX_PER_MM = 96 / 25.4;

/** The scale that fits a paper `paperWidthMm` wide into `availablePx` CSS px; 1 before measuring. */
export function paperScale(availablePx: number, paperWidthMm: number): number {
  if (availablePx <= 0) return 1;
  return Math.min(1, availablePx / (paperWidthMm * PX_PER_MM));
}

interface ScaledPaperProps {
  design: InvoiceDesign;
  /** Told the scale each time the page has been fitted to a measured width. */
  onFit?: (scale: number) => void;
  children: ComponentChildren;
}

export function ScaledPaper({ design, onFit, children }: ScaledPaperProps) {
  const frame = useRef<HTMLDivElement>(null);
  const page = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    if (!frame.current || !page.current || typeof ResizeObserver === 'undefined') return;
    // Layout sizes: the page's height is its own, before the transform.
    const observer = new ResizeObserver((entries) => {
      for (const entry of entries) {
        if (entry.target === frame.current) setWidth(entry.contentRect.width);
        else setHeight(entry.contentRect.height);
      }
    });
    observer.observe(frame.current);
    observer.observe(page.current);
    return () => observer.disconnect();
  }, []);
  const paperWidthMm = paperDimensions(design).width;
  const scale = paperScale(width, paperWidthMm);
  useLayoutEffect(() => {
    if (width > 0) onFit?.(scale);
  }, [width > 0, scale]);
  return (
    <div class="scaled-paper" ref={frame}>
      <div class="scaled-paper-box" style={{ width: `${paperWidthMm * PX_PER_MM * scale}px`, height: `${height * scale}px` }}>
        <div
          class="scaled-paper-inner"
          ref={page}
          style={{ width: `${paperWidthMm}mm`, transform: scale < 1 ? `scale(${scale})` : undefined }}
        >
          {children}
        </div>
      </div>
    </div>
  );
}
