// The invoice design record and the pure geometry the printed page draws
// from it. Normalisation lives in the core (normalizeDesign, parseStoredDesign);
// a design that came back from the core always holds permitted values.
import { call } from '../platform/bridge';

/** The permitted values of every enumerated field, default first where it matters. */
export const DESIGN_CHOICES = {
  paperSize: ['A4', 'A5', 'Letter', 'receipt80'],
  orientation: ['portrait', 'landscape'],
  fontSize: ['small', 'medium', 'large'],
  margin: ['narrow', 'normal', 'wide'],
  headerLayout: ['split', 'centered', 'letterhead'],
  tableStyle: ['light', 'filled', 'minimal'],
  logoSize: ['small', 'medium', 'large'],
  companyNameFontEn: ['inter', 'montserrat', 'playfair', 'robotoSlab', 'georgia'],
  companyNameFontAr: ['cairo', 'tajawal', 'amiri', 'notoKufi'],
  companyNameSize: ['small', 'medium', 'large', 'xlarge'],
  watermarkType: ['none', 'text', 'status', 'logo', 'image'],
  watermarkSize: ['small', 'medium', 'large'],
  signatureSize: ['small', 'medium', 'large'],
  companyStampSize: ['small', 'medium', 'large'],
  companyStampPlacement: ['signature', 'free'],
  signOffPosition: ['start', 'center', 'end', 'free'],
} as const;

type Choice<K extends keyof typeof DESIGN_CHOICES> = (typeof DESIGN_CHOICES)[K][number];
export type PaperSize = Choice<'paperSize'>;
export type Orientation = Choice<'orientation'>;
export type SizeChoice = Choice<'fontSize'>;
export type MarginChoice = Choice<'margin'>;
export type HeaderLayout = Choice<'headerLayout'>;
export type TableStyle = Choice<'tableStyle'>;
export type CompanyNameFontEn = Choice<'companyNameFontEn'>;
export type CompanyNameFontAr = Choice<'companyNameFontAr'>;
export type CompanyNameSize = Choice<'companyNameSize'>;
export type WatermarkType = Choice<'watermarkType'>;
export type CompanyStampPlacement = Choice<'companyStampPlacement'>;
export type SignOffPosition = Choice<'signOffPosition'>;

/** The 56 settings of a company's printed documents, in their stored order. */
export interface InvoiceDesign {
  accentColor: string;
  paperSize: PaperSize;
  orientation: Orientation;
  fontSize: SizeChoice;
  margin: MarginChoice;
  headerLayout: HeaderLayout;
  tableStyle: TableStyle;
  logoSize: SizeChoice;
  companyNameColor: string;
  companyNameFontEn: CompanyNameFontEn;
  companyNameFontAr: CompanyNameFontAr;
  companyNameSize: CompanyNameSize;
  companyNameBold: boolean;
  title: string;
  titleArabic: string;
  footer: string;
  footerArabic: string;
  showLogo: boolean;
  showCompanyAddress: boolean;
  showCompanyContact: boolean;
  showTaxNumbers: boolean;
  showCustomerContact: boolean;
  showDueDate: boolean;
  showItemNumbers: boolean;
  showNotes: boolean;
  showPayments: boolean;
  /**
   * The total in words under the totals. Off in a design stored before the
   * choice existed; a new company is created with it on.
   */
  showAmountInWords: boolean;
  showStamp: boolean;
  showFooter: boolean;
  watermarkType: WatermarkType;
  watermarkText: string;
  watermarkTextArabic: string;
  /** An inline "data:image/…" URL or empty. */
  watermarkImage: string;
  watermarkColor: string;
  /** Percent, 2..60. */
  watermarkOpacity: number;
  watermarkSize: SizeChoice;
  /** Degrees, -90..90. */
  watermarkRotation: number;
  showSignature: boolean;
  signatureImage: string;
  signatureSize: SizeChoice;
  signatureLabel: string;
  signatureLabelArabic: string;
  signerName: string;
  signerNameArabic: string;
  showCompanyStamp: boolean;
  companyStampImage: string;
  companyStampSize: SizeChoice;
  companyStampPlacement: CompanyStampPlacement;
  /** Free stamp, mm from the left of the sign-off area, 0..500. */
  stampX: number;
  /** Free stamp, mm from the top of the sign-off area (negative = above), -400..400. */
  stampY: number;
  /** Free stamp width in mm, 10..150. */
  stampWidth: number;
  /** Degrees, -180..180. */
  stampRotation: number;
  stampAnchor: 'signoff';
  signOffPosition: SignOffPosition;
  /** Free sign-off group, mm from the left of the sign-off area, 0..500. */
  signatureX: number;
  /** Free sign-off group, mm up (negative) or down from its usual place, -400..400. */
  signatureY: number;
}

