// A period: quick choices (this month … all time) and the two dates they
// fill in, which may also be typed; a choice that the dates no longer match
// reads "Chosen dates".
import { t } from '../i18n';
import { choiceOf, isBackwards, PERIOD_CHOICES, periodOf, type Period, type PeriodChoice } from '../records/period';
import { SelectField, TextInput, type SelectOption } from './fields';
import './periodField.css';

interface Props {
  value: Period;
  onChange(period: Period): void;
}

export function PeriodField({ value, onChange }: Props) {
  const choice = choiceOf(value) ?? 'custom';
  const options: SelectOption[] = PERIOD_CHOICES.map((name) => ({ value: name, label: t(`common:period.choices.${name}`) }));
  if (choice === 'custom') options.push({ value: 'custom', label: t('common:period.choices.custom') });
  const date = (end: keyof Period) => (event: Event) =>
    onChange({ ...value, [end]: (event.currentTarget as HTMLInputElement).value || null });
  return (
    <div class="period-field">
      <SelectField
        label={t('common:period.label')}
        value={choice}
        options={options}
        onChange={(picked) => picked !== 'custom' && onChange(periodOf(picked as PeriodChoice))}
      />
      <TextInput type="date" label={t('common:period.from')} value={value.from ?? ''} max={value.to ?? undefined} onChange={date('from')} />
      <TextInput
        type="date"
        label={t('common:period.to')}
        value={value.to ?? ''}
        min={value.from ?? undefined}
        error={isBackwards(value) ? t('common:period.backwards') : undefined}
        onChange={date('to')}
      />
    </div>
  );
}
