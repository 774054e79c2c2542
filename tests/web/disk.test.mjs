// A disk of a musician's own in the page: a small disk of every kind of track (an Ogg of the
// built-in disk, a tiny ProTracker module and a FLAC, written by the native build's
// make_test_disk) packed by scripts/web-release.sh, unzipped and served as a static folder.
// The page takes the disk's title, its rows play under their own titles, and the module sounds
// as libopenmpt renders it, within one step of 16-bit, with no underrun of the sound worklet.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {openPage, sleep, trackRows} from './page.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const web = process.env.GLASSWING_BUILD_WEB, native = process.env.GLASSWING_BUILD_DEFAULT;
const channels = 2;

// The disk's title and its rows' titles, as its disk.toml has them.
function manifest(folder) {
  const text = readFileSync(join(folder, 'disk.toml'), 'utf8');
  const [head, ...tracks] = text.split('[[tracks]]');
  const title = (part) => part.match(/^title = "([^"]*)"/m)[1];
  return {title: title(head), rows: tracks.map(title)};
}

function samples(path) {
  const bytes = readFileSync(path);
  return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
}

// The first place at or after `from` where `tap` goes on as `reference` does from `start`, for
// `span` values within one step; -1 when there is none.
function alignment(tap, from, reference, start, span) {
  for (let i = from + ((start - from) % channels + channels) % channels; i + span <= tap.length; i += channels) {
    let j = 0;
    while (j < span && Math.abs(tap[i + j] - reference[start + j]) <= 1) ++j;
    if (j === span) return i;
  }
  return -1;
}

const title = (page) => page.evaluate(() => navigator.mediaSession.metadata && navigator.mediaSession.metadata.title);
async function until(page, what, predicate) {
  for (let waited = 0; waited < 30000; waited += 100) {
    if (await predicate()) return;
    await sleep(100);
  }
  assert.fail(`waited 30 s for ${what}; the page said:\n${page.consoleLines.slice(-20).join('\n')}\n` +
              `errors: ${page.errors.join('; ')}`);
}

test('a disk packed by web-release.sh plays in the page under its own titles, the module as libopenmpt renders it', async () => {
  const work = mkdtempSync(join(tmpdir(), 'glasswing-web-disk-'));
  try {
    const disk = join(work, 'disk'), reference = join(work, 'module.raw');
    execFileSync(join(native, 'tests/make_test_disk'), [join(web, trackRows()[0].file), disk, reference]);
    const zip = join(work, 'glasswing-web.zip');
    execFileSync(join(root, 'scripts/web-release.sh'), [disk], {
      env: {...process.env, GLASSWING_BUILD_RELEASE: native, GLASSWING_BUILD_WEB: web, GLASSWING_WEB_ZIP: zip},
      stdio: 'pipe'}); // a failure's error holds what the script said
    execFileSync('unzip', ['-q', zip, '-d', work]);
    const {title: diskTitle, rows} = manifest(disk);
    const page = await openPage(join(work, 'glasswing-web'), '?test');
    try {
      assert.equal(await page.page.title(), diskTitle);
      await page.page.keyboard.press('Shift');
      await until(page, `"${rows[0]}" playing`, async () => (await title(page.page)) === rows[0]);
      assert.equal(await page.page.evaluate(() => navigator.mediaSession.metadata.album), diskTitle);
      const tapLength = () => page.page.evaluate(() => globalThis.glasswingWeb.tap.length);
      const mark = await tapLength();
      await page.page.keyboard.press('ArrowDown');
      await until(page, `"${rows[1]}" playing`, async () => (await title(page.page)) === rows[1]);
      const rate = await page.page.evaluate(() => globalThis.glasswingWeb.audio.sampleRate);
      const seconds = 2, span = seconds * rate * channels;
      await until(page, 'two seconds of the module', async () => (await tapLength()) > mark + 2 * span);
      const tap = await page.page.evaluate(() => globalThis.glasswingWeb.tap.slice());
      const rendered = samples(reference);
      const start = rendered.findIndex((v) => v !== 0);
      const at = alignment(tap, mark, rendered, start, span);
      assert.ok(at >= 0, `no ${seconds} s of the tap after Down follow libopenmpt's render of the module`);
      assert.equal(await page.page.evaluate(() => globalThis.glasswingWeb.underruns), 0, 'the worklet ran out of sound');
      await page.page.keyboard.press('ArrowDown');
      await until(page, `"${rows[2]}" playing`, async () => (await title(page.page)) === rows[2]);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  } finally {
    rmSync(work, {recursive: true, force: true});
  }
});

// A hostile disk given to web-release.sh through a symbolic link, from a path holding '@' (the
// packer's separator): disk.data holds the disk's own files and nothing from outside it, no
// hidden folder and no FIFO, each left out named on a line.
test('a hostile disk packed by web-release.sh ships nothing from outside it', () => {
  const work = mkdtempSync(join(tmpdir(), 'glasswing-web-hostile-'));
  try {
    const marker = 'SECRET-OUTSIDE-THE-DISK-9a41';
    const disk = join(work, 'a@b', 'disk'), given = join(work, 'given');
    mkdirSync(join(work, 'a@b'));
    execFileSync(join(native, 'tests/make_test_disk'), [join(web, trackRows()[0].file), disk, join(work, 'module.raw')]);
    writeFileSync(join(work, 'secret.txt'), marker);
    symlinkSync(join(work, 'secret.txt'), join(disk, 'secret.txt'));
    mkdirSync(join(disk, '.git'));
    writeFileSync(join(disk, '.git', 'draft'), marker);
    symlinkSync('.', join(disk, 'loop'));
    execFileSync('mkfifo', [join(disk, 'fifo.ogg')]);
    symlinkSync(disk, given);
    const zip = join(work, 'glasswing-web.zip');
    const run = spawnSync(join(root, 'scripts/web-release.sh'), [given], {
      env: {...process.env, GLASSWING_BUILD_RELEASE: native, GLASSWING_BUILD_WEB: web, GLASSWING_WEB_ZIP: zip},
      encoding: 'utf8'});
    assert.equal(run.status, 0, run.stderr);
    for (const left of ['.git', 'secret.txt', 'loop', 'fifo.ogg'])
      assert.match(run.stderr, new RegExp(`left out ${left.replace('.', '\\.')}:`), run.stderr);
    execFileSync('unzip', ['-q', zip, '-d', work]);
    const data = readFileSync(join(work, 'glasswing-web', 'disk.data'));
    const script = readFileSync(join(work, 'glasswing-web', 'disk.js'), 'utf8');
    assert.equal(data.indexOf(marker), -1, 'a file from outside the disk is in disk.data');
    assert.ok(script.includes('/disk/disk.toml'), 'the disk itself was not packed');
    assert.ok(!script.includes('.git') && !script.includes('secret.txt') && !script.includes('fifo.ogg'));
  } finally {
    rmSync(work, {recursive: true, force: true});
  }
});