/** The default design; the same record as the core's `defaultDesign`. */
export const DEFAULT_DESIGN: Readonly<InvoiceDesign> = Object.freeze({
  accentColor: '#0f766e',
  paperSize: 'A4',
  orientation: 'portrait',
  fontSize: 'medium',
  margin: 'normal',
  headerLayout: 'split',
  tableStyle: 'light',
  logoSize: 'medium',
  companyNameColor: '#17212b',
  companyNameFontEn: 'inter',
  companyNameFontAr: 'cairo',
  companyNameSize: 'medium',
  companyNameBold: true,
  title: '',
  titleArabic: '',
  footer: '',
  footerArabic: '',
  showLogo: true,
  showCompanyAddress: true,
  showCompanyContact: true,
  showTaxNumbers: true,
  showCustomerContact: true,
  showDueDate: true,
  showItemNumbers: true,
  showNotes: true,
  showPayments: true,
  showAmountInWords: false,
  showStamp: true,
  showFooter: true,
  watermarkType: 'none',
  watermarkText: '',
  watermarkTextArabic: '',
  watermarkImage: '',
  watermarkColor: '#64748b',
  watermarkOpacity: 10,
  watermarkSize: 'medium',
  watermarkRotation: -30,
  showSignature: false,
  signatureImage: '',
  signatureSize: 'medium',
  signatureLabel: '',
  signatureLabelArabic: '',
  signerName: '',
  signerNameArabic: '',
  showCompanyStamp: false,
  companyStampImage: '',
  companyStampSize: 'medium',
  companyStampPlacement: 'signature',
  stampX: 130,
  stampY: -10,
  stampWidth: 38,
  stampRotation: -8,
  stampAnchor: 'signoff',
  signOffPosition: 'end',
  signatureX: 0,
  signatureY: 0,
});

// ---- Operations of the core ------------------------------------------------

export const defaultDesign = () => call<InvoiceDesign>('defaultDesign');
/** A complete, valid design from any value: wrong or unknown members fall back field by field. */
export const normalizeDesign = (value: unknown) => call<InvoiceDesign>('normalizeDesign', { value });
/** The design from stored text; empty or unreadable text gives the defaults. */
export const parseStoredDesign = (text: string | null) => call<InvoiceDesign>('parseStoredDesign', { text });

// ---- Lookup tables -----------------------------------------------------------

/** Portrait width × height in mm; receipts have no fixed height. */
const PAPER: Record<PaperSize, { width: number; height: number | null; keyword: string | null }> = {
  A4: { width: 210, height: 297, keyword: 'A4' },
  A5: { width: 148, height: 210, keyword: 'A5' },
  Letter: { width: 215.9, height: 279.4, keyword: 'letter' },
  receipt80: { width: 80, height: null, keyword: null },
};

const MARGIN_MM: Record<MarginChoice, { sheet: number; receipt: number }> = {
  narrow: { sheet: 6, receipt: 2 },
  normal: { sheet: 12, receipt: 4 },
  wide: { sheet: 20, receipt: 6 },
};

export const FONT_SIZE_PX: Record<SizeChoice, number> = { small: 11.5, medium: 13, large: 14.5 };
export const LOGO_HEIGHT_PX: Record<SizeChoice, number> = { small: 44, medium: 72, large: 104 };
export const COMPANY_NAME_SIZE_EM: Record<CompanyNameSize, number> = {
  small: 1.15,
  medium: 1.38,
  large: 1.75,
  xlarge: 2.2,
};

/** Font stacks of a Latin-script company name and tagline. */
export const COMPANY_NAME_FONTS_EN: Record<CompanyNameFontEn, string> = {
  inter: '"Inter", "Cairo", sans-serif',
  montserrat: '"Montserrat", "Inter", sans-serif',
  playfair: '"Playfair Display", Georgia, serif',
  robotoSlab: '"Roboto Slab", Georgia, serif',
  georgia: 'Georgia, "Times New Roman", serif',
};

/** Font stacks of an Arabic-script company name and tagline. */
export const COMPANY_NAME_FONTS_AR: Record<CompanyNameFontAr, string> = {
  cairo: '"Cairo", sans-serif',
  tajawal: '"Tajawal", "Cairo", sans-serif',
  amiri: '"Amiri", "Cairo", serif',
  notoKufi: '"Noto Kufi Arabic", "Cairo", sans-serif',
};

/** The ready-made accent colours of the design editor; the first is the default. */
export const ACCENT_PALETTE = [
  '#0f766e',
  '#1d4ed8',
  '#4338ca',
  '#7e22ce',
  '#be185d',
  '#b91c1c',
  '#c2410c',
  '#a16207',
  '#15803d',
  '#334155',
  '#111827',
] as const;

// ---- Derived geometry (mm) ---------------------------------------------------

type DesignLike = Pick<InvoiceDesign, 'paperSize' | 'orientation' | 'margin'>;

