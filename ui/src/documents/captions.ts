// The page's captions, looked up in English and in Arabic explicitly: a
// printed document speaks its own language whatever the interface speaks.
import { fixedT, type KeysOf } from '../i18n';

export type DocumentCaptionKey = KeysOf<'invoice', 'document'>;
export type StatusCaptionKey = KeysOf<'invoice', 'status'>;
export type ReceiptCaptionKey = KeysOf<'invoice', 'receipt'>;
export type MethodCaptionKey = KeysOf<'invoice', 'methods'>;

/** One caption in both languages. */
export interface Caption {
  en: string;
  ar: string;
}

const documentEn = fixedT('en', 'invoice', 'document');
const documentAr = fixedT('ar', 'invoice', 'document');
const statusEn = fixedT('en', 'invoice', 'status');
const statusAr = fixedT('ar', 'invoice', 'status');
const receiptEn = fixedT('en', 'invoice', 'receipt');
const receiptAr = fixedT('ar', 'invoice', 'receipt');
const methodEn = fixedT('en', 'invoice', 'methods');
const methodAr = fixedT('ar', 'invoice', 'methods');

export function documentCaption(key: DocumentCaptionKey, values?: Record<string, string | number>): Caption {
  return { en: documentEn(key, values), ar: documentAr(key, values) };
}

export function statusCaption(key: StatusCaptionKey): Caption {
  return { en: statusEn(key), ar: statusAr(key) };
}

export function receiptCaption(key: ReceiptCaptionKey): Caption {
  return { en: receiptEn(key), ar: receiptAr(key) };
}

export function methodCaption(key: MethodCaptionKey): Caption {
  return { en: methodEn(key), ar: methodAr(key) };
}
