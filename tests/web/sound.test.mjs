// What the page sounds like: the values that the page's sound worklet outputs (its test mode,
// ?test, posts every output block back) against the reference decode of the first track
// (WEB_REFERENCE_DECODE: raw 16-bit samples from the native build's decode_track), sample by
// sample, within one step of 16-bit, and without the worklet ever running out of blocks while
// sound is due. Once as the page runs by itself, and once with slow frames: the page's thread
// kept busy for a while now and then, as a heavy scene or a loaded machine does.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {openPage, sleep} from './page.mjs';

const folder = process.env.GLASSWING_BUILD_WEB;
const rate = 44100, channels = 2;

function referenceDecode() {
  const bytes = readFileSync(process.env.WEB_REFERENCE_DECODE);
  return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
}

// Waits until the page has recorded `count` values (generous: a hang fails, a slow machine not).
async function recorded(page, count) {
  await page.waitForFunction((n) => globalThis.glasswingWeb.tap.length >= n, {timeout: 60000, polling: 200}, count);
  return page.evaluate((n) => globalThis.glasswingWeb.tap.slice(0, n), count);
}

const firstSound = (samples) => samples.findIndex((v) => v !== 0);

// Keeps the page's thread busy for `busy` ms every `every` ms: frames that come late.
const slowFrames = (busy, every) => `setInterval(() => {
  const end = performance.now() + ${busy};
  while (performance.now() < end);
}, ${every});`;

const cases = [
  {name: 'as the page runs by itself', load: ''},
  {name: 'with frames 100 ms late every 400 ms', load: slowFrames(100, 400)},
];

for (const {name, load} of cases) {
  test(`the first gesture starts the first track, as the reference decode has it, ${name}`, async () => {
    const page = await openPage(folder, '?test');
    try {
      await sleep(1000);
      assert.equal(await page.page.evaluate(() => globalThis.glasswingWeb.tap.length), 0, 'sound before a gesture');
      await page.page.keyboard.press('Shift');
      if (load) await page.page.evaluate(load);
      const seconds = 5;
      const tap = await recorded(page.page, (seconds + 1) * rate * channels);
      assert.equal(await page.page.evaluate(() => globalThis.glasswingWeb.underruns), 0, 'the worklet ran out of sound');
      const reference = referenceDecode();
      // Any silence before the first sample is left out.
      const from = firstSound(tap), start = firstSound(reference);
      assert.ok(from >= 0, 'only silence');
      assert.equal(from % channels, start % channels, 'the channels are swapped');
      let worst = 0, at = -1;
      for (let i = 0; i < seconds * rate * channels; ++i) {
        const d = Math.abs(tap[from + i] - reference[start + i]);
        if (d > worst) worst = d, at = i;
      }
      assert.ok(worst <= 1, `sample ${at} of the track (${(at / channels / rate).toFixed(3)} s) is ${worst} off`);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });
}
