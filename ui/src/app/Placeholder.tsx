// The running frame until the full navigation frame replaces it.
import type { AppSettings } from '../records/settings';
import type { CompanySummary } from '../records/companies';
import logo from '../../assets/logo.svg';
import icon from '../../assets/icon.png';
import badge from '../../assets/powered-by-zephrane.png';

interface Props {
  settings: AppSettings;
  companies: CompanySummary[];
}

export function Placeholder({ settings, companies }: Props) {
  return (
    <div class="frame" data-testid="frame">
      <aside class="sidebar">
        <img src={logo} alt="" width={32} height={32} />
        <strong>Tallyvane</strong>
        <img class="badge" src={badge} alt="Powered by Zephrane" />
      </aside>
      <main class="main-area">
        <img src={icon} alt="" width={64} height={64} />
        <h1>Tallyvane</h1>
        <p>
          {companies.length} · {settings.companyName || settings.invoicePrefix}
        </p>
      </main>
    </div>
  );
}
