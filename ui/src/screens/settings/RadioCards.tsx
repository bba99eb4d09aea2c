export interface RadioCard<Value extends string> {
  value: Value;
  label: string;
  /** The language the label is written in, when it is fixed. */
  lang?: string;
}

interface Props<Value extends string> {
  name: string;
  label: string;
  cards: readonly RadioCard<Value>[];
  value: Value;
  onChange(value: Value): void;
}

/** A choice of one among a few, drawn as bordered cards. */
export function RadioCards<Value extends string>({ name, label, cards, value, onChange }: Props<Value>) {
  return (
    <div class="radio-cards" role="radiogroup" aria-label={label}>
      {cards.map((card) => (
        <label key={card.value} class={card.value === value ? 'radio-card selected' : 'radio-card'} lang={card.lang}>
          <input type="radio" name={name} value={card.value} checked={card.value === value} onChange={() => onChange(card.value)} />
          <span>{card.label}</span>
        </label>
      ))}
    </div>
  );
}
