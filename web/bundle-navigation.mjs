// Bundles the navigation bridge and its npm library into one script of the site, with the
// library's WebAssembly beside it.
//   node bundle-navigation.mjs OUTPUT_FILE
import { build } from 'esbuild';
import { copyFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const wasmBuild = (file) => fileURLToPath(new URL(`node_modules/@recast-navigation/wasm/dist/${file}`, import.meta.url));

await build({
  entryPoints: [fileURLToPath(new URL('navigation-bridge.js', import.meta.url))],
  bundle: true,
  format: 'iife',
  minify: true,
  logLevel: 'warning',
  outfile: process.argv[2],
  // The library finds its WebAssembly through locateFile; the module-relative default is unused.
  define: { 'import.meta.url': 'location.href' },
  // The library's package names its build with the WebAssembly inlined; the site takes the one
  // that loads it as a file.
  plugins: [{
    name: 'wasm-as-file',
    setup(build) {
      build.onResolve({ filter: /^@recast-navigation\/wasm$/ }, () => ({ path: wasmBuild('recast-navigation.wasm.js') }));
    },
  }],
});
copyFileSync(wasmBuild('recast-navigation.wasm.wasm'), path.join(path.dirname(process.argv[2]), 'recast-navigation.wasm'));
