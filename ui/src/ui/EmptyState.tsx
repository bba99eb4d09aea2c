import type { ComponentChildren } from 'preact';
import { Button } from './Button';

interface Props {
  title: ComponentChildren;
  hint?: ComponentChildren;
  actionLabel?: string;
  onAction?(): void;
}

function Illustration() {
  return (
    <svg class="empty-illustration" width="120" viewBox="0 0 160 120" aria-hidden="true">
      <ellipse cx="80" cy="108" rx="52" ry="6" fill="#0f766e" opacity="0.1" />
      <path d="M42 12h56l18 18v76H42V12Z" fill="#fff" stroke="#94a3b8" stroke-width="2" stroke-linejoin="round" />
      <path d="M98 12v18h18" fill="none" stroke="#94a3b8" stroke-width="2" stroke-linejoin="round" />
      <rect x="54" y="40" width="30" height="5" rx="2.5" fill="#14b8a6" />
      <rect x="54" y="54" width="50" height="4" rx="2" fill="#e2e8f0" />
      <rect x="54" y="64" width="50" height="4" rx="2" fill="#e2e8f0" />
      <rect x="54" y="74" width="34" height="4" rx="2" fill="#e2e8f0" />
      <rect x="84" y="86" width="20" height="7" rx="3.5" fill="#14b8a6" opacity="0.6" />
      <circle cx="122" cy="84" r="14" fill="#0f766e" />
      <path d="M122 77v14M115 84h14" stroke="#fff" stroke-width="2.5" stroke-linecap="round" />
    </svg>
  );
}

/** A centred message for an empty list, with an optional add action. */
export function EmptyState({ title, hint, actionLabel, onAction }: Props) {
  return (
    <div class="empty-state">
      <Illustration />
      <div class="empty-title">{title}</div>
      {hint && <div class="empty-hint">{hint}</div>}
      {actionLabel && onAction && (
        <Button variant="primary" icon="plus" onClick={onAction}>
          {actionLabel}
        </Button>
      )}
    </div>
  );
}
