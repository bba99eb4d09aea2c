import { describe, expect, test } from 'vitest';
import { balanceAfterPayment, receiptNumber, type Payment } from './payments';

const payment = (id: number, amount: number, paymentDate = '2025-03-01'): Payment => ({
  id,
  invoiceId: 1,
  amount,
  paymentDate,
  method: 'cash',
  reference: '',
  notes: '',
  createdAt: '',
});

describe('receipts', () => {
  test.each([
    [7, 'RC-000007'],
    [123456, 'RC-123456'],
    [1234567, 'RC-1234567'],
  ])('payment %d has receipt number %s', (id, number) => {
    expect(receiptNumber(id)).toBe(number);
  });

  // Listed as the invoice lists them: by payment date, then by recording.
  const listed = [payment(9, 40.005, '2025-03-01'), payment(3, 25, '2025-03-02'), payment(5, 35, '2025-03-02')];

  test.each([
    [9, 59.99],
    [3, 34.99],
    [5, -0.01],
  ])('after payment %s of a USD 100.00 invoice, %s is left', (id, left) => {
    expect(balanceAfterPayment(100, listed, id, 'USD')).toBe(left);
  });

  test('a payment not among the listed ones has no balance', () => {
    expect(balanceAfterPayment(100, listed, 4, 'USD')).toBeNull();
  });
});
