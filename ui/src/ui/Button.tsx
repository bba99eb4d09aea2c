import type { ComponentChildren, JSX } from 'preact';
import { Icon, type IconName } from './Icon';

export type ButtonVariant = 'primary' | 'secondary' | 'danger' | 'ghost';

type Props = Omit<JSX.ButtonHTMLAttributes<HTMLButtonElement>, 'size' | 'icon'> & {
  variant?: ButtonVariant;
  size?: 'md' | 'sm';
  icon?: IconName;
  type?: 'button' | 'submit' | 'reset';
  class?: string;
  children?: ComponentChildren;
};

export function Button({ variant = 'secondary', size = 'md', icon, type = 'button', class: extra, children, ...rest }: Props) {
  const hasLabel = children !== undefined && children !== null && children !== false && children !== '';
  const classes = ['btn', `btn-${variant}`, size === 'sm' ? 'btn-sm' : '', icon && !hasLabel ? 'btn-icon' : '', extra ?? '']
    .filter(Boolean)
    .join(' ');
  return (
    <button type={type} class={classes} {...rest}>
      {icon && <Icon name={icon} size={size === 'sm' ? 15 : 17} />}
      {hasLabel && children}
    </button>
  );
}
