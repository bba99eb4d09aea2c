import { render } from 'preact';
import { Root } from './app/Root';

render(<Root />, document.getElementById('root')!);
