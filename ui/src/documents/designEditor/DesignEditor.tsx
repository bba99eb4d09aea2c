// The "Invoice Design" tab: the active company's design edited on a working
// copy, every change shown at once on a sample invoice built from the
// company's own details, the stamp and signature dragged on that preview,
// and nothing stored before "Save".
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { t } from '../../i18n';
import { confirmAction } from '../../platform/host';
import { DEFAULT_DESIGN, type InvoiceDesign, type SignatureOffset, type StampBox } from '../../records/design';
import { DOCUMENT_LANGUAGES, type DocumentLanguage } from '../../records/money';
import { update, useSettings } from '../../state/settings';
import { Button } from '../../ui/Button';
import { SelectField } from '../../ui/fields';
import { toast } from '../../ui/toasts';
import { useSave } from '../../ui/useSave';
import { DocumentPage } from '../DocumentPage';
import { fieldsKeepingOnPaper } from '../placement/keepOnPaper';
import { ScaledPaper } from '../ScaledPaper';
import { ColorCard, CompanyNameCard, PaperCard, SectionsCard, TextsCard } from './appearanceCards';
import { sampleInvoice } from './sampleInvoice';
import { SignoffCard } from './SignoffCard';
import { WatermarkCard } from './WatermarkCard';
import { designChanged, withSignatureOffset, withStampBox } from './workingCopy';
import './designEditor.css';

/** How long changes pause before the free pieces are checked against the printed page. */
const SETTLE_MS = 400;

export function DesignEditor() {
  const { settings } = useSettings();
  const [design, setDesign] = useState<InvoiceDesign>(() => ({ ...settings.invoiceDesign }));
  const [previewLanguage, setPreviewLanguage] = useState<DocumentLanguage>(settings.defaultInvoiceLanguage);
  const [dropWhite, setDropWhite] = useState(true);
  const { saving, save } = useSave();
  const sample = useMemo(() => sampleInvoice(settings), [settings]);

  const change = (fields: Partial<InvoiceDesign>) => setDesign((current) => ({ ...current, ...fields }));
  const onStampChange = (box: StampBox) => setDesign((current) => withStampBox(current, box));
  const onSignatureMove = (offset: SignatureOffset) => setDesign((current) => withSignatureOffset(current, offset));
  const changed = designChanged(design, settings.invoiceDesign);
  const stampMovable = design.showCompanyStamp && design.companyStampImage !== '';

  // A stamp or signature placed for one paper may lie off another, and one
  // placed beside a short sample past the foot of its printed page once the
  // sign-off moves on (larger text, another language, more sections): the
  // working copy takes what the printed page holds, and the user is told.
  // Checked at once when the paper or the preview changes, and once typing
  // or picking pauses after any other change: laying the printed pages out
  // at every key made typing lag.
  // Measured with the page's own fonts: fallback fonts set it shorter or longer.
  const preview = useRef<HTMLDivElement>(null);
  const [fittedScale, setFittedScale] = useState(0);
  const fontsReady = useFontsReady();
  const keepOnPaper = () => {
    const paper = preview.current?.querySelector<HTMLElement>('.invoice-paper');
    const kept = paper && fittedScale > 0 && fontsReady ? fieldsKeepingOnPaper(paper, design) : null;
    if (!kept) return;
    setDesign((current) => ({ ...current, ...kept }));
    toast.success(t('settings:design.placementKept'));
  };
  useLayoutEffect(keepOnPaper, [design.paperSize, design.orientation, design.margin, previewLanguage, fittedScale, fontsReady]);
  useEffect(() => {
    const settled = setTimeout(keepOnPaper, SETTLE_MS);
    return () => clearTimeout(settled);
  }, [design]);

  const reset = async () => {
    if (await confirmAction(t('settings:design.confirmReset'))) setDesign({ ...DEFAULT_DESIGN });
  };
  const store = () => save(() => update({ invoiceDesign: design }), () => {});

  const cards = { design, change };
  return (
    <div class="design-layout">
      <div class="design-controls stack">
        <ColorCard {...cards} />
        <CompanyNameCard {...cards} companyName={settings.companyName} companyNameArabic={settings.companyNameArabic} />
        <PaperCard {...cards} />
        <TextsCard {...cards} />
        <WatermarkCard {...cards} hasLogo={settings.logo !== ''} />
        <SignoffCard
          {...cards}
          replace={setDesign}
          dropWhite={dropWhite}
          onDropWhite={setDropWhite}
          previewLanguage={previewLanguage}
        />
        <SectionsCard {...cards} />
        <div class="row design-actions">
          <Button variant="ghost" onClick={reset}>
            {t('settings:design.reset')}
          </Button>
          <span class="spacer" />
          <Button variant="primary" icon="check" disabled={saving || !changed} onClick={store}>
            {t('common:actions.save')}
          </Button>
        </div>
      </div>
      <section class="card design-preview">
        <header class="card-header">
          <div>
            <h3>{t('settings:design.preview')}</h3>
            <p class="field-hint">{t('settings:design.previewHint')}</p>
          </div>
          <SelectField
            aria-label={t('invoice:previewLanguage')}
            options={DOCUMENT_LANGUAGES.map((code) => ({ value: code, label: t(`invoice:languages.${code}`) }))}
            value={previewLanguage}
            onChange={(code) => setPreviewLanguage(code as DocumentLanguage)}
          />
        </header>
        <div class="design-preview-canvas" ref={preview}>
          <ScaledPaper design={design} onFit={setFittedScale}>
            <DocumentPage
              invoice={sample}
              settings={settings}
              design={design}
              language={previewLanguage}
              onSignatureMove={onSignatureMove}
              onStampChange={stampMovable ? onStampChange : undefined}
            />
          </ScaledPaper>
        </div>
      </section>
    </div>
  );
}

/** True once the document's web fonts have loaded (at once where fonts cannot be watched). */
function useFontsReady(): boolean {
  const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
  const [ready, setReady] = useState(() => !fonts || fonts.status === 'loaded');
  useEffect(() => {
    let live = true;
    if (!ready) void fonts!.ready.then(() => live && setReady(true));
    return () => {
      live = false;
    };
  }, []);
  return ready;
}
