import { afterEach, describe, expect, test, vi } from 'vitest';
import { pendingConfirmation } from '../platform/host';
import { toastList } from '../ui/toasts';
import { deleteRow, type RowDeletion } from './deleteRow';

interface Row {
  name: string;
  locked: boolean;
}

afterEach(() => toastList.set([]));

/** Answers every in-page confirmation asked; `asked` collects the questions. */
function answerQuestions(confirmed: boolean) {
  const asked: string[] = [];
  const stop = pendingConfirmation.subscribe((pending) => {
    if (!pending) return;
    asked.push(pending.message);
    pending.answer(confirmed);
  });
  return { asked, stop };
}

const toasts = () => toastList.get().map(({ kind, message }) => [kind, message]);

describe('deleting a row of a list', () => {
  test.each([
    {
      case: 'a row that says it may not go is refused without asking or deleting',
      row: { name: 'Kept', locked: true },
      confirmed: true,
      answer: async () => null,
      asked: [],
      removed: false,
      reread: false,
      toasts: [['error', 'Locked rows stay']],
    },
    {
      case: 'declining the question deletes nothing',
      row: { name: 'Free', locked: false },
      confirmed: false,
      answer: async () => null,
      asked: ['Delete Free?'],
      removed: false,
      reread: false,
      toasts: [],
    },
    {
      case: 'a confirmed delete toasts Deleted',
      row: { name: 'Free', locked: false },
      confirmed: true,
      answer: async () => null,
      asked: ['Delete Free?'],
      removed: true,
      reread: true,
      toasts: [['success', 'Deleted']],
    },
    {
      case: 'a row the core keeps toasts the reason it gives',
      row: { name: 'Named', locked: false },
      confirmed: true,
      answer: async () => 'Still in use',
      asked: ['Delete Named?'],
      removed: true,
      reread: true,
      toasts: [['error', 'Still in use']],
    },
    {
      case: 'a failed delete toasts the failure and the list is still read again',
      row: { name: 'Broken', locked: false },
      confirmed: true,
      answer: () => Promise.reject(new Error('database is locked')),
      asked: ['Delete Broken?'],
      removed: true,
      reread: true,
      toasts: [['error', 'database is locked']],
    },
  ])('$case', async ({ row, confirmed, answer, asked, removed, reread, toasts: expected }) => {
    const remove = vi.fn(answer);
    const deletion: RowDeletion<Row> = {
      question: ({ name }) => `Delete ${name}?`,
      refusal: ({ locked }) => (locked ? 'Locked rows stay' : null),
      remove,
    };
    const questions = answerQuestions(confirmed);
    expect(await deleteRow(deletion, row)).toBe(reread);
    questions.stop();
    expect(questions.asked).toEqual(asked);
    expect(remove.mock.calls).toEqual(removed ? [[row]] : []);
    expect(toasts()).toEqual(expected);
  });
});
