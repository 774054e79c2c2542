// The web musicdisk as a person meets it in a browser: what the page shows, and what keys, the
// wheel and a click on a button change. WEB_BUILD names the built page's folder.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {openPage, readPng, sleep, windowTable} from './page.mjs';

const folder = process.env.WEB_BUILD;
const table = windowTable();
const reference = readPng(new URL('../reference/window.png', import.meta.url).pathname);
const placeX = 400 - table.windowWidth / 2, placeY = 400 - table.windowHeight / 2;

const pixel = (png, x, y) => {
  const i = (y * png.width + x) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
};
const inStrip = (x, y) => table.strips.some((s) => x >= s.windowX && x < s.windowX + s.width &&
                                                   y >= s.windowY && y < s.windowY + s.height);
const strip = (png, s) => {
  const values = [];
  for (let y = 0; y < s.height; ++y)
    for (let x = 0; x < s.width; ++x) values.push(...pixel(png, placeX + s.windowX + x, placeY + s.windowY + y));
  return values;
};
const differs = (a, b) => a.some((v, i) => Math.abs(v - b[i]) > 8);

// The reference window blended over the ground as the desktop's compositor blends it.
function expected(x, y, ground) {
  const [r, g, b] = pixel(reference, x, y);
  if (((r << 16) | (g << 8) | b) === table.keyColour) return ground;
  return [r, g, b].map((v, c) => Math.round((v * table.alpha + ground[c] * (255 - table.alpha)) / 255));
}

for (const [query, ground] of [['', [0, 0, 0]], ['?bg=336699', [0x33, 0x66, 0x99]]]) {
  test(`the skin outside the strips is the reference at alpha 220 over the ground ${query}`, async () => {
    const page = await openPage(folder, query);
    try {
      await sleep(1500);
      const shot = await page.shot();
      let worst = 0;
      for (let y = 0; y < table.windowHeight; ++y)
        for (let x = 0; x < table.windowWidth; ++x) {
          if (inStrip(x, y)) continue;
          const want = expected(x, y, ground), got = pixel(shot, placeX + x, placeY + y);
          worst = Math.max(worst, ...got.map((v, c) => Math.abs(v - want[c])));
        }
      assert.ok(worst <= 2, `the worst channel differs by ${worst}`);
      assert.deepEqual(pixel(shot, 10, 10), ground, 'the ground around the window');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });
}

test('keys, the wheel and a click on a button change the title strip', async () => {
  const page = await openPage(folder);
  try {
    await page.page.mouse.click(10, 10); // the gesture that lets the page sound
    await sleep(1500);
    const title = table.strips[0];
    let before = strip(await page.shot(), title);
    const steps = [
      ['Down', () => page.page.keyboard.press('ArrowDown')],
      ['Up', () => page.page.keyboard.press('ArrowUp')],
      ['the wheel', async () => {
        await page.page.mouse.move(400, 400);
        await page.page.mouse.wheel({deltaY: 100});
      }],
      ['the next button', () => page.page.mouse.click(placeX + (table.nextButton.left + table.nextButton.right) / 2,
                                                      placeY + (table.nextButton.top + table.nextButton.bottom) / 2)],
    ];
    for (const [name, act] of steps) {
      await act();
      await sleep(1500);
      const after = strip(await page.shot(), title);
      assert.ok(differs(before, after), `${name} changed nothing in the title strip`);
      before = after;
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

test('sound starts with the first gesture and plays samples', async () => {
  const page = await openPage(folder, '?test');
  try {
    await sleep(1000);
    assert.equal(await page.page.evaluate(() => globalThis.glasswingWeb.tap.length), 0, 'sound before a gesture');
    await page.page.keyboard.press('Shift');
    await sleep(2000);
    const tap = await page.page.evaluate(() => globalThis.glasswingWeb.tap.slice(0, 44100 * 2));
    assert.ok(tap.length > 44100, `only ${tap.length} samples after 2 s`);
    assert.ok(tap.some((v) => Math.abs(v) > 1000), 'only silence');
  } finally {
    await page.close();
  }
});
