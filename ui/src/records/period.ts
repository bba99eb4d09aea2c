// The periods a statement or an export covers, and the quick choices that name them.
import { todayDate } from './money';

/** Calendar dates "YYYY-MM-DD", both ends included; null leaves that end open. */
export interface Period {
  from: string | null;
  to: string | null;
}

export const PERIOD_CHOICES = ['thisMonth', 'lastMonth', 'thisYear', 'lastYear', 'allTime'] as const;
export type PeriodChoice = (typeof PERIOD_CHOICES)[number];

const pad = (value: number) => String(value).padStart(2, '0');
const lastDayOf = (year: number, month: number) => new Date(Date.UTC(year, month, 0)).getUTCDate();
const monthPeriod = (year: number, month: number): Period => ({
  from: `${year}-${pad(month)}-01`,
  to: `${year}-${pad(month)}-${pad(lastDayOf(year, month))}`,
});

/** The dates of a quick choice on the day `today`. */
export function periodOf(choice: PeriodChoice, today: string = todayDate()): Period {
  const year = Number(today.slice(0, 4));
  const month = Number(today.slice(5, 7));
  switch (choice) {
    case 'thisMonth':
      return monthPeriod(year, month);
    case 'lastMonth':
      return month === 1 ? monthPeriod(year - 1, 12) : monthPeriod(year, month - 1);
    case 'thisYear':
      return { from: `${year}-01-01`, to: `${year}-12-31` };
    case 'lastYear':
      return { from: `${year - 1}-01-01`, to: `${year - 1}-12-31` };
    case 'allTime':
      return { from: null, to: null };
  }
}

/** The quick choice whose dates these are on `today`, or null for dates chosen by hand. */
export function choiceOf(period: Period, today: string = todayDate()): PeriodChoice | null {
  return PERIOD_CHOICES.find((choice) => {
    const dates = periodOf(choice, today);
    return dates.from === period.from && dates.to === period.to;
  }) ?? null;
}

/** True when the period ends before it starts. */
export function isBackwards(period: Period): boolean {
  return period.from !== null && period.to !== null && period.from > period.to;
}
