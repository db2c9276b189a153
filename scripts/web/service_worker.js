// Writes the site's service worker with workbox-build, after build.sh has
// put every file of the page in place:
//
//   node service_worker.js SITE
//
// The worker precaches the page, the engine, the data packages and the
// icons, each under its content's hash, in one cache named after the build:
// an older build's worker keeps serving its own files until the page starts
// again, and its cache is removed once the new one is complete. A failed
// precache leaves no worker, and the page works online as before.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { generateSW } = require('workbox-build');

const site = path.resolve(process.argv[2]);
const patterns = ['*.html', '*.js', '*.wasm', '*.data', '*.webmanifest', '*.png'];
const ignores = ['sw.js'];

// The build's name: a hash of every precached file's name and content.
const hash = crypto.createHash('sha256');
for (const name of fs.readdirSync(site).sort()) {
  if (ignores.includes(name) || !/\.(html|js|wasm|data|webmanifest|png)$/.test(name)) continue;
  hash.update(name + '\0');
  hash.update(fs.readFileSync(path.join(site, name)));
}
const build = hash.digest('hex').slice(0, 12);

generateSW({
  swDest: path.join(site, 'sw.js'),
  globDirectory: site,
  globPatterns: patterns,
  globIgnores: ignores,
  maximumFileSizeToCacheInBytes: 32 * 1024 * 1024,
  cacheId: 'biryani-' + build,
  cleanupOutdatedCaches: true,
  // The first visit's page is taken over as soon as its copies are in;
  // a later build waits for the next start (the page asks it then).
  clientsClaim: true,
  skipWaiting: false,
  // ?debug and the like are the same page.
  ignoreURLParametersMatching: [/.*/],
  inlineWorkboxRuntime: true,
  mode: 'production',
  sourcemap: false,
}).then(({ count, size, warnings }) => {
  for (const w of warnings) console.error('service worker: warning: ' + w);
  console.log(`service worker: build ${build}, ${count} files (${size} bytes) precached`);
}, (error) => {
  console.error('service worker: ' + (error && error.stack ? error.stack : error));
  process.exit(1);
});
