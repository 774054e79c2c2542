// The web musicdisk as a person meets it in a browser: what keys, the wheel and a click on a
// button change. GLASSWING_BUILD_WEB names the built page's folder.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {openPage, sleep, windowTable} from './page.mjs';

const folder = process.env.GLASSWING_BUILD_WEB;
const table = windowTable();
const placeX = 400 - table.windowWidth / 2, placeY = 400 - table.windowHeight / 2;

const pixel = (png, x, y) => {
  const i = (y * png.width + x) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
};
const strip = (png, s) => {
  const values = [];
  for (let y = 0; y < s.height; ++y)
    for (let x = 0; x < s.width; ++x) values.push(...pixel(png, placeX + s.windowX + x, placeY + s.windowY + y));
  return values;
};
const differs = (a, b) => a.some((v, i) => Math.abs(v - b[i]) > 8);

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
