import { describe, expect, it } from 'vitest';
import type { CompanySummary } from '../../records/companies';
import { newCompanyErrors, shownPrefix, type NewCompanyForm } from './newCompanyForm';

const listed = (id: number, invoicePrefix: string): CompanySummary => ({
  id,
  name: `Company ${id}`,
  nameArabic: '',
  logo: '',
  invoicePrefix,
  invoiceCount: 0,
  customerCount: 0,
  productCount: 0,
});
const companies = [listed(1, 'INV-'), listed(2, 'Bsm-')];
const form = (change: Partial<NewCompanyForm>): NewCompanyForm => ({ name: '', nameArabic: '', typedPrefix: null, ...change });

describe('new company prefix', () => {
  it('follows the English name until the user types one, then stays as typed', () => {
    expect(shownPrefix(form({ name: 'Blue Sky Media' }))).toBe('BSM-');
    expect(shownPrefix(form({ name: 'Blue Sky Media Group Ltd' }))).toBe('BSMG-');
    expect(shownPrefix(form({ name: 'Blue Sky', typedPrefix: 'ZP-' }))).toBe('ZP-');
    expect(shownPrefix(form({ name: 'Blue Sky', typedPrefix: '' }))).toBe('');
  });
});

describe('new company errors', () => {
  it.each<[string, Partial<NewCompanyForm>, ReturnType<typeof newCompanyErrors>]>([
    ['an Arabic name alone is enough', { nameArabic: 'السماء', typedPrefix: 'SK-' }, {}],
    ['blank names are required', { name: '  ', nameArabic: ' ', typedPrefix: 'SK-' }, { name: 'This field is required' }],
    ['a blank prefix is required', { name: 'Sky', typedPrefix: '   ' }, { prefix: 'This field is required' }],
    ['a listed prefix is taken whatever its letter case', { name: 'Blue Sky Media' }, { prefix: 'Another company already uses this invoice prefix.' }],
    ['a listed prefix with spaces around it is taken', { name: 'Sky', typedPrefix: ' inv- ' }, { prefix: 'Another company already uses this invoice prefix.' }],
    ['a new prefix is free', { name: 'Sky', typedPrefix: 'INV2-' }, {}],
  ])('%s', (_, change, expected) => {
    expect(newCompanyErrors(form(change), companies)).toEqual(expected);
  });
});
