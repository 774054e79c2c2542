// Playing in the browser as on the desktop: Space fades the sound out and holds it, and fades it
// back in at the very next sample; a track that ends gives way to the next row; and the page's
// Media Session handlers (the browser's media keys and controls) play, pause and change tracks.
// The sound is the page's test-mode tap (?test), compared with the reference decode of the first
// track (WEB_REFERENCE_DECODE); the fade's length is the production table's (pcm/PcmFade.h).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import {openPage, sleep, trackRows} from './page.mjs';

const folder = process.env.GLASSWING_BUILD_WEB;
const rate = 44100, channels = 2;
const rows = trackRows();
const fadeMilliseconds = Number(readFileSync(fileURLToPath(new URL('../../pcm/PcmFade.h', import.meta.url)), 'utf8')
                                  .match(/fadeTiming\{(\d+)\}/)[1]);
const fade = Math.floor(rate * fadeMilliseconds / 1000) * channels; // values of one ramp

function referenceDecode() {
  const bytes = readFileSync(process.env.WEB_REFERENCE_DECODE);
  return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
}
const tapLength = (page) => page.evaluate(() => globalThis.glasswingWeb.tap.length);
const tapped = (page) => page.evaluate(() => globalThis.glasswingWeb.tap.slice());
const title = (page) => page.evaluate(() => navigator.mediaSession.metadata && navigator.mediaSession.metadata.title);
async function until(page, what, predicate) {
  for (let waited = 0; waited < 30000; waited += 100) {
    if (await predicate()) return;
    await sleep(100);
  }
  assert.fail(`waited 30 s for ${what}`);
}
const firstSound = (samples, from = 0) => {
  for (let i = from; i < samples.length; ++i) if (samples[i] !== 0) return i;
  return -1;
};

test('Space fades out and holds; Space again fades in at the very next sample', async () => {
  const page = await openPage(folder, '?test');
  try {
    await page.page.keyboard.press('Shift');
    await until(page.page, 'a second of sound', async () => (await tapLength(page.page)) > rate * channels);
    await page.page.keyboard.press('Space');
    await sleep(1500);
    await page.page.keyboard.press('Space');
    await sleep(2000);
    const tap = await tapped(page.page), reference = referenceDecode();
    const offset = firstSound(tap) - firstSound(reference);
    // The tap follows the track until the fade-out begins: at the first value off the track, or
    // a few frames before it, where the track is so quiet that the ramp's first steps change
    // nothing.
    let off = firstSound(tap);
    while (off < tap.length && Math.abs(tap[off] - reference[off - offset]) <= 1) ++off;
    assert.ok(off < tap.length - rate, 'the sound never changed after Space');
    // A linear ramp to silence over the fade, a step of the gain's slack either way...
    const ramps = (from) => {
      for (let i = 0; i < fade; ++i) {
        const want = reference[from + i - offset] * (1 - Math.floor(i / channels) / (fade / channels));
        if (Math.abs(tap[from + i] - want) > 2 + Math.abs(reference[from + i - offset]) * channels / fade) return false;
      }
      return true;
    };
    let out = off - off % channels;
    while (out > off - 64 && !ramps(out)) out -= channels;
    assert.ok(ramps(out), `no linear fade-out over ${fade / channels} frames begins just before value ${off}`);
    // ...then silence while paused, at least a second of it.
    const back = firstSound(tap, out + fade);
    assert.ok(back - (out + fade) > rate * channels, `only ${(back - out - fade) / channels} frames of silence`);
    // The fade-in starts at the sample after the fade-out's last, and from its end the track
    // goes on exactly.
    const resumed = out + fade - offset;
    for (let i = fade; i < rate * channels; ++i)
      assert.ok(Math.abs(tap[back + i] - reference[resumed + i]) <= 1, `value ${i} after the pause is off`);
    for (let i = 0; i < fade; ++i)
      assert.ok(Math.abs(tap[back + i]) <= Math.abs(reference[resumed + i]) + 1, `value ${i} of the fade-in overshoots`);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

// The second row's file made short: its first Ogg pages up to about 64 KB, written into the
// page's tracks folder before the row is chosen, so it ends within seconds.
function shortTrack() {
  const whole = readFileSync(`${folder}/${rows[1].file}`);
  const cut = whole.indexOf('OggS', 65536);
  return whole.subarray(0, cut).toString('base64');
}

test('a track that ends gives way to the next row', async () => {
  const page = await openPage(folder, '?test');
  try {
    await page.page.evaluate((file, bytes) => {
      globalThis.Module.FS.writeFile('/' + file, Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)));
    }, rows[1].file, shortTrack());
    await page.page.keyboard.press('Shift');
    await page.page.keyboard.press('ArrowDown');
    await until(page.page, `"${rows[1].title}" playing`, async () => (await title(page.page)) === rows[1].title);
    await until(page.page, `"${rows[2].title}" after the end of "${rows[1].title}"`,
                async () => (await title(page.page)) === rows[2].title);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

// Captures the handlers the page gives the Media Session, for the test to call as the browser would.
const captureHandlers = `
  globalThis.mediaHandlers = {};
  const set = navigator.mediaSession.setActionHandler.bind(navigator.mediaSession);
  navigator.mediaSession.setActionHandler = (action, handler) => {
    globalThis.mediaHandlers[action] = handler;
    set(action, handler);
  };`;

test('the Media Session names the track and its handlers play, pause and change tracks', async () => {
  const page = await openPage(folder, '?test', captureHandlers);
  try {
    await page.page.keyboard.press('Shift');
    await until(page.page, 'the first title', async () => (await title(page.page)) === rows[0].title);
    assert.equal(await page.page.evaluate(() => navigator.mediaSession.metadata.album), await page.page.title());
    const act = (action) => page.page.evaluate((a) => globalThis.mediaHandlers[a](), action);
    const state = () => page.page.evaluate(() => navigator.mediaSession.playbackState);
    const steps = [
      ['nexttrack', () => title(page.page), rows[1].title],
      ['nexttrack', () => title(page.page), rows[2].title],
      ['previoustrack', () => title(page.page), rows[1].title],
      ['pause', state, 'paused'],
      ['play', state, 'playing'],
    ];
    for (const [action, read, want] of steps) {
      await act(action);
      await until(page.page, `${want} after ${action}`, async () => (await read()) === want);
    }
    // Paused by the handler, the sound holds: nothing but silence is handed on.
    await act('pause');
    await until(page.page, 'paused', async () => (await state()) === 'paused');
    await sleep(500);
    const from = await tapLength(page.page);
    await sleep(1000);
    const held = await page.page.evaluate((n) => globalThis.glasswingWeb.tap.slice(n), from);
    assert.ok(held.length > 0 && held.every((v) => v === 0), 'sound while paused');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});
