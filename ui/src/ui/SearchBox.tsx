import { Icon } from './Icon';

interface Props {
  value: string;
  onChange(value: string): void;
  placeholder?: string;
}

export function SearchBox({ value, onChange, placeholder }: Props) {
  return (
    <div class="search-box">
      <Icon name="search" size={16} />
      <input
        type="search"
        dir="auto"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        onInput={(event) => onChange(event.currentTarget.value)}
      />
    </div>
  );
}
