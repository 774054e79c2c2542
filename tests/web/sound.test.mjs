// What the page sounds like: the samples that the page's sound node hands to its Web Audio graph
// (its test mode, ?test, reads them back from the node's output buffers) against the reference
// decode of the first track (WEB_REFERENCE_DECODE: raw 16-bit samples from the native build's
// decode_track), sample by sample, within one step of 16-bit.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {openPage, sleep} from './page.mjs';

const folder = process.env.WEB_BUILD;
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

test('the first gesture starts the first track, as the reference decode has it', async () => {
  const page = await openPage(folder, '?test');
  try {
    await sleep(1000);
    assert.equal(await page.page.evaluate(() => globalThis.glasswingWeb.tap.length), 0, 'sound before a gesture');
    await page.page.keyboard.press('Shift');
    const seconds = 3;
    const tap = await recorded(page.page, (seconds + 1) * rate * channels);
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
