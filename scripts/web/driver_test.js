// The web build's driver under node, as the clients of the native game drive
// it: a whole script piped at once, and a client in another process that
// writes one command and waits for its reply before the next.
//
//   node driver_test.js BIRYANI_NODE
//
// Prints each check and, at the end, "N passed, N failed".
'use strict';
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const runner = process.argv[2];
const root = path.resolve(__dirname, '../..');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'biryani-node-'));
let passed = 0, failed = 0;

function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (ok) passed++;
  else failed++;
  return ok;
}

function near(a, b, within) {
  return typeof a == 'number' && Math.abs(a - b) <= within;
}

// The whole script at once; the replies, one a line.
function script(commands, flags = []) {
  const prefs = path.join(work, `prefs-${passed + failed}.json`);
  const run = spawnSync(runner, ['--headless', '--driver', '--prefs', prefs, ...flags], {
    input: commands.map((c) => JSON.stringify(c)).join('\n') + '\n',
    encoding: 'utf8',
    timeout: 240000,
  });
  const replies = run.stdout.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
  return { code: run.status, replies, stderr: run.stderr };
}

// A client in this process, the game in another: one line out, one reply in.
class Client {
  constructor(flags) {
    this.game = spawn(runner, ['--headless', '--driver', ...flags], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.pending = '';
    this.waiting = [];
    this.replies = [];
    this.exited = new Promise((done) => this.game.on('exit', (code) => done(code)));
    this.game.stdout.setEncoding('utf8');
    this.game.stdout.on('data', (text) => {
      this.pending += text;
      let end;
      while ((end = this.pending.indexOf('\n')) >= 0) {
        const line = this.pending.slice(0, end);
        this.pending = this.pending.slice(end + 1);
        this.replies.push(line);
        const next = this.waiting.shift();
        if (next) next(line);
      }
    });
  }
  // The reply to one command, or null when none comes within the time.
  ask(command, ms = 60000) {
    return new Promise((done) => {
      const timer = setTimeout(() => done(null), ms);
      this.waiting.push((line) => {
        clearTimeout(timer);
        done(JSON.parse(line));
      });
      this.game.stdin.write(JSON.stringify(command) + '\n');
    });
  }
  async gone(ms = 30000) {
    return Promise.race([this.exited, new Promise((done) => setTimeout(() => done('still running'), ms))]);
  }
}

const traceOf = (reply, event) => (reply.lines || []).filter((l) => l.event == event);
const settle = (ms) => new Promise((done) => setTimeout(done, ms));

function menuWalk() {
  const { code, replies: r } = script([
    { cmd: 'state' },
    { cmd: 'until', scene: 'MainMenu' },
    { cmd: 'step', frames: 2 },
    { cmd: 'click', name: 'accept' },
    { cmd: 'run', seconds: 0.5 },
    { cmd: 'key', key: 'back', action: 'down' },
    { cmd: 'step' },
    { cmd: 'key', key: 'back', action: 'up' },
    { cmd: 'run', seconds: 0.6 },
    { cmd: 'object', name: 'ExitDialog' },
    { cmd: 'click', name: 'close' },
    { cmd: 'run', seconds: 0.6 },
    { cmd: 'object', name: 'ExitDialog' },
    { cmd: 'click', name: 'play' },
    { cmd: 'run', seconds: 0.2 },
    { cmd: 'state' },
    { cmd: 'until', scene: 'Selection_br' },
    { cmd: 'trace' },
    { cmd: 'quit' },
  ]);
  check(code === 0 && r.length == 19 && r.every((x) => x.ok), 'the menu walk: a reply to each of 19 commands, all ok');
  if (r.length != 19) return;
  check(r[0].scene == 'Startup' && r[0].Scene_name === null, 'it starts in "Startup" with no Scene_name');
  check(near(r[1].time, 3.2 + 1 / 60, 1 / 120), `"MainMenu" after the bar fills (${r[1].time})`);
  check(r[9].position[0] == 0 && r[12].position[0] == -10, 'back opens the exit dialog and "close" puts it away');
  check(r[15].Scene_name == 'Selection_br', 'play stores "Selection_br"');
  const requests = traceOf(r[17], 'scene-request').map((l) => l.scene);
  check(JSON.stringify(requests.slice(1)) == '["Loading_br","Selection_br"]', 'through "Loading_br" to "Selection_br"');
  check(traceOf(r[17], 'ad').every((l) => l.kind != 'interstitial'), 'no interstitial on the way');
}

async function lineByLine() {
  const client = new Client(['--prefs', path.join(work, 'client-prefs.json')]);
  const first = await client.ask({ cmd: 'state' });
  check(first && first.ok && first.scene == 'Startup', 'line by line: the first command is answered while the client waits');
  await settle(300);  // a client that thinks between commands
  const menu = await client.ask({ cmd: 'until', scene: 'MainMenu' });
  check(menu && menu.ok && menu.scene == 'MainMenu', 'the second, written after the first reply, too');
  const accept = await client.ask({ cmd: 'object', name: 'accept' });
  check(accept && accept.found === true, 'and the third');
  const wrong = await client.ask({ cmd: 'nope' });
  check(wrong && wrong.ok === false && /nope/.test(wrong.error), 'a bad command gets its error and the game goes on');
  const still = await client.ask({ cmd: 'state' });
  check(still && still.ok, 'a command after the bad one is answered');
  check(client.replies.length == 5, `one reply a command (${client.replies.length} for 5)`);
  client.game.stdin.end();  // the end of the input, without "quit"
  const code = await client.gone();
  check(code === 0, `the end of the input ends it, with 0 (${code})`);
}

// The recorded solution of a level, in the game's own driver lines.
function solution(level) {
  return fs.readFileSync(path.join(root, 'scenes/solutions', level + '.jsonl'), 'utf8')
    .split('\n').filter((l) => l.trim()).slice(1).map((l) => JSON.parse(l));
}

function vibrations() {
  for (const [setting, expected] of [[null, 1], [1, 1], [0, 0]]) {
    const set = setting === null ? [] : [{ cmd: 'setpref', key: 'Vibration', value: setting }];
    const { replies } = script([...set, { cmd: 'step', frames: 2 }, ...solution('1'),
      { cmd: 'until', trace: 'star', timeout: 30 }, { cmd: 'trace' }, { cmd: 'quit' }], ['--scene', '1']);
    const trace = replies[replies.length - 2] || {};
    const felt = traceOf(trace, 'vibrate').filter((l) => l.moment == 'level-won');
    const won = (trace.lines || []).some((l) => l.event == 'log' && /^[0-3]star$/.test(l.text));
    check(won && felt.length == expected && felt.every((l) => l.ms > 0),
      `level 1 won with "Vibration" ${setting === null ? 'unset' : setting}: ${felt.length} vibration (${expected} wanted)`);
  }

  // A cut on the board: the knife dragged onto the first potato slice.
  const board = new Client(['--prefs', path.join(work, 'board-prefs.json'), '--scene', 'cutting_br']);
  return (async () => {
    await board.ask({ cmd: 'setstate', field: 'pato', value: 'Aloo' });
    await board.ask({ cmd: 'run', seconds: 1.6 });
    const knife = await board.ask({ cmd: 'object', name: 'knif' });
    const slice = await board.ask({ cmd: 'object', name: 'potato5' });
    const collider = (knife.components || []).find((c) => c.type == 'BoxCollider') || {};
    const bounds = collider.bounds || { min: [0, 0], max: [0, 0] };
    const grip = [(bounds.min[0] + bounds.max[0]) / 2, (bounds.min[1] + bounds.max[1]) / 2];
    const to = [slice.position[0] + grip[0] - knife.position[0], slice.position[1] + grip[1] - knife.position[1]];
    await board.ask({ cmd: 'drag', from: grip, to, frames: 8 });
    await board.ask({ cmd: 'run', seconds: 0.5 });
    const trace = await board.ask({ cmd: 'trace' });
    const cuts = traceOf(trace, 'vibrate').filter((l) => l.moment == 'cut');
    check(cuts.length == 1, `a cut on the board: ${cuts.length} vibration (1 wanted)`);
    await board.ask({ cmd: 'quit' });
    await board.gone();
  })();
}

(async () => {
  try {
    menuWalk();
    await lineByLine();
    await vibrations();
  } catch (e) {
    check(false, 'the test itself: ' + (e && e.stack ? e.stack : e));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`driver: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
