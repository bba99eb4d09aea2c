import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { t } from '../i18n';
import { errorText } from '../platform/errorText';
import { appVersion, openUrl } from '../platform/host';
import { Icon, type IconName } from '../ui/Icon';
import { Page } from '../ui/Page';
import { toast } from '../ui/toasts';
import icon from '../../assets/icon.png';
import badge from '../../assets/powered-by-zephrane.png';
import { bareAddress, maker, telUrl } from './maker';

function open(url: string): void {
  openUrl(url).catch((failure: unknown) => toast.error(errorText(failure)));
}

function LinkButton({ url, children }: { url: string; children: ComponentChildren }) {
  return (
    <button type="button" class="link-button ltr" onClick={() => open(url)}>
      {children}
    </button>
  );
}

function ContactEntry({ icon: name, label, children }: { icon: IconName; label: string; children: ComponentChildren }) {
  return (
    <li class="contact-entry">
      <span class="contact-icon">
        <Icon name={name} size={16} />
      </span>
      <div class="contact-text">
        <div class="contact-label">{label}</div>
        <div class="contact-values">{children}</div>
      </div>
    </li>
  );
}

export function About() {
  const [version, setVersion] = useState('');
  useEffect(() => {
    appVersion().then(
      (text) => setVersion(typeof text === 'string' ? text : ''),
      () => setVersion(''),
    );
  }, []);
  return (
    <Page title={t('about:title')}>
      <div class="about-layout">
        <section class="card about-app">
          <img src={icon} alt="" width={88} height={88} />
          <h2>{t('common:appName')}</h2>
          {version && <p class="muted ltr">{t('about:version', { version })}</p>}
          <p>{t('about:description')}</p>
          <div class="about-maker">
            <span class="muted">{t('about:developedBy')}</span>
            <button type="button" class="about-badge" title={maker.website} onClick={() => open(maker.website)}>
              <img src={badge} alt={maker.name} width={240} />
            </button>
          </div>
          <p class="about-copyright muted">{t('about:copyright', { year: new Date().getFullYear() })}</p>
        </section>
        <section class="card">
          <div class="card-header">
            <h2>{t('about:contact')}</h2>
          </div>
          <ul class="card-body contact-list">
            {maker.offices.map((office) => (
              <ContactEntry key={office.label} icon="pin" label={t(office.label)}>
                <address class="ltr">
                  {office.lines.map((line, index) => (
                    <>
                      {index > 0 && <br />}
                      {line}
                    </>
                  ))}
                </address>
              </ContactEntry>
            ))}
            <ContactEntry icon="phone" label={t('about:phone')}>
              {maker.phones.map((phone) => (
                <LinkButton key={phone} url={telUrl(phone)}>
                  {phone}
                </LinkButton>
              ))}
            </ContactEntry>
            <ContactEntry icon="mail" label={t('about:email')}>
              <LinkButton url={`mailto:${maker.email}`}>{maker.email}</LinkButton>
            </ContactEntry>
            <ContactEntry icon="globe" label={t('about:website')}>
              <LinkButton url={maker.website}>{bareAddress(maker.website)}</LinkButton>
            </ContactEntry>
          </ul>
        </section>
      </div>
    </Page>
  );
}
