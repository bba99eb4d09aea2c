import { t } from '../../i18n';
import { ImageField } from '../image/ImageField';
import type { CardProps } from './cardProps';
import { BilingualText, Card, DesignSelect, Range, Swatches } from './controls';
import { watermarkSwatches } from './swatches';

/** The largest side of an uploaded watermark picture, which may cover a whole page. */
const WATERMARK_MAX_SIDE = 1200;

export function WatermarkCard({ design, change, hasLogo }: CardProps & { hasLogo: boolean }) {
  const type = design.watermarkType;
  return (
    <Card title={t('settings:design.watermark')}>
      <div class="stack">
        <div class="grid grid-2">
          <DesignSelect field="watermarkType" design={design} onChange={(watermarkType) => change({ watermarkType })} />
          {type !== 'none' && (
            <DesignSelect field="watermarkSize" design={design} onChange={(watermarkSize) => change({ watermarkSize })} />
          )}
        </div>
        {type === 'text' && (
          <>
            <div class="grid grid-2">
              <BilingualText
                fields={['watermarkText', 'watermarkTextArabic']}
                labels={[t('settings:design.watermarkTextEn'), t('settings:design.watermarkTextAr')]}
                placeholders={['CONFIDENTIAL', 'سري']}
                design={design}
                onChange={change}
              />
            </div>
            <Swatches
              label={t('settings:design.watermarkColor')}
              colours={watermarkSwatches(design.accentColor)}
              value={design.watermarkColor}
              onChange={(watermarkColor) => change({ watermarkColor })}
            />
          </>
        )}
        {type === 'status' && <p class="field-hint">{t('settings:design.statusHint')}</p>}
        {type === 'logo' && !hasLogo && <p class="field-error">{t('settings:design.noLogo')}</p>}
        {type === 'image' && (
          <ImageField
            label={t('settings:design.watermarkImage')}
            value={design.watermarkImage}
            maxSide={WATERMARK_MAX_SIDE}
            backgroundTool
            onChange={(watermarkImage) => change({ watermarkImage })}
          />
        )}
        {type !== 'none' && (
          <div class="grid grid-2">
            <Range
              label={t('settings:design.watermarkOpacity')}
              unit="%"
              min={2}
              max={60}
              step={1}
              value={design.watermarkOpacity}
              onChange={(watermarkOpacity) => change({ watermarkOpacity })}
            />
            <Range
              label={t('settings:design.watermarkRotation')}
              unit="°"
              min={-90}
              max={90}
              step={5}
              value={design.watermarkRotation}
              onChange={(watermarkRotation) => change({ watermarkRotation })}
            />
          </div>
        )}
      </div>
    </Card>
  );
}
