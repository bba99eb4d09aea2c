import { afterEach, expect, test } from 'vitest';
import { applyLanguage } from '../i18n';
import { errorText } from './errorText';

afterEach(() => applyLanguage('en'));

test.each([
  ['en', new Error('currencyLocked'), 'This invoice has payments, so its currency cannot be changed. To change it, delete the payments first.'],
  ['ar', 'currencyLocked', 'لهذه الفاتورة دفعات مسجَّلة، فلا يمكن تغيير عملتها. لتغييرها احذف الدفعات أولًا.'],
  // Left for the editor to show under the number field.
  ['ar', 'numberInUse', 'numberInUse'],
  ['en', { message: 'Could not write /x: denied' }, 'Could not write /x: denied'],
  ['ar', 42, 'حدث خطأ ما'],
])('in %s, the failure %j reads %j', (language, failure, text) => {
  applyLanguage(language);
  expect(errorText(failure)).toBe(text);
});
