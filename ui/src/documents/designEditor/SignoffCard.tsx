// Signature and company stamp: pictures, texts, sizes, and where they go —
// beside each other, at a side of the page, or freely placed (also by
// dragging them on the preview).
import { t } from '../../i18n';
import { defaultStampBox } from '../../records/design';
import type { DocumentLanguage } from '../../records/money';
import { Button } from '../../ui/Button';
import { DecimalField } from '../../ui/fields';
import { ImageField } from '../image/ImageField';
import type { CardProps } from './cardProps';
import { BilingualText, Card, Check, DesignSelect } from './controls';
import { withSignOffPosition, withStampBox, withStampPlacement } from './workingCopy';

interface SignoffCardProps extends CardProps {
  /** Drop the white paper of uploaded scans. */
  dropWhite: boolean;
  onDropWhite(on: boolean): void;
  previewLanguage: DocumentLanguage;
  /** Replaces the working copy (for changes of several fields). */
  replace(design: CardProps['design']): void;
}

export function SignoffCard(props: SignoffCardProps) {
  const { design, change, dropWhite, onDropWhite } = props;
  return (
    <Card title={t('settings:design.signoff')}>
      <div class="stack signoff-card">
        <Check label={t('settings:design.removeWhite')} checked={dropWhite} onChange={onDropWhite} />
        <Check
          strong
          label={t('settings:design.showSignature')}
          checked={design.showSignature}
          onChange={(showSignature) => change({ showSignature })}
        />
        {design.showSignature && <SignatureFields {...props} />}
        <Check
          strong
          label={t('settings:design.showCompanyStamp')}
          checked={design.showCompanyStamp}
          onChange={(showCompanyStamp) => change({ showCompanyStamp })}
        />
        {design.showCompanyStamp && <StampFields {...props} />}
        {(design.showSignature || design.showCompanyStamp) && <PositionFields {...props} />}
      </div>
    </Card>
  );
}

function SignatureFields({ design, change, dropWhite }: SignoffCardProps) {
  return (
    <div class="grid grid-2 signoff-fields">
      <ImageField
        className="span-2"
        label={t('settings:design.signatureImage')}
        value={design.signatureImage}
        removeWhite={dropWhite}
        backgroundTool
        onChange={(signatureImage) => change({ signatureImage })}
      />
      {!design.signatureImage && <p class="field-hint span-2">{t('settings:design.signatureBlankHint')}</p>}
      <BilingualText
        fields={['signerName', 'signerNameArabic']}
        labels={[t('settings:design.signerName'), t('settings:design.signerNameArabic')]}
        design={design}
        onChange={change}
      />
      <BilingualText
        fields={['signatureLabel', 'signatureLabelArabic']}
        labels={[t('settings:design.signatureLabel'), t('settings:design.signatureLabelArabic')]}
        placeholders={['Authorized Signature', 'التوقيع المعتمد']}
        design={design}
        onChange={change}
      />
      <DesignSelect field="signatureSize" design={design} onChange={(signatureSize) => change({ signatureSize })} />
    </div>
  );
}

function StampFields({ design, change, dropWhite, replace }: SignoffCardProps) {
  const free = design.companyStampPlacement === 'free';
  return (
    <div class="grid grid-2 signoff-fields">
      <ImageField
        className="span-2"
        label={t('settings:design.companyStampImage')}
        value={design.companyStampImage}
        removeWhite={dropWhite}
        backgroundTool
        onChange={(companyStampImage) => change({ companyStampImage })}
      />
      <DesignSelect
        field="companyStampPlacement"
        fieldClass="span-2"
        design={design}
        onChange={(placement) => replace(withStampPlacement(design, placement))}
      />
      {!free && (
        <DesignSelect field="companyStampSize" design={design} onChange={(companyStampSize) => change({ companyStampSize })} />
      )}
      {free && (
        <>
          <DecimalField label={t('settings:design.stampX')} value={design.stampX} onChange={(stampX) => change({ stampX })} />
          <DecimalField
            label={t('settings:design.stampY')}
            allowNegative
            value={design.stampY}
            onChange={(stampY) => change({ stampY })}
          />
          <DecimalField
            label={t('settings:design.stampWidth')}
            value={design.stampWidth}
            onChange={(stampWidth) => change({ stampWidth })}
          />
          <DecimalField
            label={t('settings:design.stampRotation')}
            allowNegative
            value={design.stampRotation}
            onChange={(stampRotation) => change({ stampRotation })}
          />
          <p class="field-hint span-2">{t('settings:design.stampHint')}</p>
          <div class="span-2">
            <Button size="sm" onClick={() => replace(withStampBox(design, defaultStampBox(design)))}>
              {t('settings:design.resetStamp')}
            </Button>
          </div>
        </>
      )}
    </div>
  );
}

function PositionFields({ design, change, previewLanguage, replace }: SignoffCardProps) {
  const free = design.signOffPosition === 'free';
  return (
    <div class="grid grid-2">
      <DesignSelect
        field="signOffPosition"
        fieldClass="span-2"
        design={design}
        onChange={(position) => replace(withSignOffPosition(design, position, previewLanguage))}
      />
      {free && (
        <>
          <DecimalField
            label={t('settings:design.signatureX')}
            value={design.signatureX}
            onChange={(signatureX) => change({ signatureX })}
          />
          <DecimalField
            label={t('settings:design.signatureY')}
            allowNegative
            value={design.signatureY}
            onChange={(signatureY) => change({ signatureY })}
          />
          <p class="field-hint span-2">{t('settings:design.signatureHint')}</p>
        </>
      )}
    </div>
  );
}
