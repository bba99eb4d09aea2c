// The cards of the page's look: accent, company name, paper and layout,
// custom texts and the blocks shown on the invoice.
import { t, type TranslationKey } from '../../i18n';
import { COMPANY_NAME_FONTS_AR, COMPANY_NAME_FONTS_EN, isReceiptPaper, type InvoiceDesign } from '../../records/design';
import { TextInput } from '../../ui/fields';
import { documentCaption } from '../captions';
import type { CardProps } from './cardProps';
import { Card, Check, DesignSelect, Swatches } from './controls';
import { ACCENT_SWATCHES, companyNameSwatches } from './swatches';

export function ColorCard({ design, change }: CardProps) {
  return (
    <Card title={t('settings:design.colors')}>
      <Swatches
        label={t('settings:design.accentColor')}
        colours={ACCENT_SWATCHES}
        value={design.accentColor}
        onChange={(accentColor) => change({ accentColor })}
      />
    </Card>
  );
}

interface CompanyNameCardProps extends CardProps {
  companyName: string;
  companyNameArabic: string;
}

export function CompanyNameCard({ design, change, companyName, companyNameArabic }: CompanyNameCardProps) {
  const weight = design.companyNameBold ? 700 : 500;
  return (
    <Card title={t('settings:design.companyName')}>
      <div class="stack">
        <Swatches
          label={t('settings:design.companyNameColor')}
          colours={companyNameSwatches(design.accentColor)}
          value={design.companyNameColor}
          onChange={(companyNameColor) => change({ companyNameColor })}
        />
        <div class="grid grid-2">
          <DesignSelect field="companyNameFontEn" design={design} onChange={(companyNameFontEn) => change({ companyNameFontEn })} />
          <DesignSelect field="companyNameFontAr" design={design} onChange={(companyNameFontAr) => change({ companyNameFontAr })} />
          <DesignSelect field="companyNameSize" design={design} onChange={(companyNameSize) => change({ companyNameSize })} />
          <Check
            class="align-end"
            label={t('settings:design.companyNameBold')}
            checked={design.companyNameBold}
            onChange={(companyNameBold) => change({ companyNameBold })}
          />
        </div>
        <div class="font-sample" dir="ltr" style={{ color: design.companyNameColor, fontWeight: weight }}>
          <span lang="en" dir="ltr" style={{ fontFamily: COMPANY_NAME_FONTS_EN[design.companyNameFontEn] }}>
            {companyName || 'Company Name'}
          </span>
          <span lang="ar" dir="rtl" style={{ fontFamily: COMPANY_NAME_FONTS_AR[design.companyNameFontAr] }}>
            {companyNameArabic || 'اسم الشركة'}
          </span>
        </div>
      </div>
    </Card>
  );
}

export function PaperCard({ design, change }: CardProps) {
  return (
    <Card title={t('settings:design.paper')}>
      <div class="grid grid-2">
        <DesignSelect field="paperSize" design={design} onChange={(paperSize) => change({ paperSize })} />
        <DesignSelect
          field="orientation"
          design={design}
          disabled={isReceiptPaper(design)}
          onChange={(orientation) => change({ orientation })}
        />
        <DesignSelect field="margin" design={design} onChange={(margin) => change({ margin })} />
        <DesignSelect field="fontSize" design={design} onChange={(fontSize) => change({ fontSize })} />
        <DesignSelect field="headerLayout" design={design} onChange={(headerLayout) => change({ headerLayout })} />
        <DesignSelect field="tableStyle" design={design} onChange={(tableStyle) => change({ tableStyle })} />
        <DesignSelect field="logoSize" design={design} onChange={(logoSize) => change({ logoSize })} />
      </div>
    </Card>
  );
}

export function TextsCard({ design, change }: CardProps) {
  // The placeholders are the printed defaults in their own language, whatever the interface language.
  const title = documentCaption('invoice');
  const thanks = documentCaption('thankYou');
  return (
    <Card title={t('settings:design.texts')}>
      <div class="grid grid-2">
        <TextInput
          label={t('settings:design.titleEn')}
          dir="ltr"
          placeholder={title.en}
          value={design.title}
          onInput={(event) => change({ title: event.currentTarget.value })}
        />
        <TextInput
          label={t('settings:design.titleAr')}
          arabic
          placeholder={title.ar}
          value={design.titleArabic}
          onInput={(event) => change({ titleArabic: event.currentTarget.value })}
        />
        <TextInput
          label={t('settings:design.footerEn')}
          dir="ltr"
          placeholder={thanks.en}
          value={design.footer}
          onInput={(event) => change({ footer: event.currentTarget.value })}
        />
        <TextInput
          label={t('settings:design.footerAr')}
          arabic
          placeholder={thanks.ar}
          value={design.footerArabic}
          onInput={(event) => change({ footerArabic: event.currentTarget.value })}
        />
      </div>
      <p class="field-hint design-hint">{t('settings:design.defaultHint')}</p>
    </Card>
  );
}

const SHOWN_BLOCKS = [
  'showLogo',
  'showCompanyAddress',
  'showCompanyContact',
  'showTaxNumbers',
  'showCustomerContact',
  'showDueDate',
  'showItemNumbers',
  'showNotes',
  'showPayments',
  'showAmountInWords',
  'showStamp',
  'showFooter',
] as const satisfies ReadonlyArray<keyof InvoiceDesign>;

export function SectionsCard({ design, change }: CardProps) {
  return (
    <Card title={t('settings:design.sections')}>
      <div class="grid grid-2 check-list">
        {SHOWN_BLOCKS.map((flag) => (
          <Check
            key={flag}
            label={t(`settings:design.show.${flag}` as TranslationKey)}
            checked={design[flag]}
            onChange={(on) => change({ [flag]: on })}
          />
        ))}
      </div>
    </Card>
  );
}
