// Lighthouse (the pinned npm package) on the site as a phone gets it, with
// its mobile emulation, in Debian's Chromium:
//
//   node audit.js URL REPORT.html
//
// Runs it three times and keeps the run with the median Performance score
// (one run's score moves by several points with the machine's load). Writes
// that run's HTML report, prints its Performance and Best Practices scores
// and what holds each back, and fails under 75 in either (the aim is 90).
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [url, report] = process.argv.slice(2);
const floor = 75, aim = 90;
const runs = 3;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'biryani-lighthouse-'));
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`];
if (process.geteuid && process.geteuid() === 0) flags.push('--no-sandbox');
// The package is ES modules only; its command line is run from NODE_PATH.
const cli = (process.env.NODE_PATH || '').split(':').map((d) => path.join(d, 'lighthouse/cli/index.js'))
  .find((f) => fs.existsSync(f));

// One audit; the report files' common name, or an error.
function audit(n) {
  const base = path.join(profile, 'report' + n);
  const run = spawnSync(process.execPath, [cli, url, '--quiet', '--chrome-path=' + (process.env.CHROMIUM || '/usr/bin/chromium'),
    '--chrome-flags=' + flags.join(' '), '--only-categories=performance,best-practices,accessibility,seo',
    '--output=html', '--output=json', '--output-path=' + base], { encoding: 'utf8', timeout: 300000 });
  if (run.status !== 0) throw new Error('lighthouse ended with ' + run.status + ': ' + (run.stderr || '').slice(-2000));
  return { base, result: JSON.parse(fs.readFileSync(base + '.report.json', 'utf8')) };
}

let passed = 0, failed = 0;
try {
  const done = [];
  for (let n = 0; n < runs; n++) done.push(audit(n));
  const performance = (r) => r.result.categories.performance.score;
  done.sort((a, b) => performance(a) - performance(b));
  console.log('     Performance of the ' + runs + ' runs: ' +
    done.map((r) => Math.round(performance(r) * 100)).join(', ') + '; the median run is reported');
  const { base, result } = done[Math.floor(runs / 2)];
  fs.copyFileSync(base + '.report.html', report);
  for (const id of ['performance', 'best-practices']) {
    const category = result.categories[id];
    const score = Math.round(category.score * 100);
    // What costs the most points: weighted audits that did not score fully.
    const held = category.auditRefs.filter((r) => r.weight > 0 && result.audits[r.id].score !== null &&
      result.audits[r.id].score < 1)
      .sort((a, b) => b.weight * (1 - result.audits[b.id].score) - a.weight * (1 - result.audits[a.id].score))
      .slice(0, 4).map((r) => `${r.id} ${result.audits[r.id].displayValue || result.audits[r.id].score}`);
    const ok = score >= floor;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${category.title}: ${score} (at least ${floor}, aim ${aim})` +
      (held.length ? `; held back by ${held.join(', ')}` : ''));
    if (ok) passed++;
    else failed++;
  }
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'speed-index',
    'cumulative-layout-shift'])
    if (result.audits[id]) console.log(`     ${result.audits[id].title}: ${result.audits[id].displayValue}`);
  for (const id of ['accessibility', 'seo'])
    if (result.categories[id]) console.log(`     ${result.categories[id].title}: ${Math.round(result.categories[id].score * 100)}`);
  console.log(`     report: ${report}`);
} catch (e) {
  console.log('FAIL ' + e.message);
  failed++;
} finally {
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`audit: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
