import type { MonthFigures } from '../../records/reports';

export interface MonthBars {
  /** Percentages of the busiest month's largest figure, 0–100. */
  invoiced: number;
  collected: number;
}

/**
 * The two bars of every month, scaled to the largest invoiced or collected
 * amount of the twelve; the scale is at least 1, so a year of zeros (or of
 * amounts below one) never divides by zero and draws bars no longer than their
 * share of 1.
 */
export function monthBars(months: readonly MonthFigures[]): MonthBars[] {
  const scale = Math.max(1, ...months.flatMap((month) => [month.invoiced, month.collected]));
  const share = (amount: number) => Math.min(100, Math.max(0, (amount / scale) * 100));
  return months.map((month) => ({ invoiced: share(month.invoiced), collected: share(month.collected) }));
}
