// Bundles the navigation bridge and its npm library into one script of the site.
//   node bundle-navigation.mjs OUTPUT_FILE
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

await build({
  entryPoints: [fileURLToPath(new URL('navigation-bridge.js', import.meta.url))],
  bundle: true,
  format: 'iife',
  minify: true,
  logLevel: 'warning',
  outfile: process.argv[2],
});
