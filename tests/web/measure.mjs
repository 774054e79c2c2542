// Figures of the web musicdisk in headless Chromium (the README's): the page's time to its first
// frame (navigation to the first pixels in the window's canvas; median of three loads) and the
// CPU share of all of Chromium's processes while the music plays, over SECONDS (default 15),
// from the kernel's account of each process (/proc/PID/stat: user and system time).
//
//   WEB_BUILD=build-web node tests/web/measure.mjs [SECONDS]
import {readFileSync, readdirSync} from 'node:fs';
import {openPage, sleep} from './page.mjs';

const folder = process.env.WEB_BUILD;
const seconds = Number(process.argv[2] || 15);
const ticksPerSecond = 100; // USER_HZ on Linux

const firstFrameProbe = `
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (globalThis.firstFrameAt === undefined && this.canvas.id === 'glasswing-window') globalThis.firstFrameAt = performance.now();
    return put.apply(this, args);
  };`;

function processTree(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}
function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {}
  }
  return total;
}

const loads = [];
for (let i = 0; i < 3; ++i) {
  const page = await openPage(folder, '', firstFrameProbe);
  await page.page.waitForFunction(() => globalThis.firstFrameAt !== undefined, {timeout: 60000});
  loads.push(await page.page.evaluate(() => globalThis.firstFrameAt));
  await page.close();
}
loads.sort((a, b) => a - b);
console.log(`time to first frame: ${loads.map((t) => t.toFixed(0)).join(', ')} ms (median ${loads[1].toFixed(0)} ms)`);

const page = await openPage(folder);
await page.page.mouse.click(10, 10);
await sleep(3000);
const browserPid = page.page.browser().process().pid;
const pids = processTree(browserPid);
const kind = (pid) => {
  try {
    const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
    return type ? type[1] : 'browser';
  } catch {
    return 'gone';
  }
};
const each = new Map(pids.map((pid) => [pid, cpuTicks([pid])]));
const before = cpuTicks(pids), start = Date.now();
await sleep(seconds * 1000);
const used = (cpuTicks(pids) - before) / ticksPerSecond, elapsed = (Date.now() - start) / 1000;
const share = (ticks) => `${(100 * ticks / ticksPerSecond / elapsed).toFixed(1)} %`;
console.log(`Chromium's ${pids.length} processes while playing: ${share(used * ticksPerSecond)} of one core over ${elapsed.toFixed(1)} s`);
const byKind = new Map();
for (const [pid, was] of each) byKind.set(kind(pid), (byKind.get(kind(pid)) || 0) + cpuTicks([pid]) - was);
for (const [name, ticks] of byKind) if (ticks > 0) console.log(`  ${name}: ${share(ticks)}`);
await page.close();