// The table lookups fall back to the defaults, so a design that skipped
// normalisation (an editor's unsaved record) still draws.
const paperOf = (d: DesignLike) => PAPER[d.paperSize] ?? PAPER.A4;
const marginOf = (d: DesignLike) => MARGIN_MM[d.margin] ?? MARGIN_MM.normal;

export function isReceiptPaper(design: Pick<InvoiceDesign, 'paperSize'>): boolean {
  return design.paperSize === 'receipt80';
}

export interface PaperDimensions {
  width: number;
  /** null for receipts, which have no fixed height. */
  height: number | null;
}

/** Width and height; landscape swaps them except on a receipt. */
export function paperDimensions(design: DesignLike): PaperDimensions {
  const { width, height } = paperOf(design);
  if (design.orientation === 'landscape' && height !== null) return { width: height, height: width };
  return { width, height };
}

export function paperMargin(design: DesignLike): number {
  const m = marginOf(design);
  return isReceiptPaper(design) ? m.receipt : m.sheet;
}

/** The paper less its margins on both sides; height null for receipts. */
export function contentArea(design: DesignLike): PaperDimensions {
  const { width, height } = paperDimensions(design);
  const margin = paperMargin(design);
  return { width: width - 2 * margin, height: height === null ? null : height - 2 * margin };
}

/**
 * The inline style of the paper element: custom properties, width and
 * min-height, keyed by their CSS names (usable with style.setProperty and as
 * a Preact style object).
 */
export function paperStyle(design: InvoiceDesign): Record<string, string> {
  const { width, height } = paperDimensions(design);
  const style: Record<string, string> = {
    '--paper-accent': design.accentColor,
    '--paper-font-size': `${FONT_SIZE_PX[design.fontSize] ?? FONT_SIZE_PX.medium}px`,
    '--paper-margin': `${paperMargin(design)}mm`,
    '--paper-logo-height': `${LOGO_HEIGHT_PX[design.logoSize] ?? LOGO_HEIGHT_PX.medium}px`,
    '--company-name-color': design.companyNameColor,
    '--company-name-font-en': COMPANY_NAME_FONTS_EN[design.companyNameFontEn] ?? COMPANY_NAME_FONTS_EN.inter,
    '--company-name-font-ar': COMPANY_NAME_FONTS_AR[design.companyNameFontAr] ?? COMPANY_NAME_FONTS_AR.cairo,
    '--company-name-size': `${COMPANY_NAME_SIZE_EM[design.companyNameSize] ?? COMPANY_NAME_SIZE_EM.medium}em`,
    '--company-name-weight': design.companyNameBold ? '700' : '500',
    width: `${width}mm`,
  };
  if (height !== null) {
    style['min-height'] = `${height}mm`;
    // Sizes the printed watermark to the page (see the print rules).
    style['--paper-height'] = `${height}mm`;
  }
  return style;
}

const RECEIPT_DEFAULT_CONTENT_MM = 200;

/**
 * The CSS page rule for printing. The page margins are the paper's margin on
 * all four sides, so every printed page has them; the paper itself prints
 * without padding. (Cloning the paper's padding onto every page fragment
 * works in Chromium but not in WebKit, which printed pages after the first
 * edge to edge.) A receipt's page is as tall as its content (in CSS px, its
 * on-screen padding included) plus 2 mm.
 */
export function printPageRule(design: DesignLike, contentHeightPx?: number | null): string {
  const margin = paperMargin(design);
  if (isReceiptPaper(design)) {
    const given = contentHeightPx !== undefined && contentHeightPx !== null && contentHeightPx > 0;
    const contentMm = given ? (contentHeightPx * 25.4) / 96 : RECEIPT_DEFAULT_CONTENT_MM;
    const pageHeight = Math.ceil(contentMm + 2);
    return `@page { size: 80mm ${pageHeight}mm; margin: ${margin}mm; }`;
  }
  const orientation = design.orientation === 'landscape' ? 'landscape' : 'portrait';
  return `@page { size: ${paperOf(design).keyword} ${orientation}; margin: ${margin}mm; }`;
}

export interface StampBox {
  x: number;
  y: number;
  width: number;
  rotation: number;
}

export interface SignatureOffset {
  x: number;
  y: number;
}

/** Where a freshly freed stamp goes: near the right edge of the content, slightly above. */
export function defaultStampBox(design: DesignLike): StampBox {
  const width = isReceiptPaper(design) ? 28 : 38;
  const x = Math.max(0, Math.round(contentArea(design).width - width - 8));
  return { x, y: -10, width, rotation: -8 };
}

/** The free offset that puts the sign-off group where `position` would have put it. */
export function defaultSignatureOffset(design: DesignLike, position: SignOffPosition | string): SignatureOffset {
  const group = isReceiptPaper(design) ? 40 : 60;
  const room = Math.max(0, contentArea(design).width - group);
  const x = position === 'start' ? 0 : position === 'center' ? room / 2 : room;
  return { x: Math.round(x), y: 0 };
}
