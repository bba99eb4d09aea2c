import type { InvoiceDesign } from '../../records/design';

/** What every card of the editor is given: the working copy and a way to change fields of it. */
export interface CardProps {
  design: InvoiceDesign;
  change(fields: Partial<InvoiceDesign>): void;
}
