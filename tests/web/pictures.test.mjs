// What the page shows, against the Linux build's own pictures (tests/reference/, made by the
// native build's make_references): the window at its first frame, the skin blended at the
// window's alpha over the ground as the desktop's compositor blends it, and the strips after Down
// at the very frame the reference was taken, the page's clock stepped frame by frame (?still).
//
// The skin is a picture put into a 2D canvas: it matches within 2 of 255 (the browser's alpha
// rounding). The strips come through WebGL (SwiftShader) where the reference came through Mesa's
// llvmpipe: the two rasterisers place some glyph and gear edges a pixel apart (the wavy titles
// stand at fractional places), so a strip pixel counts as differing when a channel is more than
// 16 off, and at most `stripTolerance` of the strips' pixels may. Measured: 2.1 % differ (about
// 720 of the strips' 34,000 pixels); a frame early or late makes 6.4 to 6.7 %, gears that are
// not drawn 30 %, gears lit without the current colour 28 to 30 %.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {loopTurned, openPage, readPng, stepFrames, windowTable} from './page.mjs';

const folder = process.env.GLASSWING_BUILD_WEB;
const table = windowTable();
const reference = (name) => readPng(new URL(`../reference/${name}.png`, import.meta.url).pathname);
const placeX = 400 - table.windowWidth / 2, placeY = 400 - table.windowHeight / 2;
const stripTolerance = 0.035;

const pixel = (png, x, y) => {
  const i = (y * png.width + x) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
};
const inStrip = (x, y) => table.strips.some((s) => x >= s.windowX && x < s.windowX + s.width &&
                                                   y >= s.windowY && y < s.windowY + s.height);
// A reference pixel as the page shows it: the key colour is the ground, the rest at the alpha.
function blended([r, g, b], ground) {
  if (((r << 16) | (g << 8) | b) === table.keyColour) return ground;
  return [r, g, b].map((v, c) => Math.round((v * table.alpha + ground[c] * (255 - table.alpha)) / 255));
}
const worstChannel = (a, b) => Math.max(...a.map((v, c) => Math.abs(v - b[c])));

// The share of the strips' pixels that differ by more than 16; `at(strip, x, y)` gives the
// reference's pixel of the strip.
function stripsDiffering(shot, at, ground) {
  let differing = 0, all = 0;
  for (const s of table.strips)
    for (let y = 0; y < s.height; ++y)
      for (let x = 0; x < s.width; ++x, ++all) {
        const got = pixel(shot, placeX + s.windowX + x, placeY + s.windowY + y);
        if (worstChannel(got, blended(at(s, x, y), ground)) > 16) ++differing;
      }
  return differing / all;
}

async function firstFrame(query) {
  const page = await openPage(folder, query);
  await page.page.mouse.click(10, 10); // the gesture, outside the window
  await loopTurned(page.page);
  return page;
}

for (const [query, ground] of [['?still', [0, 0, 0]], ['?still&bg=336699', [0x33, 0x66, 0x99]]]) {
  test(`the first frame is the Linux window at alpha 220 over the ground ${query}`, async () => {
    const page = await firstFrame(query);
    try {
      const window = reference('window');
      const shot = await page.shot();
      let worst = 0;
      for (let y = 0; y < table.windowHeight; ++y)
        for (let x = 0; x < table.windowWidth; ++x)
          if (!inStrip(x, y))
            worst = Math.max(worst, worstChannel(pixel(shot, placeX + x, placeY + y), blended(pixel(window, x, y), ground)));
      assert.ok(worst <= 2, `the worst skin channel differs by ${worst}`);
      assert.deepEqual(pixel(shot, 10, 10), ground, 'the ground around the window');
      const share = stripsDiffering(shot, (s, x, y) => pixel(window, s.windowX + x, s.windowY + y), ground);
      assert.ok(share <= stripTolerance, `${(share * 100).toFixed(1)} % of the strips' pixels differ`);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });
}

test('the strips after Down are the Linux build\'s strips after Down', async () => {
  const page = await firstFrame('?still');
  try {
    await page.page.keyboard.press('ArrowDown');
    await loopTurned(page.page);
    // The reference: the first frame, Down and twelve frames on, then drawn: the thirteenth.
    await stepFrames(page.page, 13);
    const down = reference('down');
    const share = stripsDiffering(await page.shot(), (s, x, y) => pixel(down, s.sourceX + x, s.sourceY + y), [0, 0, 0]);
    assert.ok(share <= stripTolerance, `${(share * 100).toFixed(1)} % of the strips' pixels differ`);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});
